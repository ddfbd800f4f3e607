#pragma once

#include <QString>

/// Fills aTemplate with one text: "%s" becomes aArgument (inserted as it is, never
/// interpreted), "%%" becomes one "%", everything else is copied. A template without a
/// conversion comes back unchanged. Raises TFormatError, naming the offending conversion,
/// for any other conversion ("%d", "%5s", "%x", a "%" at the end) and for a second "%s".
QString FormatOneText(const QString &aTemplate, const QString &aArgument);
