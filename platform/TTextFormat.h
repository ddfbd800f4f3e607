#pragma once

#include <QString>

namespace platform {

/// Largest width or precision a conversion of FormatOneText may ask for.
constexpr int kMaxFieldWidth = 65535;

/// Fills aTemplate with one text argument, as a Delphi-style Format with exactly one text
/// argument does. A conversion has the shape "%[index:][-][width][.precision]s":
///  - the index may only be 0; without one a conversion takes the argument after the one
///    the previous conversion took, so "%s" works once, "%0:s" any number of times;
///  - width right-justifies the text with blanks, "-" left-justifies it;
///  - precision takes at most that many characters of the text.
/// "%%" becomes one "%"; everything else is copied. The argument is inserted as it is,
/// never interpreted. A template without a conversion comes back unchanged. Raises
/// TFormatError, naming the offending conversion, for any other conversion ("%d", "%x",
/// "%*s", "%1:s", a "%" at the end), for a width or precision above kMaxFieldWidth and for
/// a conversion that has no argument left (a second plain "%s").
QString FormatOneText(const QString &aTemplate, const QString &aArgument);

} // namespace platform
