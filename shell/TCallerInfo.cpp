/*
 * Turns a call event's raw fields into the texts the window shows, without touching any window:
 * the call list's lines, the monitor line with its first country code shortened, the disconnect
 * information, the log pane's line, the balloon text and the journal line. Each function stands
 * alone and keeps no state, so the caller picks which of them an event needs and in what order.
 * Every user-facing label passes through the translator under the "TCallerInfo" context; the
 * journal line is not translated.
 */
#include "TCallerInfo.h"

#include <QCoreApplication>

#include "TCodePage.h"
#include "TFormats.h"

namespace shell {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QByteArray NationalLocalNumber(const QByteArray &aNumber)
{
    // Only a leading "49" is replaced: "4930123" becomes "030123", while "030123", "12349" and an
    // empty number come back unchanged.
    return aNumber.startsWith("49") ? "0" + aNumber.mid(2) : aNumber;
}

QStringList CallListLines(const TCallEventData &aCall)
{
    const QString time =
        QCoreApplication::translate("TCallerInfo", "Zeit:        %1").arg(platform::AnsiToString(aCall.DateTime));
    const QString number = aCall.RemoteNumber.isEmpty()
        ? QCoreApplication::translate("TCallerInfo", "Rufnummer: Ohne Nummer")
        : QCoreApplication::translate("TCallerInfo", "Rufnummer:   %1").arg(platform::AnsiToString(aCall.RemoteNumber));
    const QString local =
        QCoreApplication::translate("TCallerInfo", "Anschluss:   %1").arg(platform::AnsiToString(aCall.LocalNumber));
    const QString extension =
        QCoreApplication::translate("TCallerInfo", "Nebenstelle: %1").arg(platform::AnsiToString(aCall.Extension));

    // Each recognised type gives its own set of lines, and every set ends with an empty string as
    // the blank separator line. Any other event type gives an empty list, so the call list gets
    // nothing for it.
    switch (aCall.EventType) {
    case kEventCall:
        return {
            QCoreApplication::translate("TCallerInfo", "Ausgehender Anruf"), time, number, local, extension, QString()};
    case kEventRing:
        return {QCoreApplication::translate("TCallerInfo", "Eingehender Anruf"), time, number, local, QString()};
    case kEventConnect:
        return {QCoreApplication::translate("TCallerInfo", "Verbunden"), time, number, extension, QString()};
    case kEventDisconnect:
        return {QCoreApplication::translate("TCallerInfo", "Verbindung getrennt"), time,
                //: the duration as hours:minutes:seconds
                QCoreApplication::translate("TCallerInfo", "Dauer:       %1 STD/MIN/SEK")
                    .arg(platform::FormatDuration(aCall.Duration)),
                QString()};
    default:
        break;
    }
    return {};
}

QString CallLogLine(const QByteArray &aMsg)
{
    QString line = platform::AnsiToString(aMsg);
    // Only the first match is changed: "x;4930123;4940555" becomes "x;030123;4940555".
    const qsizetype at = line.indexOf(QStringLiteral(";49"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        line.replace(at, 3, QStringLiteral(";0"));
    return line;
}

QString DisconnectInfo(int aDuration)
{
    return QCoreApplication::translate("TCallerInfo", "Verbindung getrennt: Dauer: %1")
        .arg(platform::FormatDuration(aDuration));
}

QString CallLogPaneLine(const QString &aLogLine, bool aWithNumber)
{
    return aWithNumber ? aLogLine : QCoreApplication::translate("TCallerInfo", "Ohne Nummer: %1").arg(aLogLine);
}

QString CallBalloonText(const QString &aInfo, const QString &aLogLine, bool aWithNumber)
{
    // For a withheld number, a translated marker line goes above both parts.
    return aWithNumber ? aInfo + kCrLf + aLogLine
                       : QCoreApplication::translate("TCallerInfo", "OHNE NUMMER\r\n%1\r\n%2").arg(aInfo, aLogLine);
}

QString JournalLine(const QString &aDatum, const QString &aMeine, const QString &aZiel)
{
    return aDatum + QStringLiteral(" ") + QStringLiteral(" Anruf von: ") + aMeine + QStringLiteral(" an: ") + aZiel;
}

} // namespace shell
