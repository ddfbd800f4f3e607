#include "TCallerInfo.h"

#include "TCodePage.h"
#include "TFormats.h"

namespace shell {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QByteArray NationalLocalNumber(const QByteArray &aNumber)
{
    return aNumber.startsWith("49") ? "0" + aNumber.mid(2) : aNumber;
}

QStringList CallListLines(const TCallEventData &aCall)
{
    const QString time = QStringLiteral("Zeit:        ") + platform::AnsiToString(aCall.DateTime);
    const QString number = aCall.RemoteNumber.isEmpty()
        ? QStringLiteral("Rufnummer: Ohne Nummer")
        : QStringLiteral("Rufnummer:   ") + platform::AnsiToString(aCall.RemoteNumber);
    const QString local = QStringLiteral("Anschluss:   ") + platform::AnsiToString(aCall.LocalNumber);
    const QString extension = QStringLiteral("Nebenstelle: ") + platform::AnsiToString(aCall.Extension);

    switch (aCall.EventType) {
    case kEventCall:
        return {QStringLiteral("Ausgehender Anruf"), time, number, local, extension, QString()};
    case kEventRing:
        return {QStringLiteral("Eingehender Anruf"), time, number, local, QString()};
    case kEventConnect:
        return {QStringLiteral("Verbunden"), time, number, extension, QString()};
    case kEventDisconnect:
        return {QStringLiteral("Verbindung getrennt"), time,
                QStringLiteral("Dauer:       ") + platform::FormatDuration(aCall.Duration)
                    + QStringLiteral(" STD/MIN/SEK"),
                QString()};
    default:
        break;
    }
    return {};
}

QString CallLogLine(const QByteArray &aMsg)
{
    QString line = platform::AnsiToString(aMsg);
    const qsizetype at = line.indexOf(QStringLiteral(";49"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        line.replace(at, 3, QStringLiteral(";0"));
    return line;
}

QString DisconnectInfo(int aDuration)
{
    return QStringLiteral("Verbindung getrennt: Dauer: ") + platform::FormatDuration(aDuration);
}

QString CallLogPaneLine(const QString &aLogLine, bool aWithNumber)
{
    return aWithNumber ? aLogLine : QStringLiteral("Ohne Nummer: ") + aLogLine;
}

QString CallBalloonText(const QString &aInfo, const QString &aLogLine, bool aWithNumber)
{
    return aWithNumber ? aInfo + kCrLf + aLogLine : QStringLiteral("OHNE NUMMER\r\n") + aInfo + kCrLf + aLogLine;
}

QString JournalLine(const QString &aDatum, const QString &aMeine, const QString &aZiel)
{
    return aDatum + QStringLiteral(" ") + QStringLiteral(" Anruf von: ") + aMeine + QStringLiteral(" an: ") + aZiel;
}

} // namespace shell
