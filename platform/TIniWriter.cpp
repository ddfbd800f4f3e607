#include "TIniWriter.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include "TCodePage.h"
#include "TError.h"
#include "TIniFile.h"
#include "TPlainText.h"
#include "TRegularFile.h"
#include "TTextFile.h"

namespace {

using platform::SystemReason;
using platform::TrimSpacesAndTabs;
using platform::WriteAll;

// the reader's bounds: values it cuts, files it does not read
constexpr int kMaxValueLength = 2047;
constexpr qint64 kMaxFileSize = TIniFile::kMaxFileBytes;
// as many links as the system follows in one path
constexpr int kMaxLinkDepth = 40;

// one line of the file: its text and the line end behind it ("" or a lone CR for a last line
// without one)
struct TLine
{
    QString fText;
    QString fEnd;
};

bool HasLineBreakOrZero(const QString &aText)
{
    return aText.contains(u'\r') || aText.contains(u'\n') || aText.contains(QChar(0));
}

// a section or key name the reader finds again exactly as it is written
bool IsName(const QString &aName)
{
    return !aName.isEmpty() && TrimSpacesAndTabs(aName) == aName && !HasLineBreakOrZero(aName) && aName.isValidUtf16();
}

void CheckNames(const QString &aSection, const platform::TIniValues &aValues)
{
    if (!IsName(aSection) || aSection.contains(u'[') || aSection.contains(u']'))
        throw TIOError(
            QCoreApplication::translate(
                "TIniWriter", "Der Abschnittsname „%1“ kann nicht in eine Einstellungsdatei geschrieben werden.")
                .arg(platform::ErrorExcerpt(aSection)));
    for (const auto &[key, value] : aValues) {
        // a key starting with ";" would be a comment line
        if (!IsName(key) || key.contains(u'=') || key.contains(u'[') || key.startsWith(u';'))
            throw TIOError(
                QCoreApplication::translate("TIniWriter",
                                            "Der Einstellungsname „%1“ ist ungültig: Er darf nicht leer sein "
                                            "und kein „=“, kein „[“ und keinen Zeilenumbruch enthalten.")
                    .arg(platform::ErrorExcerpt(key)));
        if (HasLineBreakOrZero(value) || !value.isValidUtf16())
            throw TIOError(
                QCoreApplication::translate(
                    "TIniWriter", "Der Wert für „%1“ enthält einen Zeilenumbruch oder ein ungültiges Zeichen.")
                    .arg(platform::ErrorExcerpt(key)));
        if (TrimSpacesAndTabs(value).size() > kMaxValueLength)
            throw TIOError(QCoreApplication::translate("TIniWriter", "Der Wert für „%1“ ist länger als %2 Zeichen.")
                               .arg(platform::ErrorExcerpt(key), QString::number(kMaxValueLength)));
    }
}

QList<TLine> SplitLines(const QString &aText)
{
    QList<TLine> lines;
    qsizetype at = 0;
    while (at < aText.size()) {
        const qsizetype newline = aText.indexOf(u'\n', at);
        if (newline < 0) {
            // the reader drops a CR at the very end too; it is kept, but counts as no line end
            const QString last = aText.mid(at);
            const bool cr = last.endsWith(u'\r');
            lines.append({cr ? last.chopped(1) : last, cr ? QStringLiteral("\r") : QString()});
            break;
        }
        // the reader takes one CR before the LF as part of the line end
        const bool crlf = newline > at && aText[newline - 1] == u'\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        lines.append({aText.mid(at, textEnd - at), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")});
        at = newline + 1;
    }
    return lines;
}

// the line end of the first line; LF for a file without any
QString LineEndOf(const QList<TLine> &aLines)
{
    return aLines.isEmpty() || !aLines.first().fEnd.endsWith(u'\n') ? QStringLiteral("\n") : aLines.first().fEnd;
}

bool IsSectionLine(const QString &aTrimmed)
{
    return aTrimmed.startsWith(u'[');
}

QString SectionName(const QString &aTrimmed)
{
    const qsizetype close = aTrimmed.indexOf(u']');
    return TrimSpacesAndTabs(close < 0 ? aTrimmed.mid(1) : aTrimmed.mid(1, close - 1));
}

// the key of a key line as the reader sees it, empty for any other line
QString KeyName(const QString &aTrimmed)
{
    if (aTrimmed.isEmpty() || aTrimmed.startsWith(u';') || IsSectionLine(aTrimmed))
        return QString();
    const qsizetype equals = aTrimmed.indexOf(u'=');
    return equals <= 0 ? QString() : TrimSpacesAndTabs(aTrimmed.left(equals));
}

// the value as the reader returns it
QString ReadValue(const QString &aTrimmed)
{
    QString value = TrimSpacesAndTabs(aTrimmed.mid(aTrimmed.indexOf(u'=') + 1));
    if (value.size() > kMaxValueLength) {
        value.truncate(kMaxValueLength);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    return value;
}

// aLine with its value replaced; the key as written, the blanks around "=" and those after
// the old value stay
QString WithValue(const QString &aLine, const QString &aValue)
{
    qsizetype start = aLine.indexOf(u'=') + 1;
    while (start < aLine.size() && (aLine[start] == u' ' || aLine[start] == u'\t'))
        ++start;
    qsizetype end = aLine.size();
    while (end > start && (aLine[end - 1] == u' ' || aLine[end - 1] == u'\t'))
        --end;
    return aLine.left(start) + aValue + aLine.mid(end);
}

// puts aNew before aLines[aAt]; a file without a line end after its last line keeps lacking one
void InsertLines(QList<TLine> &aLines, qsizetype aAt, QList<TLine> aNew, const QString &aLineEnd)
{
    if (aAt > 0 && !aLines[aAt - 1].fEnd.endsWith(u'\n')) {
        aLines[aAt - 1].fEnd = aLineEnd;
        aNew.last().fEnd.clear();
    }
    for (qsizetype i = 0; i < aNew.size(); ++i)
        aLines.insert(aAt + i, aNew[i]);
}

// sets one value; false when it was there already
bool SetValue(QList<TLine> &aLines, const QString &aSection, const QString &aKey, const QString &aValue,
              const QString &aLineEnd)
{
    // the first section of that name: [header, end)
    qsizetype header = -1;
    qsizetype end = aLines.size();
    for (qsizetype i = 0; i < aLines.size(); ++i) {
        const QString trimmed = TrimSpacesAndTabs(aLines[i].fText);
        if (!IsSectionLine(trimmed))
            continue;
        if (header >= 0) {
            end = i;
            break;
        }
        if (SectionName(trimmed).compare(aSection, Qt::CaseInsensitive) == 0)
            header = i;
    }
    const TLine keyLine {aKey + u'=' + aValue, aLineEnd};

    if (header < 0) {
        QList<TLine> added;
        if (!aLines.isEmpty() && !TrimSpacesAndTabs(aLines.last().fText).isEmpty())
            added.append({QString(), aLineEnd});
        added.append({u'[' + aSection + u']', aLineEnd});
        added.append(keyLine);
        InsertLines(aLines, aLines.size(), added, aLineEnd);
        return true;
    }

    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString trimmed = TrimSpacesAndTabs(aLines[i].fText);
        if (trimmed.isEmpty())
            continue;
        lastFilled = i;
        if (KeyName(trimmed).compare(aKey, Qt::CaseInsensitive) != 0)
            continue;
        if (ReadValue(trimmed) == aValue)
            return false;
        aLines[i].fText = WithValue(aLines[i].fText, aValue);
        return true;
    }
    InsertLines(aLines, lastFilled + 1, {keyLine}, aLineEnd);
    return true;
}

// the name of a file that is not there yet, beside aTarget, created with mode 0666 less the
// umask; -1 with errno set when none can be made
int CreateScratch(const QByteArray &aTarget, QByteArray &aScratch)
{
    const qsizetype slash = aTarget.lastIndexOf('/');
    const QByteArray folder = aTarget.left(slash + 1);
    const QByteArray name = aTarget.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        aScratch = folder + '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = ::open(aScratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// writes aData to aTarget through a file beside it that is renamed into place; aMode, when
// not negative, becomes the new file's permission bits
void ReplaceFile(const QString &aTarget, const QByteArray &aData, int aMode)
{
    const QByteArray target = QFile::encodeName(aTarget);
    QByteArray scratch;
    const int fd = CreateScratch(target, scratch);
    if (fd < 0)
        throw TIOError(platform::NotWrittenText(aTarget, SystemReason(errno)));
    int error = 0;
    // fchmod rather than the mode of open: the umask must not take bits the old file had
    if (aMode >= 0 && ::fchmod(fd, mode_t(aMode)) != 0)
        error = errno;
    if (error == 0)
        error = WriteAll(fd, aData);
    // on the disk before the rename, so a crash leaves the old file or the new one
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(scratch.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(scratch.constData());
        throw TIOError(platform::NotWrittenText(aTarget, SystemReason(error)));
    }
    // the rename itself on the disk too; the file is in place whatever this brings
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

// the file a path names, through any links: a settings file kept as a link elsewhere (a
// folder of dotfiles, a shared mount) stays a link, and its target gets the new content
QString LinkTarget(const QString &aPath)
{
    QFileInfo info(aPath);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == kMaxLinkDepth)
            throw TIOError(platform::NotWrittenText(aPath, SystemReason(ELOOP)));
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

} // namespace

namespace platform {

QByteArray SetIniValues(const QByteArray &aExisting, const QString &aSection, const TIniValues &aValues)
{
    CheckNames(aSection, aValues);
    const QString text = DecodeUserText(aExisting);
    QList<TLine> lines = SplitLines(text);
    const QString lineEnd = LineEndOf(lines);
    QStringList written {aSection};
    bool changed = false;
    for (const auto &[key, value] : aValues) {
        const QString trimmed = TrimSpacesAndTabs(value);
        if (SetValue(lines, aSection, key, trimmed, lineEnd)) {
            changed = true;
            written << key << trimmed;
        }
    }
    if (!changed)
        return aExisting;

    QString result;
    for (const TLine &line : std::as_const(lines))
        result += line.fText + line.fEnd;
    TTextEncoding encoding = EncodingForWriting(aExisting, written);
    QByteArray bytes = EncodeUserText(result, encoding);
    if (encoding == TTextEncoding::Utf8Bom)
        bytes.prepend(kUtf8Bom);
    // a Windows-1252 file whose last byte that was no UTF-8 went with the old value would
    // be read as UTF-8, and its other umlauts would change: it becomes UTF-8 instead
    if (encoding == TTextEncoding::Ansi && DecodeUserText(bytes) != result)
        bytes = EncodeUserText(result, TTextEncoding::Utf8);
    return bytes;
}

bool WriteIniValues(const QString &aPath, const QString &aSection, const TIniValues &aValues)
{
    CheckNames(aSection, aValues);
    const QString target = LinkTarget(aPath);
    const QByteArray native = QFile::encodeName(target);
    QByteArray existing;
    int mode = -1;
    struct stat info = {};
    if (::stat(native.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            throw TIOError(
                NotWrittenText(target, QCoreApplication::translate("TIniWriter", "Das ist keine gewöhnliche Datei.")));
        if (info.st_size > kMaxFileSize)
            throw TIOError(NotWrittenText(
                target,
                QCoreApplication::translate("TIniWriter", "Die Datei ist zu groß für eine Einstellungsdatei.")));
        existing = ReadRegularFileOrRaise(target, kMaxFileSize);
        mode = int(info.st_mode & 07777);
    } else if (errno != ENOENT) {
        throw TIOError(NotWrittenText(target, SystemReason(errno)));
    }

    const QByteArray updated = SetIniValues(existing, aSection, aValues);
    if (updated == existing)
        return false;
    ReplaceFile(target, updated, mode);
    return true;
}

} // namespace platform
