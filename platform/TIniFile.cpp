#include "TIniFile.h"

#include <QStringTokenizer>

#include "TCodePage.h"
#include "TIntConvert.h"
#include "TPlainText.h"

namespace {

using platform::TrimSpacesAndTabs;

constexpr int kMaxValueLength = 2047;

} // namespace

TIniFile::TIniFile(const QString &aPath)
{
    const platform::TFileRead read = platform::ReadRegularFile(aPath, kMaxFileBytes);
    fProblem = read.Problem;
    fProblemMessage = read.Message;
    if (!read.Ok())
        return;
    fExists = true;

    // a file written on Linux is UTF-8, one written on Windows Windows-1252, and one
    // written on Windows and added to on Linux has lines of both
    const QString text = platform::DecodeUserTextByLine(read.Bytes);
    int sectionIndex = -1;
    for (QStringView rawLine : QStringTokenizer(text, u'\n')) {
        if (rawLine.endsWith(u'\r'))
            rawLine.chop(1);
        const QString line = TrimSpacesAndTabs(rawLine.toString());
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            fSections.append(TrimSpacesAndTabs(close < 0 ? line.mid(1) : line.mid(1, close - 1)));
            // a file of at most kMaxFileBytes bytes has fewer sections than an int counts
            sectionIndex = static_cast<int>(fSections.size()) - 1;
            continue;
        }
        if (sectionIndex < 0)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        QString value = TrimSpacesAndTabs(line.mid(equals + 1));
        if (value.size() > kMaxValueLength) {
            value.truncate(kMaxValueLength);
            // never half of a character outside the basic plane
            if (value.back().isHighSurrogate())
                value.chop(1);
        }
        fEntries.append({sectionIndex, TrimSpacesAndTabs(line.left(equals)), value});
    }
}

QString TIniFile::ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const
{
    // only the first section of that name is searched, as the profile functions do
    int sectionIndex = -1;
    for (int i = 0; i < fSections.size() && sectionIndex < 0; ++i) {
        if (fSections[i].compare(aSection, Qt::CaseInsensitive) == 0)
            sectionIndex = i;
    }
    if (sectionIndex < 0)
        return aDefault;
    for (const TEntry &entry : fEntries) {
        if (entry.fSectionIndex == sectionIndex && entry.fKey.compare(aKey, Qt::CaseInsensitive) == 0)
            return entry.fValue;
    }
    return aDefault;
}

int TIniFile::ReadInteger(const QString &aSection, const QString &aKey, int aDefault) const
{
    // "0x" alone is no number; "0x" with digits and "$" with digits are hexadecimal
    int value = 0;
    return platform::TryStrToInt(platform::StringToAnsi(ReadString(aSection, aKey, QString())), value) ? value
                                                                                                       : aDefault;
}

bool TIniFile::HasSection(const QString &aSection) const
{
    for (const QString &section : fSections) {
        if (section.compare(aSection, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
