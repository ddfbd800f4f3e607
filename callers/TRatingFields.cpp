/*
 * Turns the rating service's XML answer into plain fields and derives from them the texts and the
 * picture shown for a caller. The fields are read once; after that, the score's first character
 * alone decides its word and its number, while the whole score gives the picture's file name.
 */
#include "TRatingFields.h"

#include <QCoreApplication>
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
    // Reads a direct child of the root by name; a missing element yields an empty text, so every
    // field is set.
    const auto element = [&root](const char *aName) { return root.firstChildElement(QLatin1String(aName)).text(); };
    // Only the first caller under callerTypes is read; any later callers are ignored.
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
    // Only the first character is converted, so a score of "87" is read as 8; a first character
    // that is no digit raises.
    if (!platform::TryStrToInt(platform::StringToAnsi(aScore.left(1)), digit))
        throw TConvertError(QCoreApplication::translate("TRatingFields", "Ungültiger Score in %1: '%2'")
                                .arg(aSource, platform::ErrorExcerpt(aScore)));
    // Digit 0 matches no range and gives an empty word; for example "3" gives seriös, "6" neutral,
    // "9" unseriös.
    if (digit >= 1 && digit <= 4)
        return QCoreApplication::translate("TRatingFields", "seriös");
    if (digit >= 5 && digit <= 7)
        return QCoreApplication::translate("TRatingFields", "neutral");
    if (digit >= 8)
        return QCoreApplication::translate("TRatingFields", "unseriös");
    return QString();
}

int ScoreDigit(const QString &aScore)
{
    // Reads the same first character directly and never raises: "7a" gives 7, while "a7" or an
    // empty score gives -1.
    return !aScore.isEmpty() && aScore.front() >= u'0' && aScore.front() <= u'9' ? aScore.front().unicode() - u'0' : -1;
}

QString CallerInfoText(const TRatingFields &aFields, const QString &aPhoneBookName, const QString &aSource)
{
    // one labelled field after the other; the separators between them are no words
    QString text = QCoreApplication::translate("TRatingFields", "Telefonummer: %1").arg(aFields.fNormalizedNumber);
    // May raise for a score that is no number, and then no partial text is returned.
    const QString word = ScoreWord(aFields.fScore, aSource);
    if (!word.isEmpty())
        //: %1 is the rating's score (1 to 9), %2 its word (seriös, neutral, unseriös)
        text += u' ' + QCoreApplication::translate("TRatingFields", "SCORE: %1 %2").arg(aFields.fScore, word);
    // The phone book name opens a new line with CR LF; the location starts yet another line,
    // indented by a space, and the later fields join that line.
    if (!aPhoneBookName.isEmpty())
        text += QStringLiteral("\r\n")
            + QCoreApplication::translate("TRatingFields", "Telefonbuch: %1").arg(aPhoneBookName);
    if (!aFields.fLocation.isEmpty())
        text +=
            QStringLiteral("\r\n ") + QCoreApplication::translate("TRatingFields", "Ort: %1").arg(aFields.fLocation);
    if (!aFields.fCountry.isEmpty())
        text += u' ' + QCoreApplication::translate("TRatingFields", "Land: %1").arg(aFields.fCountry);
    if (!aFields.fCallerName.isEmpty())
        text += u' ' + QCoreApplication::translate("TRatingFields", "Anrufer Name: %1").arg(aFields.fCallerName);
    if (!aFields.fCompany.isEmpty())
        text += u' '
            + (aFields.fCompany.startsWith(u'0') ? QCoreApplication::translate("TRatingFields", "Firma: Nein")
                                                 : QCoreApplication::translate("TRatingFields", "Firma: Ja"));
    return text;
}

std::optional<QString> PhoneBookOnlyInfo(const QString &aPhoneBookName)
{
    if (aPhoneBookName.isEmpty())
        return std::nullopt;
    return QCoreApplication::translate("TRatingFields", "Telefonbuch: %1").arg(aPhoneBookName);
}

bool ScoreNamesAFile(const QString &aScore)
{
    // A '/' would turn the score into a path and a NUL character would cut the name short, so
    // either one rules the score out; an empty score passes.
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
