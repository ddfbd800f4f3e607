#include "TFormats.h"

#include <cstdlib>

#include <QLocale>

namespace {

// the locale's time separator: the first character after the hours in its short time form
QString TimeSeparator()
{
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    const int hours = format.indexOf(u'h', 0, Qt::CaseInsensitive);
    for (int i = hours < 0 ? 0 : hours; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch != u'h' && ch != u'H')
            return (ch.isLetterOrNumber() || ch == u'\'' || ch.isSpace()) ? QStringLiteral(":") : QString(ch);
    }
    return QStringLiteral(":");
}

} // namespace

QString FormatLogTimestamp(const QDateTime &aTime)
{
    const QString separator = TimeSeparator();
    const QTime time = aTime.time();
    return aTime.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ")
        + QStringLiteral("%1%4%2%4%3")
              .arg(time.hour(), 2, 10, QChar(u'0'))
              .arg(time.minute(), 2, 10, QChar(u'0'))
              .arg(time.second(), 2, 10, QChar(u'0'))
              .arg(separator);
}

QString FormatDuration(qint64 aSeconds)
{
    // a negative time of day shows its distance from midnight
    const qint64 seconds = std::llabs(aSeconds) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}
