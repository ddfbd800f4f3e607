#include "TPhoneBookExport.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include "TCodePage.h"
#include "TError.h"
#include "TIniFile.h"
#include "TTempFolder.h"

namespace {

const QString kSection = QStringLiteral("NUMMNERN");
const QByteArray kCrLf = "\r\n";

bool IsKey(const QString &aNumber)
{
    if (aNumber.isEmpty())
        return false;
    for (const QChar ch : aNumber) {
        if (ch < u' ' || ch == u'=' || ch == u'[' || ch == QChar(0x7F))
            return false;
    }
    return true;
}

QString OneLineName(QString aName)
{
    for (QChar &ch : aName) {
        if (ch < u' ' || ch == QChar(0x7F))
            ch = u' ';
    }
    return aName;
}

// the line end of aText's first line: LF alone when the file was written so, else CR LF
QByteArray LineEndOf(const QByteArray &aText)
{
    const qsizetype at = aText.indexOf('\n');
    return at < 0 || (at > 0 && aText.at(at - 1) == '\r') ? kCrLf : QByteArray("\n");
}

bool IsSectionHeader(const QByteArray &aLine)
{
    return aLine.trimmed().startsWith('[');
}

// position in aText after the NUMMNERN section's last line that is not blank, -1 when the
// text has no such section
qsizetype SectionEnd(const QByteArray &aText)
{
    qsizetype end = -1;
    bool inSection = false;
    qsizetype at = 0;
    while (at < aText.size()) {
        qsizetype next = aText.indexOf('\n', at);
        next = next < 0 ? aText.size() : next + 1;
        const QByteArray line = aText.mid(at, next - at);
        if (IsSectionHeader(line)) {
            if (inSection)
                return end;
            const QByteArray name = line.trimmed().mid(1).chopped(line.trimmed().endsWith(']') ? 1 : 0);
            inSection = end < 0 && platform::AnsiToString(name.trimmed()).compare(kSection, Qt::CaseInsensitive) == 0;
            if (inSection)
                end = next;
        } else if (inSection && !line.trimmed().isEmpty()) {
            end = next;
        }
        at = next;
    }
    return end;
}

} // namespace

namespace boxcmd {

QString CallMonitorNumber(const QString &aNumber, const QString &aCountry)
{
    QString number;
    for (const QChar ch : aNumber) {
        if (ch != u' ' && ch != u'-' && ch != u'/' && ch != u'(' && ch != u')')
            number += ch;
    }
    for (const QString &prefix : {u'+' + aCountry, QStringLiteral("00") + aCountry}) {
        if (number.startsWith(prefix))
            return u'0' + number.mid(prefix.size());
    }
    if (number.startsWith(u'+'))
        return QStringLiteral("00") + number.mid(1);
    return number;
}

QByteArray MergePhoneBookText(const QByteArray &aExisting, const QList<TPhones> &aEntries, const QString &aCountry,
                              const std::function<bool(const QString &)> &aKnown, int &aAdded)
{
    QStringList newLines;
    QSet<QString> added;
    for (const TPhones &entry : aEntries) {
        for (const TNumber &number : entry.Number) {
            const QString key = CallMonitorNumber(number.Number, aCountry);
            // the settings reader matches keys without regard to case
            if (!IsKey(key) || added.contains(key.toLower()) || aKnown(key))
                continue;
            added.insert(key.toLower());
            newLines.append(key + u'=' + OneLineName(entry.Name));
        }
    }
    aAdded = int(added.size());
    if (newLines.isEmpty())
        return aExisting;

    // the file keeps its encoding and line ends; a new file is UTF-8
    const platform::TTextEncoding encoding = platform::EncodingForWriting(aExisting, newLines);
    QByteArray text = encoding == platform::TTextEncoding::Utf8Bom ? aExisting.mid(3) : aExisting;
    const QByteArray lineEnd = LineEndOf(text);
    if (encoding != platform::DetectTextEncoding(aExisting)) {
        // a name the code page cannot hold: the whole file became UTF-8 rather than lose it to "?"
        text = platform::AnsiToString(text).toUtf8();
    }
    QByteArray lines;
    for (const QString &line : newLines)
        lines += platform::EncodeUserText(line, encoding) + lineEnd;

    qsizetype at = SectionEnd(text);
    if (at < 0) {
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += lineEnd;
        text += '[' + kSection.toLatin1() + ']' + lineEnd;
        at = text.size();
    } else if (at > 0 && text.at(at - 1) != '\n') {
        // the section's last line ends the file without a line end
        text.insert(at, lineEnd);
        at += lineEnd.size();
    }
    text.insert(at, lines);
    return encoding == platform::TTextEncoding::Utf8Bom ? platform::kUtf8Bom + text : text;
}

int ExportPhoneBook(const QString &aPath, const QList<TPhones> &aEntries, const QString &aCountry)
{
    // the book is merged into: a FIFO or folder in its place is refused, never waited on
    platform::TFileRead read = platform::ReadRegularFile(aPath, TIniFile::kMaxFileBytes);
    if (!read.Ok() && read.Problem != platform::TFileProblem::Missing)
        //: %1 is the phone book's path, %2 why it cannot be read.
        throw TIOError(
            QCoreApplication::translate("TPhoneBookExport", "Das Telefonbuch kann nicht gelesen werden: %1 (%2)")
                .arg(aPath, read.Reason));
    const QByteArray existing = std::move(read.Bytes);
    const TIniFile phoneBook(aPath);
    const QString missing = QStringLiteral("\x01");
    int added = 0;
    const QByteArray merged = MergePhoneBookText(
        existing, aEntries, aCountry,
        [&](const QString &aNumber) { return phoneBook.ReadString(kSection, aNumber, missing) != missing; }, added);
    if (added > 0)
        platform::WriteFileAtomic(aPath, merged);
    return added;
}

} // namespace boxcmd
