#include "TFormats.h"

#include <cstdlib>

#include <QLocale>

namespace {

// the locale's time separator: the first character after the hours in its short time form
QString TimeSeparator()
{
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    const qsizetype hours = format.indexOf(u'h', 0, Qt::CaseInsensitive);
    for (qsizetype i = hours < 0 ? 0 : hours; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch != u'h' && ch != u'H')
            return (ch.isLetterOrNumber() || ch == u'\'' || ch.isSpace()) ? QStringLiteral(":") : QString(ch);
    }
    return QStringLiteral(":");
}

} // namespace

namespace platform {

QString FormatLogTimestamp(const QDateTime &aTime)
{
    const QString separator = TimeSeparator();
    const QTime time = aTime.time();
    return aTime.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ")
        + QString::asprintf("%02d", time.hour()) + separator + QString::asprintf("%02d", time.minute()) + separator
        + QString::asprintf("%02d", time.second());
}

QString FormatDuration(qint64 aSeconds)
{
    // a negative time of day shows its distance from midnight
    const qint64 seconds = std::llabs(aSeconds) % 86400;
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

} // namespace platform
