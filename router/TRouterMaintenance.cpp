/*
 * Maintenance tasks that keep no state of their own. CallListCsv turns calls into
 * semicolon-separated text with CRLF line ends. ExportConfigFile asks the router over TR-064 for
 * its configuration file's address and downloads it only from the router's own host. ReadDeviceLog
 * fetches the event log, and DeviceLogLines splits it into lines.
 */
#include "TRouterMaintenance.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

#include "TError.h"
#include "THttpGet.h"
#include "TTr64Client.h"

namespace router {

namespace {

// a phone number as the router writes one: a "+" or "-" before it is no formula
bool IsNumberText(const QString &aText)
{
    // Digits, blanks and + - / * # only, so "+49 30 1234567" keeps its plus.
    static const QRegularExpression number(QStringLiteral("^[0-9 +\\-/*#]+$"));
    return number.match(aText).hasMatch();
}

QString CsvField(const QString &aText)
{
    QString text = aText;
    // Text starting with =, @, +, -, tab or CR that is not a number gets a leading apostrophe, so
    // spreadsheets show it as text: "=1+1" becomes "'=1+1".
    if (!text.isEmpty() && QStringLiteral("=@+-\t\r").contains(text.front()) && !IsNumberText(text))
        text.prepend(u'\'');
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // Fields holding ";", quotes or line breaks are quoted and their inner quotes doubled: a"b
    // becomes "a""b".
    return u'"' + text.replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString DurationText(int aSeconds)
{
    // Seconds are dropped: 3725 gives 3725 / 3600 = 1 hour and 125 / 60 = 2 minutes, shown as
    // "1:02".
    return QString::number(aSeconds / 3600) + u':' + QString::number(aSeconds % 3600 / 60).rightJustified(2, u'0');
}

} // namespace

QString CallListCsv(const QList<TCall> &aCalls)
{
    QString csv = QStringLiteral("Datum;Art;Name;Nummer;Eigene Nummer;Dauer\r\n");
    for (const TCall &call : aCalls) {
        // An invalid date or a negative duration gives an empty field, so every row keeps six
        // fields.
        const QStringList fields = {call.Date.isValid() ? call.Date.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                                                        : QString(),
                                    CallKindFileText(call.Kind),
                                    CsvField(call.Name),
                                    CsvField(call.Number),
                                    CsvField(call.OwnNumber),
                                    call.DurationSeconds < 0 ? QString() : DurationText(call.DurationSeconds)};
        csv += fields.join(u';') + QStringLiteral("\r\n");
    }
    return csv;
}

bool IsOnRouterHost(const QString &aUrl, const QString &aHost)
{
    const QString text = aUrl.trimmed();
    // a path on the router, but not "//host/…", which names a host of its own
    if (text.startsWith(u'/'))
        return !text.startsWith(QLatin1String("//"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Anything but http or https, or text that StrictMode rejects, counts as off the router.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    QString host = aHost;
    // QUrl::host gives an IPv6 address without brackets, so "[fe80::1]" is compared as "fe80::1";
    // the port is not compared.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    return !url.host().isEmpty() && url.host().compare(host, Qt::CaseInsensitive) == 0;
}

QByteArray ExportConfigFile(TTr64Client &aClient, const QString &aPassword, qint64 aMaxBytes)
{
    const QString url = aClient
                            .Call(QString::fromLatin1(kDeviceConfigService), QStringLiteral("X_AVM-DE_GetConfigFile"),
                                  {{QStringLiteral("NewX_AVM-DE_Password"), aPassword}})
                            .value(QStringLiteral("NewX_AVM-DE_ConfigFileUrl"));
    if (url.trimmed().isEmpty())
        throw TTr64Error(TTr64Error::TKind::NotTr64,
                         QCoreApplication::translate("TRouterMaintenance",
                                                     "Der Router nennt keine Adresse seiner Konfigurationsdatei"));
    // Checked before Download, so an address on another host is never requested.
    if (!IsOnRouterHost(url, aClient.Host()))
        throw TTr64Error(TTr64Error::TKind::NotTr64,
                         QCoreApplication::translate("TRouterMaintenance",
                                                     "Der Router nennt für die Konfigurationsdatei eine Adresse auf "
                                                     "einem anderen Rechner; sie wird nicht geladen, "
                                                     "damit die Anmeldung nicht dorthin geht: %1")
                             .arg(platform::ErrorExcerpt(WithoutSessionId(url))));
    try {
        return aClient.Download(url, aMaxBytes);
    } catch (const TTr64Error &error) {
        // Only the too-large error, recognised by its message text, is replaced by one that names
        // the limit; every other error passes on unchanged.
        if (error.Kind() != TTr64Error::TKind::Unreachable
            || !error.Message().contains(platform::AnswerTooLargeText(true, aMaxBytes)))
            throw;
        throw TTr64Error(TTr64Error::TKind::Unreachable,
                         QCoreApplication::translate("TRouterMaintenance",
                                                     "Die Konfigurationsdatei des Routers ist größer als %1 und wird "
                                                     "nicht gespeichert")
                             .arg(platform::ByteCountText(aMaxBytes)));
    }
}

QString ReadDeviceLog(TTr64Client &aClient)
{
    return aClient.Call(QString::fromLatin1(kTr64DeviceInfo), QStringLiteral("GetDeviceLog"))
        .value(QStringLiteral("NewDeviceLog"));
}

QStringList DeviceLogLines(const QString &aLog)
{
    // "\r\n" comes first in the alternation, so a CRLF is one break, not a break plus an empty
    // line; SkipEmptyParts drops blank lines.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return aLog.split(lineBreak, Qt::SkipEmptyParts);
}

} // namespace router
