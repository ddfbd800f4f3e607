#include "TCodePage.h"

#include <QHash>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five undefined bytes of that
// range keep their own value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char> &ReverseTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> result;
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
    QString result(aBytes.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char c : aBytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
    return result;
}

QByteArray StringToAnsi(const QString &aText)
{
    QByteArray result(aText.size(), Qt::Uninitialized);
    char *out = result.data();
    for (const QChar ch : aText) {
        const char16_t code = ch.unicode();
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            *out++ = char(code);
            continue;
        }
        const auto found = ReverseTable().constFind(code);
        *out++ = found != ReverseTable().constEnd() ? *found : '?';
    }
    return result;
}

} // namespace platform
