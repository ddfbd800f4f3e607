/*
 * Splits text into lines that end at CR LF, a lone CR or a lone LF, stopping at the first zero
 * character, and rewrites byte blocks so that every line ends in CR LF. LineEnd finds where one
 * line ends and where the next one starts. Lines and CrLfLines loop over it from position 0 up to
 * the text's length, so a break at the very end adds no empty line. HasCrLfLines lets CrLfLines
 * hand back a block that is already in that form.
 */
#include "TTextLines.h"

#include <algorithm>

namespace {

template<typename TChar>
qsizetype LineEnd(const TChar *aData, qsizetype aFrom, qsizetype aEnd, qsizetype &aNext)
{
    const TChar *end = std::find_if(aData + aFrom, aData + aEnd,
                                    [](TChar aChar) { return aChar == TChar(u'\r') || aChar == TChar(u'\n'); });
    const qsizetype at = end - aData;
    if (at == aEnd)
        aNext = aEnd;
    else
        aNext = (aData[at] == TChar(u'\r') && at + 1 < aEnd && aData[at + 1] == TChar(u'\n')) ? at + 2 : at + 1;
    return at;
}

template<typename TText, typename TLines>
TLines Lines(const TText &aText, qsizetype aEnd)
{
    TLines lines;
    const auto *data = aText.constData();
    qsizetype pos = 0;
    while (pos < aEnd) {
        qsizetype next = 0;
        const qsizetype end = LineEnd(data, pos, aEnd, next);
        lines.append(aText.mid(pos, end - pos));
        pos = next;
    }
    return lines;
}

bool HasCrLfLines(const char *aData, qsizetype aSize)
{
    if (aSize == 0)
        return true;
    // Requiring a final CR LF also keeps aData[i + 1] below in range, since a CR can then never be
    // the last byte.
    if (aSize < 2 || aData[aSize - 2] != '\r' || aData[aSize - 1] != '\n')
        return false;
    for (qsizetype i = 0; i < aSize; ++i) {
        const char c = aData[i];
        // A zero byte ends the text early, so the block must be rebuilt and cut there.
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

namespace platform {

qsizetype TextLength(const QByteArray &aBytes)
{
    const qsizetype zero = aBytes.indexOf('\0');
    return zero < 0 ? aBytes.size() : zero;
}

qsizetype FindLineEnd(const char *aData, qsizetype aFrom, qsizetype aEnd, qsizetype &aNext)
{
    return LineEnd(aData, aFrom, aEnd, aNext);
}

QByteArray CrLfLines(const QByteArray &aBytes)
{
    const char *data = aBytes.constData();
    if (HasCrLfLines(data, aBytes.size()))
        return aBytes;
    const qsizetype end = TextLength(aBytes);
    QByteArray result;
    result.reserve(end + end / 16 + 2);
    qsizetype pos = 0;
    while (pos < end) {
        qsizetype next = 0;
        const qsizetype lineEnd = FindLineEnd(data, pos, end, next);
        result.append(data + pos, lineEnd - pos);
        // Every line gets CR LF, including a last line that had no break: "a\nb" becomes
        // "a\r\nb\r\n".
        result.append("\r\n", 2);
        pos = next;
    }
    return result;
}

QList<QByteArray> SplitLines(const QByteArray &aBlock)
{
    return Lines<QByteArray, QList<QByteArray>>(aBlock, TextLength(aBlock));
}

QStringList SplitLines(const QString &aText)
{
    const qsizetype zero = aText.indexOf(QChar(0));
    return Lines<QString, QStringList>(aText, zero < 0 ? aText.size() : zero);
}

} // namespace platform
