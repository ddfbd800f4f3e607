#include "TCallPresenter.h"

#include <QFileInfo>
#include <QPointer>

#include "TCallerInfo.h"
#include "TCodePage.h"
#include "THttpGet.h"
#include "TIniFile.h"
#include "TJobs.h"
#include "TJpeg.h"
#include "TLog.h"
#include "TMainView.h"
#include "TProgramFolder.h"
#include "TShellLog.h"
#include "TShellOpen.h"
#include "TTelephony.h"
#include "TTextFile.h"
#include "TTextFormat.h"
#include "TUrlEncode.h"
#include "TWindowContext.h"
#include "TWindowLayout.h"
#include "TXmlReader.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// the local phone book's name in the program folder
const QString kPhoneBookFile = QStringLiteral("fritz_telefon.cfg");

} // namespace

TCallPresenter::TCallPresenter(TWindowContext &aContext, const TTelephony &aTelephony, QObject *aParent)
    : QObject(aParent)
    , fContext(aContext)
    , fTelephony(aTelephony)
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
    fContext.Jobs().Run([this, number, presenter = QPointer<TCallPresenter>(this)]() -> TJobs::TApply {
        TRating rating;
        std::exception_ptr error;
        try {
            rating = RateCaller(number);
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
        std::optional<QString> rating;
        fContext.Guarded([this, &aRating, &aError, &rating] {
            if (aError)
                std::rethrow_exception(aError);
            rating = ShowRating(aRating);
        });
        // the user's own phone book needs no service: its name is shown whatever the rating did
        TellPhoneBookProblem();
        if (!rating)
            rating = shell::PhoneBookOnlyInfo(PhoneBookName(number));
        const QString info = rating ? shell::Cut(*rating, kCallerInfoMax) : kCrLf;
        fContext.Guarded([this, &number] { anrufen_ausfuehren(number); });
        Datenbank(platform::AnsiToString(aCall.DateTime), number, platform::AnsiToString(aCall.LocalNumber));
        fContext.View().AppendMemo(ctl::anruferInfo, info + kCrLf);
        EndCall(aCall, aMsg, info);
    });
}

void TCallPresenter::EndCall(const TCallEventData &aCall, const QByteArray &aMsg, const QString &aInfo)
{
    const QString logLine = shell::CallLogLine(aMsg);
    const bool withNumber = !aCall.RemoteNumber.isEmpty() || aCall.EventType == kEventDisconnect;
    fContext.Log(shell::CallLogPaneLine(logLine, withNumber));
    fContext.Balloon(QStringLiteral("Telefon Info"), shell::CallBalloonText(aInfo, logLine, withNumber));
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

QString TCallPresenter::PhoneBookName(const QString &aNummer) const
{
    QString local = fritz_telefon_auslesen(aNummer);
    if (!local.isEmpty() || aNummer.isEmpty()) {
        qCDebug(LogShell).noquote() << "local phone book:" << platform::LogNumber(aNummer) << "is"
                                    << (local.isEmpty() ? QStringLiteral("nobody") : platform::LogName(local));
        return local;
    }
    QString router = fTelephony.NameFor(aNummer, fContext.Running().Action.Vorwahl);
    qCDebug(LogShell).noquote() << "router's phone books:" << platform::LogNumber(aNummer) << "is"
                                << (router.isEmpty() ? QStringLiteral("nobody") : platform::LogName(router));
    return router;
}

QString TCallPresenter::fritz_telefon_auslesen(const QString &aNummer)
{
    return TIniFile(platform::ProgramFile(kPhoneBookFile)).ReadString(QStringLiteral("NUMMNERN"), aNummer, QString());
}

void TCallPresenter::TellPhoneBookProblem()
{
    const TIniFile book(platform::ProgramFile(kPhoneBookFile));
    if (book.Problem() == platform::TFileProblem::None || book.Problem() == platform::TFileProblem::Missing) {
        fPhoneBookProblem.clear();
    } else if (book.ProblemMessage() != fPhoneBookProblem) {
        // asked for every call: the log pane hears of the problem once, the call goes on
        fPhoneBookProblem = book.ProblemMessage();
        fContext.Log(fPhoneBookProblem);
    }
}

std::optional<QString> TCallPresenter::xml_auslesen(const QString &aTelefon)
{
    return ShowRating(RateCaller(aTelefon));
}

TCallPresenter::TRating TCallPresenter::RateCaller(const QString &aTelefon) const
{
    const shell::TRatingSettings service = fContext.Running().Rating;
    // the caller chooses what the network reports as its number: encoded, it stays one path piece
    const QString url = QStringLiteral("http://") + service.Host + QStringLiteral("/basic/num/")
        + platform::PercentEncodeComponent(aTelefon) + QStringLiteral("?xml=1&partner=") + service.Partner
        + QStringLiteral("&apikey=") + service.ApiKey;

    THttpOptions options;
    options.fConnectTimeoutMs = fContext.Limits().RatingConnectMs;
    options.fTotalTimeoutMs = fContext.Limits().RatingTotalMs;
    options.fCancel = fContext.Jobs().CancelFlag();
    const THttpResult answer = platform::HttpGet(url, options);
    TRating rating;
    if (!answer.Ok()) {
        qCDebug(LogRating).noquote() << "no rating for" << platform::LogNumber(aTelefon) << "-"
                                     << platform::LogText(answer.fError);
        return rating;
    }

    const QString source = QStringLiteral("der Antwort von ") + service.Host;
    const shell::TRatingFields fields = shell::RatingFieldsOf(platform::ReadXml(answer.fBody, source));
    // raises for a score that is no number before any picture is read
    const QString text = shell::CallerInfoText(fields, PhoneBookName(aTelefon), source);

    // the score comes from outside: it names a file in the picture folder, never a path;
    // pictures missing from the program folder come from the installed ones
    const QString picture = platform::PictureFile(QStringLiteral("app_") + fields.fScore + QStringLiteral(".jpg"));
    // a FIFO or folder in a picture's place is named by the decoder's read, never waited on
    if (shell::ScoreNamesAFile(fields.fScore) && QFileInfo::exists(picture)) {
        rating.Image = platform::DecodeJpegFile(picture);
        rating.Picture = picture;
    }
    rating.Text = text;
    qCDebug(LogRating).noquote() << "rating for" << platform::LogNumber(aTelefon) << ": score" << fields.fScore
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
                                QStringLiteral("Es ist ein Fehler aufgetreten."));
}

void TCallPresenter::Datenbank(const QString &aDatum, const QString &aMeine, const QString &aZiel)
{
    platform::AppendLine(platform::ProgramFile(QStringLiteral("fritzcalls.txt")),
                         shell::JournalLine(aDatum, aMeine, aZiel));
    qCDebug(LogShell).noquote() << "journal line written for" << platform::LogNumber(aMeine);
}
