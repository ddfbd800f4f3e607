/*
 * Talks to the router over TR-064 for the window: it reads phone books, checks for missed calls,
 * fetches the call list, dials, reads traffic and runs any other exchange. Each request first gets
 * the router password through WithPassword, which reads the keyring with a timeout. It then runs
 * the exchange as a TJobs job on a fresh client, and the job returns a closure that hands back the
 * results only if the object still exists and is not stopped. fRefreshing, fRefreshAgain,
 * fBooksAsked and fBooksServing keep phone book readings one at a time, and fChecking does the
 * same for missed-call checks. Start must come first: it loads the kept books, and only then does
 * the first router reading run. The free functions at the top keep the marker of calls seen and
 * count the missed calls against it.
 */
#include "TTelephony.h"

#include <memory>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QPointer>

#include "TClock.h"
#include "TError.h"
#include "TJobs.h"
#include "TProgramFolder.h"
#include "TRegularFile.h"
#include "TRouterTelephony.h"
#include "TSecretStore.h"
#include "TTempFolder.h"
#include "TTr64Client.h"
#include "TTr64Status.h"
#include "TTr64Trust.h"
#include "TXmlReader.h"

namespace shell {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy hh:mm");

} // namespace

// A text such as "42" gives Id 42, an invalid date and Known true. An empty text, a negative or a
// non-numeric first field gives a marker with Known false.
TCallsSeen ReadCallsSeen(const QByteArray &aText)
{
    // "<id> <ISO date>" on one line; the date may be missing
    TCallsSeen seen;
    const QList<QByteArray> fields = aText.trimmed().split(' ');
    bool numeric = false;
    const qint64 id = fields.value(0).toLongLong(&numeric);
    if (!numeric || id < 0)
        return seen;
    seen.Id = id;
    // A missing second field is an empty string, so the date is invalid while the marker still
    // counts as known.
    seen.Date = QDateTime::fromString(QString::fromLatin1(fields.value(1)), Qt::ISODate);
    seen.Known = true;
    return seen;
}

QByteArray CallsSeenText(const TCallsSeen &aSeen)
{
    // Writes "<id>\n", or "<id> <ISO date>\n" when the date is valid, which is the form
    // ReadCallsSeen reads back.
    QByteArray text = QByteArray::number(aSeen.Id);
    if (aSeen.Date.isValid())
        text += ' ' + aSeen.Date.toString(Qt::ISODate).toLatin1();
    return text + '\n';
}

TMissedCalls FindMissedCalls(const TCallList &aList, const TCallsSeen &aSeen, const QDateTime &aLiveSince,
                             const QDateTime &aNow)
{
    TMissedCalls missed;
    // Starting from aSeen, a list without calls returns the old marker unchanged and a count of 0.
    missed.Seen = aSeen;
    qint64 highest = -1;
    // The call with the highest id becomes the new marker: ids 5, 9 and 7 give 9 with that call's
    // date.
    for (const TCall &call : aList.Calls) {
        if (call.Id > highest) {
            highest = call.Id;
            missed.Seen.Id = call.Id;
            missed.Seen.Date = call.Date;
        }
    }
    if (highest < 0)
        return missed;
    missed.Seen.Known = true;
    // a cleared list numbers its calls afresh: then the date tells what came since
    const bool renumbered = aSeen.Known && highest < aSeen.Id;
    // Without a marker, only missed calls from the last kFirstLookDays days count, so a first
    // check does not report the whole list.
    const QDateTime firstLook = aNow.addDays(-kFirstLookDays);
    // the router's dates are whole minutes
    const QDateTime live = aLiveSince.isValid() ? aLiveSince.addSecs(-60) : QDateTime();
    for (const TCall &call : aList.Calls) {
        if (call.Kind != TCallKind::Missed)
            continue;
        bool unseen = false;
        // Three cases. With no marker the age window decides. After renumbering, a call counts
        // when it is later than the marker's date, or every dated call counts when that date is
        // missing. Otherwise a call counts when its id is above the marker's.
        if (!aSeen.Known)
            unseen = call.Date.isValid() && call.Date >= firstLook;
        else if (renumbered)
            unseen = call.Date.isValid() && (!aSeen.Date.isValid() || call.Date > aSeen.Date);
        else
            unseen = call.Id > aSeen.Id;
        if (unseen && live.isValid())
            unseen = call.Date.isValid() && call.Date >= live;
        if (!unseen)
            continue;
        ++missed.Count;
        // Since ends as the earliest date among the unseen calls, and Newest as the unseen call
        // with the highest id.
        if (call.Date.isValid() && (!missed.Since.isValid() || call.Date < missed.Since))
            missed.Since = call.Date;
        if (missed.Count == 1 || call.Id > missed.Newest.Id)
            missed.Newest = call;
    }
    return missed;
}

QString MissedCallsText(const TMissedCalls &aMissed)
{
    // German number formatting, so 1234 calls read "1.234". Only a count of exactly 1 takes the
    // singular text.
    const QString count = QLocale(QLocale::German).toString(aMissed.Count);
    const bool one = aMissed.Count == 1;
    if (!aMissed.Since.isValid())
        return (one ? QCoreApplication::translate("TTelephony", "%1 verpasster Anruf")
                    : QCoreApplication::translate("TTelephony", "%1 verpasste Anrufe"))
            .arg(count);
    //: the number of calls, then the date and time of the first one
    return (one ? QCoreApplication::translate("TTelephony", "%1 verpasster Anruf seit %2")
                : QCoreApplication::translate("TTelephony", "%1 verpasste Anrufe seit %2"))
        .arg(count, aMissed.Since.toString(kDateFormat));
}

} // namespace shell

namespace {

// the marker of the calls seen is one short line
constexpr qint64 kMaxCallsSeenBytes = 4096;

// the client for one exchange; it lives on the job's thread only
// aPlain turns true when the client chooses plain HTTP because the router offers no TLS
std::unique_ptr<TTr64Client> MakeClient(const QString &aHost, int aPort, const QString &aUser, const QString &aPassword,
                                        const TClientLimits &aLimits, bool &aPlain)
{
    // the router's certificate is trusted as tonwacht-box trusts it: the same file
    auto client = std::make_unique<TTr64Client>(aHost, aPort, aUser, aPassword, TTelephony::TrustFile(), aLimits);
    // The notice sets the caller's flag by reference, so that flag must outlive the client; each
    // job declares plain before it makes the client.
    client->SetPlainNotice([&aPlain] { aPlain = true; });
    return client;
}

QString ProblemOf(const std::exception_ptr &aError)
{
    try {
        // Rethrowing lets the catch clauses pick the text by the error's type, tried in order.
        // Anything unknown gets a generic text.
        std::rethrow_exception(aError);
    } catch (const TTr64Error &error) {
        return router::Tr64FailureText(error);
    } catch (const TError &error) {
        return error.Message();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QCoreApplication::translate("TTelephony", "unbekannter Fehler");
    }
}

// the router's changed certificate when aError is the refusal of one that could be seen
std::optional<shell::TCertificateChange> ChangeOf(const std::exception_ptr &aError, const QString &aHost)
{
    try {
        std::rethrow_exception(aError);
    } catch (const TTr64Error &error) {
        // Only a changed certificate whose fingerprint was shown yields a change that can be
        // offered for trust; every other error yields none.
        if (error.Kind() != TTr64Error::TKind::CertificateChanged || error.ShownFingerprint().isEmpty())
            return std::nullopt;
        shell::TCertificateChange change;
        change.Host = aHost;
        change.Port = error.ShownPort();
        change.Shown = error.ShownFingerprint();
        return change;
    } catch (...) {
        return std::nullopt;
    }
}

// Used for the problem texts that FetchCallList and RunExchange hand to their callers.
QString WithCapital(QString aText)
{
    if (!aText.isEmpty())
        aText[0] = aText[0].toUpper();
    return aText;
}

} // namespace

TTelephony::TTelephony(TJobs &aJobs, platform::TSecretStore &aSecrets, const TClock &aClock,
                       const TClientLimits &aLimits, const router::TListLimits &aLists, TLog aLog, QObject *aParent)
    : QObject(aParent)
    , fJobs(aJobs)
    , fSecrets(aSecrets)
    , fClock(aClock)
    , fLimits(aLimits)
    , fLists(aLists)
    , fLog(std::move(aLog))
{
    // A repeating timer that refreshes the phone books; only Start starts it.
    fRefreshTimer.setSingleShot(false);
    connect(&fRefreshTimer, &QTimer::timeout, this, [this] { RefreshPhoneBooks(); });
}

TTelephony::~TTelephony() = default;

void TTelephony::SetRouter(const QString &aHost, int aSoapPort, const QString &aUser)
{
    // The same host, port and user change nothing. A new target after Start triggers a fresh
    // reading at once.
    if (aHost == fTarget.Host && aSoapPort == fTarget.Port && aUser == fTarget.User)
        return;
    fTarget = {aHost, aSoapPort, aUser};
    if (fStarted)
        RefreshPhoneBooks();
}

void TTelephony::Start(int aRefreshMs)
{
    // A second call does nothing, so the timer interval and the kept books are set once.
    if (fStarted)
        return;
    fStarted = true;
    fRefreshTimer.start(aRefreshMs);
    LoadKeptBooks();
}

void TTelephony::LoadKeptBooks()
{
    // the reading of the router comes after the kept books are in use, so that it is never
    // overwritten by them
    fRefreshing = true;
    // Set so that refresh requests that come during the kept load are held back until the load's
    // closure starts the first router reading.
    fRefreshAgain = false;
    fJobs.Run([self = QPointer<TTelephony>(this)]() -> TJobs::TApply {
        std::shared_ptr<const TPhoneBookIndex> index;
        QString problem;
        try {
            // Without a kept file, index stays null and nothing is used. A TError becomes a log
            // line, and the router reading follows either way.
            if (const auto kept = TRouterBooks::ReadKept(TRouterBooks::KeptFile()))
                index = std::make_shared<const TPhoneBookIndex>(*kept);
        } catch (const TError &error) {
            problem = error.Message();
        }
        return [self, index, problem] {
            // Results for an object that is gone or stopped are dropped.
            if (!self || self->fStopped)
                return;
            if (index)
                self->fBooks.Use(index);
            if (!problem.isEmpty())
                self->fLog(tr("Gespeicherte Telefonbücher des Routers: %1").arg(problem));
            self->fRefreshing = false;
            self->RefreshPhoneBooks();
        };
    });
}

void TTelephony::RefreshPhoneBooks(TBooksDone aDone)
{
    // Callbacks are queued even before Start, and the first reading after Start serves them. Stop
    // drops them without calling them.
    if (aDone)
        fBooksAsked.append(std::move(aDone));
    // before Start the kept books are not loaded yet: they would come over the fresh ones
    if (!fStarted)
        return;
    if (fRefreshing) {
        // one reading at a time; a request during one is served by a second one afterwards
        fRefreshAgain = true;
        return;
    }
    fRefreshing = true;
    // Takes the callbacks waiting now; those that come during this reading wait in fBooksAsked for
    // the next one.
    fBooksServing = std::exchange(fBooksAsked, {});
    WithPassword([this](const QString &aPassword, const QString &aProblem, bool aMissing) {
        ReadBooks(aPassword, aProblem, aMissing);
    });
}

void TTelephony::ReadBooks(const QString &aPassword, const QString &aProblem, bool aMissing)
{
    // Calls every served callback with the result text, ends the reading and starts the queued
    // second one if a request came meanwhile.
    const auto finished = [this](const QString &aResult) {
        for (const TBooksDone &done : std::exchange(fBooksServing, {}))
            done(aResult);
        fRefreshing = false;
        if (fRefreshAgain) {
            fRefreshAgain = false;
            RefreshPhoneBooks();
        }
    };
    if (!aProblem.isEmpty()) {
        const QString result = tr("Telefonbücher des Routers nicht gelesen: %1").arg(aProblem);
        // A missing address or password is not logged, but the waiting callers still get the
        // result text.
        if (!aMissing)
            fLog(result);
        finished(result);
        return;
    }
    // The job gets copies of the target and limits, so a SetRouter while it runs only affects the
    // next reading.
    fJobs.Run([target = fTarget, aPassword, limits = fLimits, lists = fLists, self = QPointer<TTelephony>(this),
               finished]() -> TJobs::TApply {
        std::shared_ptr<const TPhoneBookIndex> index;
        QStringList notes;
        int contacts = 0;
        qsizetype books = 0;
        QString problem;
        std::optional<shell::TCertificateChange> change;
        bool plain = false;
        try {
            const auto client = MakeClient(target.Host, target.Port, target.User, aPassword, limits, plain);
            const QList<TRouterPhoneBook> read = router::FetchPhoneBooks(*client, notes, lists);
            for (const TRouterPhoneBook &book : read)
                contacts += int(book.Contacts.size());
            books = read.size();
            // The index is built before Keep, so a failure to keep the books only adds a note.
            index = std::make_shared<const TPhoneBookIndex>(read);
            // kept for the next start; the books read are used even when they cannot be kept
            try {
                TRouterBooks::Keep(TRouterBooks::KeptFile(), read);
            } catch (const TError &error) {
                notes.append(error.Message());
            }
        } catch (...) {
            problem = ProblemOf(std::current_exception());
            change = ChangeOf(std::current_exception(), target.Host);
        }
        return [self, index, notes, contacts, books, problem, change, finished, plain, host = target.Host] {
            if (!self || self->fStopped)
                return;
            self->NotePlain(host, plain);
            for (const QString &note : notes)
                self->fLog(tr("Telefonbücher des Routers: %1").arg(note));
            QString result;
            if (index) {
                self->fBooks.Use(index);
                result = (books == 1 ? tr("Telefonbücher des Routers gelesen: %1 Kontakte in %2 Buch")
                                     : tr("Telefonbücher des Routers gelesen: %1 Kontakte in %2 Büchern"))
                             .arg(QString::number(contacts), QString::number(books));
            } else {
                // On failure the books in use stay untouched, as the text tells.
                result = tr("Telefonbücher des Routers nicht gelesen: %1 Die zuletzt gelesenen bleiben in Gebrauch.")
                             .arg(problem);
            }
            self->fLog(result);
            finished(result);
            // Checked again because the callbacks run by finished may have destroyed the object,
            // which turns the QPointer null.
            if (self)
                self->TellChange(change);
        };
    });
}

void TTelephony::NotePlain(const QString &aHost, bool aPlain)
{
    // once per router address and run: at every job it would drown the log
    if (!aPlain || fPlainNoted.contains(aHost))
        return;
    fPlainNoted.insert(aHost);
    fLog(QCoreApplication::translate("TTr64Client", router::kTr64PlainNotice));
}

void TTelephony::TellChange(const std::optional<shell::TCertificateChange> &aChange)
{
    // A change is offered only when there is one, a handler is set and the object is not stopped.
    if (aChange && OnCertificateChanged && !fStopped)
        OnCertificateChanged(*aChange);
}

QString TTelephony::TrustFile()
{
    return platform::ProgramFile(QString::fromLatin1(router::kTr64TrustFileName));
}

void TTelephony::Trust(const shell::TCertificateChange &aChange)
{
    // Stores the shown fingerprint for host and port in the same file that MakeClient gives every
    // client.
    TTr64Trust(TrustFile()).Store(aChange.Host, aChange.Shown, aChange.Port);
}

void TTelephony::Stop()
{
    // After Stop, waiting callbacks are dropped without a call, WithPassword refuses new requests,
    // and job closures do nothing.
    fStopped = true;
    fBooksAsked.clear();
    fBooksServing.clear();
    fRefreshTimer.stop();
}

void TTelephony::WithPassword(TExchange aExchange)
{
    if (fStopped)
        return;
    // An empty host counts as missing (true), so callers treat it as not set up and do not log it.
    if (fTarget.Host.isEmpty()) {
        aExchange(QString(), tr("Keine Routeradresse eingestellt."), true);
        return;
    }
    const QString host = fTarget.Host;
    // a keyring may wait for the user to unlock it, but not for ever: what waits on it
    // would never run again
    const auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(kKeyringWaitMs, this, [this, answered, aExchange] {
        if (!std::exchange(*answered, true) && !fStopped)
            aExchange(QString(), tr("Der Schlüsselbund hat nicht geantwortet."), false);
    });
    fSecrets.Read(platform::RouterSecretKey(host), this,
                  [this, host, answered, exchange = std::move(aExchange)](const platform::TSecretResult &aResult) {
                      if (std::exchange(*answered, true) || fStopped)
                          return;
                      // A stored secret goes on as the password. Not found, or found but empty,
                      // gives the missing-password text with true. Other errors pass the keyring's
                      // message on, marked missing only when there is no keyring.
                      if (aResult.Ok() && !aResult.Secret.isEmpty())
                          exchange(aResult.Secret, QString(), false);
                      else if (aResult.Error == platform::TSecretError::NotFound || aResult.Ok())
                          exchange(QString(),
                                   tr("Für den Router %1 ist kein Passwort gespeichert; es wird in den Einstellungen "
                                      "eingegeben.")
                                       .arg(host),
                                   true);
                      else
                          exchange(QString(), aResult.Message, aResult.Error == platform::TSecretError::NoKeyring);
                  });
}

void TTelephony::CheckMissedCalls(const QDateTime &aLiveSince, TMissedFound aFound)
{
    // One check at a time: a call during a check returns at once and aFound is never called for
    // it.
    if (fChecking)
        return;
    fChecking = true;
    WithPassword([this, aLiveSince, found = std::move(aFound)](const QString &aPassword, const QString &aProblem,
                                                               bool aMissing) {
        if (!aProblem.isEmpty()) {
            // Reset here since no job follows that would reset it.
            fChecking = false;
            if (!aMissing)
                fLog(tr("Verpasste Anrufe nicht abgefragt: %1").arg(aProblem));
            return;
        }
        fJobs.Run([target = fTarget, aPassword, limits = fLimits, lists = fLists, aLiveSince, clock = &fClock,
                   self = QPointer<TTelephony>(this), found]() -> TJobs::TApply {
            shell::TMissedCalls missed;
            QString problem;
            std::optional<shell::TCertificateChange> change;
            bool plain = false;
            try {
                const auto client = MakeClient(target.Host, target.Port, target.User, aPassword, limits, plain);
                const TCallList list = router::FetchCallList(*client, 0, lists);
                const QString path = platform::ProgramFile(shell::kCallsSeenFile);
                const platform::TFileRead marker = platform::ReadRegularFile(path, kMaxCallsSeenBytes);
                // a marker that is missing or damaged counts as none; one that cannot be read
                // is an error rather than a reason to count every call again
                if (marker.Problem != platform::TFileProblem::None && marker.Problem != platform::TFileProblem::Missing
                    && marker.Problem != platform::TFileProblem::TooLarge)
                    throw TIOError(marker.Message);
                // A marker that is missing or too large is not Ok and counts as unknown, so the
                // age window of FindMissedCalls applies.
                const shell::TCallsSeen seen = marker.Ok() ? shell::ReadCallsSeen(marker.Bytes) : shell::TCallsSeen();
                missed = shell::FindMissedCalls(list, seen, aLiveSince, clock->Now());
                // The marker is written only when it changed, so a stored 9 with a highest id of 9
                // writes nothing.
                if (missed.Seen.Known && (!seen.Known || missed.Seen.Id != seen.Id))
                    platform::WriteFileAtomic(path, shell::CallsSeenText(missed.Seen));
            } catch (...) {
                problem = ProblemOf(std::current_exception());
                change = ChangeOf(std::current_exception(), target.Host);
            }
            return [self, missed, problem, change, found, plain, host = target.Host] {
                if (!self || self->fStopped)
                    return;
                self->NotePlain(host, plain);
                self->fChecking = false;
                if (!problem.isEmpty())
                    self->fLog(tr("Verpasste Anrufe nicht abgefragt: %1").arg(problem));
                else if (missed.Count > 0 && found)
                    found(missed);
                if (self)
                    self->TellChange(change);
            };
        });
    });
}

void TTelephony::FetchCallList(TListDone aDone)
{
    // The missing flag is ignored: a missing password reaches done as a problem like any other.
    WithPassword([this, done = std::move(aDone)](const QString &aPassword, const QString &aProblem, bool) {
        if (!aProblem.isEmpty()) {
            done(TCallList(), aProblem);
            return;
        }
        fJobs.Run([target = fTarget, aPassword, limits = fLimits, lists = fLists, self = QPointer<TTelephony>(this),
                   done]() -> TJobs::TApply {
            TCallList list;
            QString problem;
            std::optional<shell::TCertificateChange> change;
            bool plain = false;
            try {
                const auto client = MakeClient(target.Host, target.Port, target.User, aPassword, limits, plain);
                list = router::FetchCallList(*client, 0, lists);
                // Callers get the calls ordered newest first.
                list.Calls = router::NewestFirst(list.Calls);
            } catch (...) {
                problem = WithCapital(ProblemOf(std::current_exception()));
                change = ChangeOf(std::current_exception(), target.Host);
            }
            return [self, list, problem, change, done, plain, host = target.Host] {
                if (!self || self->fStopped)
                    return;
                self->NotePlain(host, plain);
                done(list, problem);
                if (self)
                    self->TellChange(change);
            };
        });
    });
}

void TTelephony::Dial(const QString &aNumber, TDialDone aDone)
{
    RunExchange([aNumber](TTr64Client &aClient) { router::DialNumber(aClient, aNumber); },
                [done = std::move(aDone)](const QString &aProblem, bool) { done(aProblem); });
}

void TTelephony::ReadTraffic(TTrafficDone aDone)
{
    // Shared between the job and done. It stays empty when ReadTr64Traffic throws, so done is not
    // called then.
    const auto values = std::make_shared<std::optional<QMap<QString, QString>>>();
    RunExchange([values](TTr64Client &aClient) { *values = router::ReadTr64Traffic(aClient); },
                [this, values, done = std::move(aDone)](const QString &aProblem, bool aMissing) {
                    // A missing address or password is silent. Other problems are logged, and in
                    // neither case is done called.
                    if (aMissing)
                        return;
                    if (!aProblem.isEmpty())
                        fLog(tr("Datenverbrauch über TR-064 nicht gelesen: %1").arg(aProblem));
                    else if (*values)
                        done(**values);
                });
}

void TTelephony::Exchange(TWork aWork, TWorkDone aDone)
{
    const auto result = std::make_shared<QString>();
    // result is set only when work returns, so after a throw done gets an empty text together with
    // the problem.
    RunExchange([result, work = std::move(aWork)](TTr64Client &aClient) { *result = work(aClient); },
                [result, done = std::move(aDone)](const QString &aProblem, bool) { done(*result, aProblem); });
}

void TTelephony::RunExchange(TRun aWork, TRan aDone)
{
    // The path that Dial, ReadTraffic and Exchange share: password stage, job with a fresh client,
    // then done and the certificate change offer.
    WithPassword([this, work = std::move(aWork), done = std::move(aDone)](const QString &aPassword,
                                                                          const QString &aProblem, bool aMissing) {
        if (!aProblem.isEmpty()) {
            done(aProblem, aMissing);
            return;
        }
        fJobs.Run([target = fTarget, aPassword, limits = fLimits, self = QPointer<TTelephony>(this), work,
                   done]() -> TJobs::TApply {
            QString problem;
            std::optional<shell::TCertificateChange> change;
            bool plain = false;
            try {
                const auto client = MakeClient(target.Host, target.Port, target.User, aPassword, limits, plain);
                work(*client);
            } catch (...) {
                problem = WithCapital(ProblemOf(std::current_exception()));
                change = ChangeOf(std::current_exception(), target.Host);
            }
            return [self, problem, change, done, plain, host = target.Host] {
                if (!self || self->fStopped)
                    return;
                self->NotePlain(host, plain);
                // After a job the missing flag is always false; only the password stage passes
                // true.
                done(problem, false);
                if (self)
                    self->TellChange(change);
            };
        });
    });
}

void TTelephony::CheckPassword(std::function<void(const QString &aProblem)> aDone)
{
    // Runs only the password stage: an empty problem means a password is stored and could be read.
    WithPassword([done = std::move(aDone)](const QString &, const QString &aProblem, bool) { done(aProblem); });
}
