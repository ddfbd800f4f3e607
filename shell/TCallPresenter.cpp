#include "TCallPresenter.h"

#include <QPointer>

#include "TCallerInfo.h"
#include "TCodePage.h"
#include "TJobs.h"
#include "TJpeg.h"
#include "TLog.h"
#include "TMainView.h"
#include "TProgramFolder.h"
#include "TRatingFields.h"
#include "TRatingService.h"
#include "TRouterBooks.h"
#include "TShellLog.h"
#include "TShellOpen.h"
#include "TTextFile.h"
#include "TTextFormat.h"
#include "TUrlEncode.h"
#include "TWindowContext.h"
#include "TWindowLayout.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TCallPresenter::TCallPresenter(TWindowContext &aContext, const TRouterBooks &aRouterBooks, QObject *aParent)
    : QObject(aParent)
    , fContext(aContext)
    , fRouterBooks(aRouterBooks)
{
}

void TCallPresenter::CallEvent(TCallEventData aCall, const QByteArray &aMsg)
{
    fCalls.push_back({std::move(aCall), aMsg, {}});
    NextCall();
}

void TCallPresenter::Enqueue(std::function<void()> aStep)
{
    fCalls.push_back({TCallEventData(), QByteArray(), std::move(aStep)});
    NextCall();
}

void TCallPresenter::NextCall()
{
    while (!fCallRunning && !fCalls.empty()) {
        const TQueuedCall next = fCalls.front();
        fCalls.pop_front();
        if (next.Step) {
            fContext.Guarded(next.Step);
            continue;
        }
        fCallRunning = true;
        bool awaiting = false;
        fContext.Guarded([this, &next, &awaiting] { awaiting = BeginCall(next.Call, next.Msg); });
        fCallRunning = awaiting;
    }
}

bool TCallPresenter::BeginCall(TCallEventData aCall, const QByteArray &aMsg)
{
    if (aCall.EventType == kEventCall || aCall.EventType == kEventRing)
        aCall.LocalNumber = shell::NationalLocalNumber(aCall.LocalNumber);
    for (const QString &line : shell::CallListLines(aCall))
        fContext.View().AppendMemo(ctl::mmoCalls, line);

    if (aCall.EventType != kEventRing) {
        EndCall(aCall, aMsg, aCall.EventType == kEventDisconnect ? shell::DisconnectInfo(aCall.Duration) : kCrLf);
        return false;
    }
    // with the rating switched off no request goes out: the phone book still names the caller
    if (fFinishing || !fContext.Settings().bewertung) {
        qCDebug(LogRating) << "no rating asked for: the rating is switched off or the program ends";
        RingRated(aCall, aMsg, TRating(), nullptr);
        return false;
    }
    // the rating service may take seconds: it is asked off this thread, and what it said is
    // shown when it came; the events after this one wait for it
    fRatingAwaited = TQueuedCall {aCall, aMsg, {}};
    const QString number = platform::AnsiToString(aCall.RemoteNumber);
    fContext.Jobs().Run([service = RatingService(), sources = Sources(), number,
                         presenter = QPointer<TCallPresenter>(this)]() -> TJobs::TApply {
        TRating rating;
        std::exception_ptr error;
        try {
            rating = RateCaller(service, sources, number);
        } catch (...) {
            error = std::current_exception();
        }
        return [presenter, rating, error] {
            if (!presenter || !presenter->fRatingAwaited)
                return;
            const TQueuedCall call = *presenter->fRatingAwaited;
            presenter->RingRated(call.Call, call.Msg, rating, error);
            presenter->fCallRunning = false;
            presenter->NextCall();
        };
    });
    return true;
}

void TCallPresenter::RingRated(const TCallEventData &aCall, const QByteArray &aMsg, const TRating &aRating,
                               const std::exception_ptr &aError)
{
    fRatingAwaited.reset();
    fContext.Guarded([&] {
        // the journal is the record of the call; rating and action only add to it: an answer
        // that cannot be read or a template that cannot be filled shows its error, and the
        // call is still recorded
        const QString number = platform::AnsiToString(aCall.RemoteNumber);
        const QString bookName = aRating.BookAsked ? aRating.BookName : PhoneBookName(Sources(), number);
        std::optional<QString> rating;
        fContext.Guarded([this, &aRating, &aError, &rating] {
            if (aError)
                std::rethrow_exception(aError);
            rating = ShowRating(aRating);
        });
        // the user's own phone book needs no service: its name is shown whatever the rating did
        TellPhoneBookProblem();
        if (!rating)
            rating = callers::PhoneBookOnlyInfo(bookName);
        TRingPresented ring {number, bookName, aError ? -1 : aRating.Score, false};
        ring.Barred = !number.isEmpty() && IsBarred && IsBarred(number);
        if (ring.Barred) {
            const QString barred = tr("Auf der Sperrliste des Routers");
            rating = rating ? barred + kCrLf + *rating : barred;
        }
        const QString info = rating ? shell::Cut(*rating, kCallerInfoMax) : kCrLf;
        fContext.Guarded([this, &number] { anrufen_ausfuehren(number); });
        Datenbank(platform::AnsiToString(aCall.DateTime), number, platform::AnsiToString(aCall.LocalNumber));
        fContext.View().AppendMemo(ctl::anruferInfo, info + kCrLf);
        EndCall(aCall, aMsg, info, RingOffers ? RingOffers(ring) : QList<TBalloonOffer>());
        if (RingDone)
            RingDone(ring);
    });
}

void TCallPresenter::EndCall(const TCallEventData &aCall, const QByteArray &aMsg, const QString &aInfo,
                             const QList<TBalloonOffer> &aOffers)
{
    const QString logLine = shell::CallLogLine(aMsg);
    const bool withNumber = !aCall.RemoteNumber.isEmpty() || aCall.EventType == kEventDisconnect;
    fContext.Log(shell::CallLogPaneLine(logLine, withNumber));
    fContext.Balloon(tr("Telefon Info"), shell::CallBalloonText(aInfo, logLine, withNumber), aOffers);
}

void TCallPresenter::Finish(const std::function<void()> &aDrain)
{
    fFinishing = true;
    aDrain();
    if (fRatingAwaited) {
        // its transfer did not end in time: the call is recorded without its rating
        const TQueuedCall call = *fRatingAwaited;
        RingRated(call.Call, call.Msg, TRating(), nullptr);
        fCallRunning = false;
        NextCall();
    }
}

TCallPresenter::TSources TCallPresenter::Sources() const
{
    return {fLocalBook, &fRouterBooks, fContext.Running().Action.Vorwahl};
}

TRatingService TCallPresenter::RatingService() const
{
    const shell::TRatingSettings settings = fContext.Running().Rating;
    TRatingBounds bounds;
    bounds.ConnectMs = fContext.Limits().RatingConnectMs;
    bounds.TotalMs = fContext.Limits().RatingTotalMs;
    bounds.Cancel = fContext.Jobs().CancelFlag();
    return TRatingService({settings.Host, settings.Partner, settings.ApiKey}, bounds);
}

QString TCallPresenter::PhoneBookName(const TSources &aSources, const QString &aNummer)
{
    QString local = aSources.Local.Lookup(aNummer).value_or(QString());
    if (!local.isEmpty() || aNummer.isEmpty()) {
        qCDebug(LogShell).noquote() << "local phone book:" << platform::LogNumber(aNummer) << "is"
                                    << (local.isEmpty() ? QStringLiteral("nobody") : platform::LogName(local));
        return local;
    }
    QString router = aSources.Router->NameFor(aNummer, aSources.AreaCode);
    qCDebug(LogShell).noquote() << "router's phone books:" << platform::LogNumber(aNummer) << "is"
                                << (router.isEmpty() ? QStringLiteral("nobody") : platform::LogName(router));
    return router;
}

QString TCallPresenter::fritz_telefon_auslesen(const QString &aNummer)
{
    return TLocalPhoneBook().Lookup(aNummer).value_or(QString());
}

void TCallPresenter::TellPhoneBookProblem()
{
    const QString problem = fLocalBook.Problem();
    // asked for every call: the log pane hears of the problem once, the call goes on
    if (!problem.isEmpty() && problem != fPhoneBookProblem)
        fContext.Log(problem);
    fPhoneBookProblem = problem;
}

std::optional<QString> TCallPresenter::xml_auslesen(const QString &aTelefon)
{
    return ShowRating(RateCaller(RatingService(), Sources(), aTelefon));
}

TCallPresenter::TRating TCallPresenter::RateCaller(const TRatingService &aService, const TSources &aSources,
                                                   const QString &aTelefon)
{
    TRating rating;
    QString failure;
    rating.BookName = PhoneBookName(aSources, aTelefon);
    rating.BookAsked = true;
    // raises for an answer that is no XML, or a score that is no number, before any picture is read
    const std::optional<TRatedCaller> rated = aService.Rate(aTelefon, rating.BookName, &failure);
    if (!rated) {
        qCDebug(LogRating).noquote() << "no rating for" << platform::LogNumber(aTelefon) << "-"
                                     << platform::LogText(failure);
        return rating;
    }
    // the score names a file in the picture folder, never a path; its decoder names a FIFO or
    // folder in its place, never waits on it
    if (!rated->Picture.isEmpty()) {
        rating.Image = platform::DecodeJpegFile(rated->Picture);
        rating.Picture = rated->Picture;
    }
    rating.Text = rated->Text;
    rating.Score = callers::ScoreDigit(rated->Fields.fScore);
    qCDebug(LogRating).noquote() << "rating for" << platform::LogNumber(aTelefon) << ": score" << rated->Fields.fScore
                                 << (rating.Picture.isEmpty() ? "without picture" : "with picture");
    return rating;
}

std::optional<QString> TCallPresenter::ShowRating(const TRating &aRating)
{
    if (!aRating.Picture.isEmpty())
        fContext.View().ShowPicture(ctl::img1, aRating.Picture, aRating.Image);
    return aRating.Text;
}

void TCallPresenter::anrufen_ausfuehren(const QString &aNummer)
{
    const shell::TCallAction action = fContext.Running().Action;
    if (action.Anrufen.isEmpty())
        return;
    // the area code is the user's own text; the number comes from outside and is encoded
    QString number = platform::PercentEncodeComponent(aNummer);
    if (!aNummer.isEmpty() && !aNummer.startsWith(u'0'))
        number = action.Vorwahl + number;
    const bool started = platform::ShellOpen(platform::FormatOneText(action.Anrufen, number));
    // the action's text holds the caller's number: only whether it started is logged
    qCDebug(LogShell) << "action for an incoming call:" << (started ? "started" : "could not be started");
    if (!started)
        fContext.View().ShowBox(TBoxKind::Information, QString::fromUtf8(shell::kApplicationTitle),
                                tr("Es ist ein Fehler aufgetreten."));
}

void TCallPresenter::Datenbank(const QString &aDatum, const QString &aMeine, const QString &aZiel)
{
    platform::AppendLine(platform::ProgramFile(QStringLiteral("fritzcalls.txt")),
                         shell::JournalLine(aDatum, aMeine, aZiel));
    qCDebug(LogShell).noquote() << "journal line written for" << platform::LogNumber(aMeine);
}
