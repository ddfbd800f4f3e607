#pragma once

#include <atomic>

#include <QCoreApplication>

#include "TCallerSource.h"
#include "TLimits.h"
#include "TRatingFields.h"

class TIniFile;

/// Where the rating service is and who asks it: the settings' tellows_host (a host, or
/// host:port), tellows_partner and tellows_apikey.
struct TRatingAccount
{
    QString Host;
    QString Partner;
    QString ApiKey;
};

namespace callers {

/// The account of the settings file aSettings (section MAIN): each key that is missing takes
/// its default of TSettings.
TRatingAccount RatingAccountOf(const TIniFile &aSettings);

} // namespace callers

/// Bounds of one rating request.
struct TRatingBounds
{
    static constexpr int kConnectMs = platform::kConnectTimeoutMs;
    static constexpr int kTotalMs = platform::kHttpTotalTimeoutMs;

    int ConnectMs = kConnectMs;
    int TotalMs = kTotalMs;
    /// When set and it turns true, a request under way ends as failed; it must outlive the
    /// requests.
    const std::atomic<bool> *Cancel = nullptr;
};

/// What the rating service said of a number, read.
struct TRatedCaller
{
    TRatingFields Fields;
    /// The score's word ("seriös", "neutral", "unseriös"); empty without a score or for 0.
    QString ScoreWord;
    /// The caller information (callers::CallerInfoText), with the phone book's name.
    QString Text;
    /// The rating picture's file (callers::RatingPicture); empty: none to show.
    QString Picture;
};

/// The caller rating service over HTTP: GET http://HOST/basic/num/<number>?xml=1&partner=P&apikey=K,
/// the number percent-encoded as one path piece, the answer read as XML. As a caller source it
/// names the caller the service names. Each request is bounded by its time-outs and may be
/// cancelled. The service may be asked from several threads at once.
class TRatingService : public TCallerSource
{
    Q_DECLARE_TR_FUNCTIONS(TRatingService)

public:
    /// The service of aAccount, asked within aBounds.
    explicit TRatingService(const TRatingAccount &aAccount, const TRatingBounds &aBounds = TRatingBounds());

    /// The request for aNumber (key included: never for the log).
    QString RequestUrl(const QString &aNumber) const;

    /// Asks the service about aNumber and reads its answer; aPhoneBookName goes into the
    /// caller information. Nothing when the service cannot be reached, refuses or answers
    /// with an error status (aFailure, when given, gets why, translated). Raises TXmlError for
    /// an answer that is no XML and TConvertError for a score that does not start with a
    /// digit.
    std::optional<TRatedCaller> Rate(const QString &aNumber, const QString &aPhoneBookName,
                                     QString *aFailure = nullptr) const;

    /// The caller's name the service gives for aNumber; nothing when it gives none or cannot
    /// be asked. Raises as Rate.
    std::optional<QString> Lookup(const QString &aNumber) const override;
    /// "Bewertung".
    QString Title() const override;

    /// The caller's name in a rating; nothing when it has none.
    static std::optional<QString> CallerName(const TRatedCaller &aRated);

private:
    TRatingAccount fAccount;
    TRatingBounds fBounds;
};
