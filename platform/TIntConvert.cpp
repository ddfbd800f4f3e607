#include "TIntConvert.h"

#include <cstdint>

#include "TCodePage.h"
#include "TError.h"

bool TryStrToInt(const QByteArray &aText, int &aValue)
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
    std::int64_t value = 0;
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
        value = value * base + digit;
        if (value > std::int64_t(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return false;
    aValue = int(value);
    return true;
}

int StrToInt(const QByteArray &aText)
{
    int value = 0;
    if (!TryStrToInt(aText, value))
        throw TConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AnsiToString(aText)));
    return value;
}
