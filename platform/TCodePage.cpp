/*
 * Converts between text and 8-bit Windows-1252 with one byte per character, detects whether a
 * user's file is valid UTF-8, and picks the encoding to write it in. AnsiToString maps bytes
 * 0x80..0x9F through kHighControls and all other bytes by value; StringToAnsi and IsAnsiText
 * reverse that through ReverseTable, which is built once on first use. DetectTextEncoding drives
 * DecodeUserText, DecodeUserTextByLine and EncodingForWriting, so all three agree on what counts
 * as UTF-8.
 */
#include "TCodePage.h"

#include <QHash>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five undefined bytes of that
// range keep their own value.
// clang-format off: eight code points a row, as the bytes run
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

const QHash<char16_t, char> &ReverseTable()
{
    // Built on the first call; a function-local static is initialised only once, even with several
    // threads, and each later call returns the same table.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> result;
        // Index i stands for byte 0x80 + i, so the table maps each entry of kHighControls back to
        // its byte.
        for (int i = 0; i < 32; ++i)
            result.insert(kHighControls[i], char(0x80 + i));
        return result;
    }();
    return table;
}

} // namespace

namespace platform {

QString AnsiToString(const QByteArray &aBytes)
{
    // Exactly one character per byte, so the result is allocated at full size up front and filled
    // through a pointer; for example, byte 0x85 becomes kHighControls[5] and byte 0x41 stays
    // U+0041.
    QString result(aBytes.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char c : aBytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControls[byte - 0x80]) : QChar(char16_t(byte));
    }
    return result;
}

QByteArray StringToAnsi(const QString &aText)
{
    // One byte per UTF-16 code unit, so a character beyond U+FFFF, which takes two code units,
    // yields two bytes.
    QByteArray result(aText.size(), Qt::Uninitialized);
    char *out = result.data();
    for (const QChar ch : aText) {
        const char16_t code = ch.unicode();
        // Code units below 0x80 and from 0xA0 to 0xFF are written as their own value; 0x80..0x9F
        // fall through to the table, so such a control character is written only when the table
        // holds it.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            *out++ = char(code);
            continue;
        }
        const auto found = ReverseTable().constFind(code);
        *out++ = found != ReverseTable().constEnd() ? *found : '?';
    }
    return result;
}

bool IsAnsiText(const QString &aText)
{
    for (const QChar ch : aText) {
        const char16_t code = ch.unicode();
        // This is the same test StringToAnsi applies, so true means StringToAnsi writes no "?" of
        // its own; an empty text gives true.
        if (!(code < 0x80 || (code >= 0xA0 && code <= 0xFF) || ReverseTable().contains(code)))
            return false;
    }
    return true;
}

TTextEncoding DetectTextEncoding(const QByteArray &aBytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(aBytes.constData());
    const qsizetype size = aBytes.size();
    const bool bom = aBytes.startsWith(kUtf8Bom);
    // A leading byte order mark is skipped, so its bytes are not checked as content; an empty
    // input, or one holding only the mark, ends as Utf8 or Utf8Bom.
    qsizetype at = bom ? 3 : 0;
    while (at < size) {
        const unsigned char lead = data[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // the second byte's range excludes overlong forms, surrogates and codes above U+10FFFF
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Leads 0x80..0xC1 and leads above 0xF4 never start valid UTF-8 and reach the else branch.
        // For example, E0 80 80 fails because after 0xE0 the second byte must lie in A0..BF, and
        // after 0xED it must lie in 80..9F.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return TTextEncoding::Ansi;
        }
        // A sequence cut off by the end counts as not UTF-8. With at at size - 2 and a three-byte
        // lead, size - at is 2, which is not more than more (2), so the result is Ansi.
        if (size - at <= more)
            return TTextEncoding::Ansi;
        if (data[at + 1] < low || data[at + 1] > high)
            return TTextEncoding::Ansi;
        for (int i = 2; i <= more; ++i) {
            if (data[at + i] < 0x80 || data[at + i] > 0xBF)
                return TTextEncoding::Ansi;
        }
        at += 1 + more;
    }
    return bom ? TTextEncoding::Utf8Bom : TTextEncoding::Utf8;
}

QString DecodeUserText(const QByteArray &aBytes)
{
    switch (DetectTextEncoding(aBytes)) {
    case TTextEncoding::Utf8Bom:
        return QString::fromUtf8(aBytes.mid(3));
    case TTextEncoding::Utf8:
        return QString::fromUtf8(aBytes);
    case TTextEncoding::Ansi:
        break;
    }
    return AnsiToString(aBytes);
}

QString DecodeUserTextByLine(const QByteArray &aBytes)
{
    if (DetectTextEncoding(aBytes) != TTextEncoding::Ansi)
        return DecodeUserText(aBytes);
    QString text;
    text.reserve(aBytes.size());
    // Only reached for a file that is not valid UTF-8 as a whole; a byte order mark at its start
    // is still dropped before the lines are read.
    qsizetype at = aBytes.startsWith(kUtf8Bom) ? 3 : 0;
    while (at < aBytes.size()) {
        qsizetype end = aBytes.indexOf('\n', at);
        // Each line keeps its LF, so the text is rebuilt unchanged; the last line without an LF
        // runs to the end of the bytes.
        end = end < 0 ? aBytes.size() : end + 1;
        const QByteArray line = aBytes.mid(at, end - at);
        // a Windows-1252 line is hardly ever valid UTF-8 unless it is plain ASCII
        text += DetectTextEncoding(line) == TTextEncoding::Ansi ? AnsiToString(line) : QString::fromUtf8(line);
        at = end;
    }
    return text;
}

QByteArray EncodeUserText(const QString &aText, TTextEncoding aEncoding)
{
    return aEncoding == TTextEncoding::Ansi ? StringToAnsi(aText) : aText.toUtf8();
}

} // namespace platform

namespace platform {

TTextEncoding EncodingForWriting(const QByteArray &aExisting, const QStringList &aNewTexts)
{
    // An empty existing file counts as Utf8, and a Utf8 or Utf8Bom file keeps its encoding
    // whatever the new texts hold.
    const TTextEncoding encoding = DetectTextEncoding(aExisting);
    if (encoding != TTextEncoding::Ansi)
        return encoding;
    // A Windows-1252 file stays so only if every new text has a Windows-1252 form; the first text
    // without one switches the result to Utf8.
    for (const QString &text : aNewTexts) {
        if (!IsAnsiText(text))
            return TTextEncoding::Utf8;
    }
    return encoding;
}

} // namespace platform
