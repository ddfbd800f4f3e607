#include "TIntConvert.h"

#include <cstdint>

#include <QCoreApplication>

#include "TCodePage.h"
#include "TError.h"

namespace {

// parses into a value between aMin and aMax; the magnitude check runs before each step so
// that no digit run can overflow
bool ParseInteger(const QByteArray &aText, std::int64_t aMin, std::int64_t aMax, std::int64_t &aValue)
{
    const char *p = aText.constData();
    const char *end = p + aText.size();
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    if (p < end && *p == '$') {
        base = 16;
        ++p;
    } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (p == end)
        return false;
    // the magnitude as unsigned, so that the most negative value fits
    const std::uint64_t limit = negative ? std::uint64_t(-(aMin + 1)) + 1 : std::uint64_t(aMax);
    std::uint64_t value = 0;
    for (; p < end; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            return false;
        if (value > (limit - std::uint64_t(digit)) / std::uint64_t(base))
            return false;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
    }
    aValue = negative ? std::int64_t(0 - value) : std::int64_t(value);
    return true;
}

// the text of the conversion error; the bytes come from outside, so they are shown as
// readable text, never as raw control characters
QString NotAnInteger(const QByteArray &aText)
{
    return QCoreApplication::translate("TIntConvert", "'%1' ist keine gültige ganze Zahl")
        .arg(platform::ErrorExcerpt(platform::AnsiToString(aText)));
}

} // namespace

namespace platform {

bool TryStrToInt(const QByteArray &aText, int &aValue)
{
    std::int64_t value = 0;
    if (!ParseInteger(aText, INT32_MIN, INT32_MAX, value))
        return false;
    aValue = int(value);
    return true;
}

bool TryStrToInt64(const QByteArray &aText, qint64 &aValue)
{
    std::int64_t value = 0;
    if (!ParseInteger(aText, INT64_MIN, INT64_MAX, value))
        return false;
    aValue = value;
    return true;
}

qint64 StrToInt64(const QByteArray &aText)
{
    qint64 value = 0;
    if (!TryStrToInt64(aText, value))
        throw TConvertError(NotAnInteger(aText));
    return value;
}

int StrToInt(const QByteArray &aText)
{
    int value = 0;
    if (!TryStrToInt(aText, value))
        throw TConvertError(NotAnInteger(aText));
    return value;
}

} // namespace platform
