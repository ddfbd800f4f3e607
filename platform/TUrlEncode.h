#pragma once

#include <QString>

namespace platform {

/// Percent-encodes aText for use as one URL component (a path segment or a query value),
/// after RFC 3986, over its UTF-8 bytes: letters A-Z and a-z, digits and "-._~" stay,
/// every other byte becomes "%XX" with upper-case hex digits.
QString PercentEncodeComponent(const QString &aText);

} // namespace platform
