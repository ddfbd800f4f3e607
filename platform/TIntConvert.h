#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The platform's standard integer conversion: leading blanks allowed, an optional sign,
// decimal digits, or hexadecimal digits after "$" or "0x"/"0X"; nothing may follow.
// The value must fit in 32 bits signed.

/// Converts aText; returns false (aValue unchanged) when it is not such an integer.
bool TryStrToInt(const QByteArray &aText, int &aValue);

/// Converts aText or raises TConvertError with the text "'x' ist keine gültige ganze Zahl"
/// (x as ErrorExcerpt shows it).
int StrToInt(const QByteArray &aText);

/// The same rules for 64 bits signed.
bool TryStrToInt64(const QByteArray &aText, qint64 &aValue);

/// Converts aText to 64 bits or raises TConvertError.
qint64 StrToInt64(const QByteArray &aText);

} // namespace platform
