#include "TCallerInfo.h"

#include <QDomDocument>

#include "TCodePage.h"
#include "TError.h"
#include "TFormats.h"
#include "TIntConvert.h"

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

TRatingFields RatingFieldsOf(const QDomDocument &aAnswer)
{
    const QDomElement root = aAnswer.documentElement();
    const auto element = [&root](const char *aName) { return root.firstChildElement(QLatin1String(aName)).text(); };
    const QDomElement caller =
        root.firstChildElement(QStringLiteral("callerTypes")).firstChildElement(QStringLiteral("caller"));
    TRatingFields fields;
    fields.fNormalizedNumber = element("normalizedNumber");
    fields.fScore = element("score");
    fields.fLocation = element("location");
    fields.fCountry = element("country");
    fields.fCallerName = caller.firstChildElement(QStringLiteral("name")).text();
    fields.fCompany = caller.firstChildElement(QStringLiteral("isCompany")).text();
    return fields;
}

QString CallerInfoText(const TRatingFields &aFields, const QString &aPhoneBookName, const QString &aSource)
{
    QString text = QStringLiteral("Telefonummer: ") + aFields.fNormalizedNumber;
    const QString &score = aFields.fScore;
    if (!score.isEmpty()) {
        int digit = 0;
        if (!platform::TryStrToInt(platform::StringToAnsi(score.left(1)), digit))
            throw TConvertError(QStringLiteral("Ungültiger Score in ") + aSource + QStringLiteral(": '")
                                + platform::ErrorExcerpt(score) + u'\'');
        if (digit >= 1 && digit <= 4)
            text += QStringLiteral(" SCORE: ") + score + QStringLiteral(" seriös");
        else if (digit >= 5 && digit <= 7)
            text += QStringLiteral(" SCORE: ") + score + QStringLiteral(" neutral");
        else if (digit >= 8)
            text += QStringLiteral(" SCORE: ") + score + QStringLiteral(" unseriös");
    }
    if (!aPhoneBookName.isEmpty())
        text += QStringLiteral("\r\nTelefonbuch: ") + aPhoneBookName;
    if (!aFields.fLocation.isEmpty())
        text += QStringLiteral("\r\n Ort: ") + aFields.fLocation;
    if (!aFields.fCountry.isEmpty())
        text += QStringLiteral(" Land: ") + aFields.fCountry;
    if (!aFields.fCallerName.isEmpty())
        text += QStringLiteral(" Anrufer Name: ") + aFields.fCallerName;
    if (!aFields.fCompany.isEmpty())
        text += QStringLiteral(" Firma: ")
            + (aFields.fCompany.startsWith(u'0') ? QStringLiteral("Nein") : QStringLiteral("Ja"));
    return text;
}

std::optional<QString> PhoneBookOnlyInfo(const QString &aPhoneBookName)
{
    if (aPhoneBookName.isEmpty())
        return std::nullopt;
    return QStringLiteral("Telefonbuch: ") + aPhoneBookName;
}

bool ScoreNamesAFile(const QString &aScore)
{
    return !aScore.contains(u'/') && !aScore.contains(QChar(0));
}

} // namespace shell
