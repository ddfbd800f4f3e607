/*
 * Measures text up to an embedded NUL, finds line ends written as LF, CR or CRLF, rewrites byte
 * buffers so every line ends in CRLF, splits strings into lines, and trims blanks. CrLfLines runs
 * FindLineEnd over the span that TextLength gives, and SplitLines applies the same NUL cut and
 * line-end rules to a QString.
 */
#include "TTextLines.h"

qsizetype TextLength(const QByteArray &aBytes)
{
    // A NUL ends the text and the bytes after it are dropped, so "ab\0cd" has length 2.
    const qsizetype zero = aBytes.indexOf('\0');
    return zero < 0 ? aBytes.size() : zero;
}

// Returns where the line that starts at aFrom ends and sets aNext past its terminator, with CRLF
// counted as one terminator; with no terminator before aEnd, both are aEnd.
qsizetype FindLineEnd(const char *aData, qsizetype aFrom, qsizetype aEnd, qsizetype &aNext)
{
    for (qsizetype i = aFrom; i < aEnd; ++i) {
        if (aData[i] == '\n') {
            aNext = i + 1;
            return i;
        }
        if (aData[i] == '\r') {
            aNext = (i + 1 < aEnd && aData[i + 1] == '\n') ? i + 2 : i + 1;
            return i;
        }
    }
    aNext = aEnd;
    return aEnd;
}

namespace {

bool HasCrLfLines(const char *aData, qsizetype aSize)
{
    if (aSize == 0)
        return true;
    // Requiring a final CRLF keeps the aData[i + 1] read below in range, because every CR then
    // lies before the last byte.
    if (aSize < 2 || aData[aSize - 2] != '\r' || aData[aSize - 1] != '\n')
        return false;
    for (qsizetype i = 0; i < aSize; ++i) {
        const char c = aData[i];
        if (c == '\0')
            return false;
        if (c == '\r' && aData[i + 1] != '\n')
            return false;
        if (c == '\n' && (i == 0 || aData[i - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

QByteArray CrLfLines(const QByteArray &aBytes)
{
    const char *data = aBytes.constData();
    // Input that is already in the target form is returned unchanged, without a copy.
    if (HasCrLfLines(data, aBytes.size()))
        return aBytes;
    const qsizetype end = TextLength(aBytes);
    QByteArray result;
    // Leaves room for the CRs that lone LFs gain.
    result.reserve(end + end / 16 + 2);
    qsizetype pos = 0;
    while (pos < end) {
        qsizetype next = 0;
        const qsizetype lineEnd = FindLineEnd(data, pos, end, next);
        result.append(data + pos, lineEnd - pos);
        // Every line gets CRLF, the unterminated last one too: "a\nb" becomes "a\r\nb\r\n", and
        // the text after a NUL is dropped.
        result.append("\r\n", 2);
        pos = next;
    }
    return result;
}

QStringList SplitLines(const QString &aText)
{
    QStringList lines;
    const QChar *data = aText.constData();
    qsizetype end = aText.indexOf(QChar(0));
    if (end < 0)
        end = aText.size();
    qsizetype pos = 0;
    while (pos < end) {
        qsizetype i = pos;
        while (i < end && data[i] != u'\r' && data[i] != u'\n')
            ++i;
        lines.append(aText.mid(pos, i - pos));
        // A final terminator adds no empty line: "a\n" gives {"a"}, while "\n\n" gives {"", ""}.
        if (i < end && data[i] == u'\r' && i + 1 < end && data[i + 1] == u'\n')
            pos = i + 2;
        else
            pos = i + 1;
    }
    return lines;
}

QString TrimBlanks(const QString &aText)
{
    qsizetype first = 0;
    qsizetype last = aText.size();
    // Every code unit at or below U+0020 counts as blank, so control characters go along with
    // spaces; all-blank input gives an empty string.
    while (first < last && aText.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && aText.at(last - 1).unicode() <= 0x20)
        --last;
    return aText.mid(first, last - first);
}
