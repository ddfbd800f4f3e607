#include "TRatingFields.h"

#include <QDomDocument>
#include <QFileInfo>

#include "TCodePage.h"
#include "TError.h"
#include "TIntConvert.h"
#include "TProgramFolder.h"

namespace callers {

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

QString ScoreWord(const QString &aScore, const QString &aSource)
{
    if (aScore.isEmpty())
        return QString();
    int digit = 0;
    if (!platform::TryStrToInt(platform::StringToAnsi(aScore.left(1)), digit))
        throw TConvertError(QStringLiteral("Ungültiger Score in ") + aSource + QStringLiteral(": '")
                            + platform::ErrorExcerpt(aScore) + u'\'');
    if (digit >= 1 && digit <= 4)
        return QStringLiteral("seriös");
    if (digit >= 5 && digit <= 7)
        return QStringLiteral("neutral");
    if (digit >= 8)
        return QStringLiteral("unseriös");
    return QString();
}

QString CallerInfoText(const TRatingFields &aFields, const QString &aPhoneBookName, const QString &aSource)
{
    QString text = QStringLiteral("Telefonummer: ") + aFields.fNormalizedNumber;
    const QString word = ScoreWord(aFields.fScore, aSource);
    if (!word.isEmpty())
        text += QStringLiteral(" SCORE: ") + aFields.fScore + u' ' + word;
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

QString RatingPicture(const QString &aScore)
{
    if (!ScoreNamesAFile(aScore))
        return QString();
    // pictures missing from the program folder come from the installed ones
    const QString picture = platform::PictureFile(QStringLiteral("app_") + aScore + QStringLiteral(".jpg"));
    // a FIFO or folder in a picture's place is there: its reader names it, never waits on it
    return QFileInfo::exists(picture) ? picture : QString();
}

} // namespace callers
