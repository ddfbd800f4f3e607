#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

/// "dd.mm.yyyy, hh:nn:ss" with the locale's time separator, as used by the log files.
QString FormatLogTimestamp(const QDateTime &aTime);

/// aSeconds as a time of day "hh:mm:ss"; whole days wrap around.
QString FormatDuration(qint64 aSeconds);

} // namespace platform
