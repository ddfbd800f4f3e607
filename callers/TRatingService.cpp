/*
 * Asks the rating service about one number over HTTP, reads its XML answer into a TRatedCaller,
 * and reads the service's account from the settings. Rate builds the URL and fetches it within the
 * time-outs and the cancel flag. It then parses the fields, the text, the score word and the
 * picture, in that order. Lookup reuses Rate and keeps only the caller's name.
 */
#include "TRatingService.h"

#include "TCallersLog.h"
#include "THttpGet.h"
#include "TIniFile.h"
#include "TSettings.h"
#include "TUrlEncode.h"
#include "TXmlReader.h"

namespace callers {

TRatingAccount RatingAccountOf(const TIniFile &aSettings)
{
    // Host, partner and key each fall back to their own default, so a settings file without them
    // still yields a full account.
    return {aSettings.ReadString(TSettings::kSection, TSettings::kTellowsHost, TSettings::kDefaultTellowsHost),
            aSettings.ReadString(TSettings::kSection, TSettings::kTellowsPartner, TSettings::kDefaultTellowsPartner),
            aSettings.ReadString(TSettings::kSection, TSettings::kTellowsApiKey, TSettings::kDefaultTellowsApiKey)};
}

} // namespace callers

TRatingService::TRatingService(const TRatingAccount &aAccount, const TRatingBounds &aBounds)
    : fAccount(aAccount)
    , fBounds(aBounds)
{
}

QString TRatingService::RequestUrl(const QString &aNumber) const
{
    // the caller chooses what the network reports as its number: encoded, it stays one path piece
    return QStringLiteral("http://") + fAccount.Host + QStringLiteral("/basic/num/")
        + platform::PercentEncodeComponent(aNumber) + QStringLiteral("?xml=1&partner=") + fAccount.Partner
        + QStringLiteral("&apikey=") + fAccount.ApiKey;
}

std::optional<TRatedCaller> TRatingService::Rate(const QString &aNumber, const QString &aPhoneBookName,
                                                 QString *aFailure) const
{
    // The bounds are copied into fresh options on each call; a request changes nothing in the
    // object.
    THttpOptions options;
    options.fConnectTimeoutMs = fBounds.ConnectMs;
    options.fTotalTimeoutMs = fBounds.TotalMs;
    options.fCancel = fBounds.Cancel;
    const THttpResult answer = platform::HttpGet(RequestUrl(aNumber), options);
    // A failed request is logged and reported as no rating, and its body is never parsed.
    if (!answer.Ok()) {
        qCDebug(LogRating).noquote() << "no rating for" << platform::LogNumber(aNumber) << "-"
                                     << platform::LogText(answer.fError);
        if (aFailure)
            *aFailure = answer.fError;
        return std::nullopt;
    }

    //: names the document in "XML-Fehler in %1"; %1 is the rating service's host
    const QString source = tr("der Antwort von %1").arg(fAccount.Host);
    TRatedCaller rated;
    // ReadXml raises for a body that is no XML; the source text names the host in that error.
    rated.Fields = callers::RatingFieldsOf(platform::ReadXml(answer.fBody, source));
    // raises for a score that is no number before any picture is chosen
    rated.Text = callers::CallerInfoText(rated.Fields, aPhoneBookName, source);
    // Cannot raise here any more, because CallerInfoText already read the same score.
    rated.ScoreWord = callers::ScoreWord(rated.Fields.fScore, source);
    rated.Picture = callers::RatingPicture(rated.Fields.fScore);
    qCDebug(LogRating).noquote() << "rating for" << platform::LogNumber(aNumber) << ": score" << rated.Fields.fScore
                                 << (rated.Picture.isEmpty() ? "without picture" : "with picture");
    return rated;
}

std::optional<QString> TRatingService::Lookup(const QString &aNumber) const
{
    // Asks without a phone book name and drops the failure text; a rating that names no caller
    // gives nothing.
    const std::optional<TRatedCaller> rated = Rate(aNumber, QString());
    return rated ? CallerName(*rated) : std::nullopt;
}

QString TRatingService::Title() const
{
    //: the rating service as a source of callers' names
    return tr("Bewertung");
}

std::optional<QString> TRatingService::CallerName(const TRatedCaller &aRated)
{
    if (aRated.Fields.fCallerName.isEmpty())
        return std::nullopt;
    return aRated.Fields.fCallerName;
}
