#pragma once

#include <QList>
#include <QString>

#include "TRegularFile.h"

// Reader for INI settings files with the semantics of the Windows profile functions:
// a missing file, section or key yields the default; section and key names match without
// regard to case; blanks around keys and values are trimmed; the first matching section
// and key win; values are cut at 2047 characters; no escapes and no inline comments.
// The file is read once, when the object is made; it is never written.
class TIniFile
{
public:
    /// Reads aPath: as UTF-8 when its bytes are valid UTF-8 (a byte order mark is dropped),
    /// otherwise line by line, each line that is not valid UTF-8 as Windows-1252. A file
    /// that is missing, unreadable, larger than kMaxFileBytes or no regular file (a folder,
    /// FIFO, socket or device, which is never waited on) counts as a file without sections;
    /// Problem() tells which.
    explicit TIniFile(const QString &aPath);

    /// Largest file read; a settings or phone book file is a few lines.
    static constexpr qint64 kMaxFileBytes = qint64(4) * 1024 * 1024;

    /// The value of aKey in aSection, or aDefault when the section or key is missing.
    QString ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const;

    /// The value read as an integer: decimal with optional sign, "0x"/"0X" (three
    /// characters or more) or "$" hexadecimal; anything else yields aDefault.
    int ReadInteger(const QString &aSection, const QString &aKey, int aDefault) const;

    /// Whether the file has a section named aSection (without regard to case).
    bool HasSection(const QString &aSection) const;

    /// Whether the file existed and could be read.
    bool Exists() const { return fExists; }
    /// Why the file was not read; None when it was.
    platform::TFileProblem Problem() const { return fProblem; }
    /// The message naming the file and why it was not read; empty when it was.
    QString ProblemMessage() const { return fProblemMessage; }

private:
    struct TEntry
    {
        int fSectionIndex;
        QString fKey;
        QString fValue;
    };

    bool fExists = false;
    platform::TFileProblem fProblem = platform::TFileProblem::None;
    QString fProblemMessage;
    QList<QString> fSections;
    QList<TEntry> fEntries;
};
