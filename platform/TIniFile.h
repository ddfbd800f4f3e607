#pragma once

#include <QList>
#include <QString>

// Reader for INI settings files with the semantics of the Windows profile functions:
// a missing file, section or key yields the default; section and key names match without
// regard to case; blanks around keys and values are trimmed; the first matching section
// and key win; values are cut at 2047 characters; no escapes and no inline comments.
// The file is read once, when the object is made; it is never written.
class TIniFile
{
public:
    /// Reads aPath: as UTF-8 when its bytes are valid UTF-8 (a byte order mark is dropped),
    /// otherwise as Windows-1252. A file that is missing, unreadable, a folder or binary
    /// counts as a file without sections.
    explicit TIniFile(const QString &aPath);

    /// The value of aKey in aSection, or aDefault when the section or key is missing.
    QString ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const;

    /// The value read as an integer: decimal with optional sign, "0x"/"0X" (three
    /// characters or more) or "$" hexadecimal; anything else yields aDefault.
    int ReadInteger(const QString &aSection, const QString &aKey, int aDefault) const;

    /// Whether the file has a section named aSection (without regard to case).
    bool HasSection(const QString &aSection) const;

    /// Whether the file existed and could be read.
    bool Exists() const { return fExists; }

private:
    struct TEntry
    {
        int fSectionIndex;
        QString fKey;
        QString fValue;
    };

    bool fExists = false;
    QList<QString> fSections;
    QList<TEntry> fEntries;
};
