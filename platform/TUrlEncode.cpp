/*
 * Percent-encodes text byte by byte over its UTF-8 form.
 */
#include "TUrlEncode.h"

namespace {

bool IsUnreserved(char aByte)
{
    return (aByte >= 'A' && aByte <= 'Z') || (aByte >= 'a' && aByte <= 'z') || (aByte >= '0' && aByte <= '9')
        || aByte == '-' || aByte == '.' || aByte == '_' || aByte == '~';
}

} // namespace

namespace platform {

QString PercentEncodeComponent(const QString &aText)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = aText.toUtf8();
    QString result;
    // Three characters per byte is the longest possible result.
    result.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        if (IsUnreserved(byte)) {
            result += QLatin1Char(byte);
        } else {
            // The unsigned value keeps the shift in 0 to 15 for bytes above 0x7F, so "é" (UTF-8 C3
            // A9) becomes "%C3%A9".
            const auto value = static_cast<unsigned char>(byte);
            result += u'%';
            result += QLatin1Char(kHex[value >> 4]);
            result += QLatin1Char(kHex[value & 0x0F]);
        }
    }
    return result;
}

} // namespace platform
