#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "TCallList.h"
#include "TClient.h"
#include "TListLimits.h"
#include "TRouterBooks.h"

class TClock;
class TJobs;
class TTr64Client;
namespace platform {
class TSecretStore;
}

namespace shell {

/// The newest call of the router's call list that was looked at for missed calls.
inline const QString kCallsSeenFile = QStringLiteral("anrufliste_gesehen.txt");

/// Which calls of the router's call list were looked at already: the highest call id and the
/// date of that call.
struct TCallsSeen
{
    qint64 Id = 0;
    QDateTime Date;
    bool Known = false; ///< false: nothing was looked at yet (no record)
};

/// The record in the text of kCallsSeenFile; Known false for a text that holds none.
TCallsSeen ReadCallsSeen(const QByteArray &aText);
/// The text of kCallsSeenFile for aSeen.
QByteArray CallsSeenText(const TCallsSeen &aSeen);

/// A router that showed a TLS certificate other than the one trusted for it, and so was not
/// talked to.
struct TCertificateChange
{
    QString Host;        ///< the router as the settings name it
    int Port = 0;        ///< where it showed the certificate (its security port)
    QStringList Trusted; ///< the fingerprints trusted for it so far (filled where it is asked about)
    QString Shown;       ///< the fingerprint of the certificate it shows now
};

/// Missed calls of a call list that nobody has seen yet.
struct TMissedCalls
{
    int Count = 0;
    QDateTime Since; ///< when the oldest of them came
    TCall Newest;    ///< the newest of them (the highest id); its Number is empty when withheld
    TCallsSeen Seen; ///< what is seen once they are announced
};

/// How long calls count as new when nothing was looked at before: the first start announces
/// the missed calls of this many days, not the router's whole history.
inline constexpr int kFirstLookDays = 7;

/// The missed calls of aList that aSeen does not cover yet. A call counts when its id is
/// above the seen one; when the router's ids are lower than the seen one (its list was
/// cleared and numbers afresh), when it came after the seen call's date. With aLiveSince
/// valid, missed calls from before it are left out: the call monitor showed them live.
/// Without a record, the missed calls of the kFirstLookDays days before aNow count.
TMissedCalls FindMissedCalls(const TCallList &aList, const TCallsSeen &aSeen, const QDateTime &aLiveSince,
                             const QDateTime &aNow);
/// The German announcement: "1 verpasster Anruf seit <dd.MM.yyyy hh:mm>" or "N verpasste
/// Anrufe seit …".
QString MissedCallsText(const TMissedCalls &aMissed);

} // namespace shell

/// The window's side of the router's telephony over TR-064: the router's phone books, kept in
/// the program folder and used to name callers; the missed calls, announced once; the call
/// list; and the dialling help. Every exchange and every file runs on the jobs' threads;
/// results come back on the owner's thread. The router password is read from the keyring for
/// each exchange, so a password changed in the settings counts at once. Without a password
/// set up, what runs by itself (the phone books, the missed calls) stays quiet: a user who
/// does not use the router's login is not told of it at every start. A router that offers no
/// TLS for TR-064 is named in the log once per address and run ("ohne Verschlüsselung: …").
class TTelephony : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTelephony)

public:
    /// Longest wait for the keyring, which may be waiting for the user to unlock it.
    static constexpr int kKeyringWaitMs = 60000;

    using TLog = std::function<void(const QString &aLine)>;
    using TMissedFound = std::function<void(const shell::TMissedCalls &aMissed)>;
    using TListDone = std::function<void(const TCallList &aList, const QString &aProblem)>;
    using TDialDone = std::function<void(const QString &aProblem)>;
    using TTrafficDone = std::function<void(const QMap<QString, QString> &aValues)>;
    /// Work with a logged-in TR-064 client, on a job's thread; what it returns goes to its
    /// TWorkDone. It may raise.
    using TWork = std::function<QString(TTr64Client &aClient)>;
    using TWorkDone = std::function<void(const QString &aResult, const QString &aProblem)>;

    /// Works through aJobs with aSecrets as the keyring and aClock for the time; aLimits bound
    /// every exchange, aLists each reading of the phone books or the call list. The first
    /// three must outlive this object. aLog gets the lines for the window's log pane.
    TTelephony(TJobs &aJobs, platform::TSecretStore &aSecrets, const TClock &aClock, const TClientLimits &aLimits,
               const router::TListLimits &aLists, TLog aLog, QObject *aParent = nullptr);
    ~TTelephony() override;

    /// The router (its address, SOAP port and the login's user). A new one reads its phone
    /// books at once when Start was called.
    void SetRouter(const QString &aHost, int aSoapPort, const QString &aUser);
    /// Loads the kept phone books, then reads the router's, and again every aRefreshMs.
    void Start(int aRefreshMs);
    /// What became of a reading of the phone books the user asked for, in one line: the count
    /// read, or why none was.
    using TBooksDone = std::function<void(const QString &aResult)>;
    /// Reads the router's phone books now; one that fails keeps the books in use. Before Start
    /// the reading waits for the start. aDone, when given, hears the result of the reading that
    /// serves this request (one under way serves only those asked before it began).
    void RefreshPhoneBooks(TBooksDone aDone = {});
    /// The router's books in use, as a caller source (callers::kRouterBooksFile keeps them).
    /// Safe on any thread.
    const TRouterBooks &Books() const { return fBooks; }
    /// Whether a reading of the phone books is under way.
    bool Refreshing() const { return fRefreshing; }

    /// Reads the call list and hands aFound the missed calls not seen yet, then counts them as
    /// seen; aLiveSince as for FindMissedCalls. aFound is not called when there are none or
    /// the list cannot be read (that goes to the log).
    void CheckMissedCalls(const QDateTime &aLiveSince, TMissedFound aFound);
    /// Reads the router's call list; aDone gets it, or why not.
    void FetchCallList(TListDone aDone);
    /// Has the router dial aNumber; aDone gets an empty text or why not (German).
    void Dial(const QString &aNumber, TDialDone aDone);
    /// Reads the traffic counters, DNS servers and access type over TR-064 (GetAddonInfos);
    /// aDone gets them by their argument names. Quiet when no password is set up or the
    /// router does not answer them; a failed login or a changed certificate goes to the log.
    void ReadTraffic(TTrafficDone aDone);
    /// Finds out whether the router's password can be had from the keyring: aDone gets an
    /// empty text, or why not (German, a whole sentence).
    void CheckPassword(std::function<void(const QString &aProblem)> aDone);
    /// Runs aWork for the router as a job, with a client logged in with the password from the
    /// keyring; aDone gets what it returned, or why it could not run or failed (German, a
    /// whole sentence), also when no password is set up.
    void Exchange(TWork aWork, TWorkDone aDone);
    /// For the end of the program: nothing more is started or reported; the keyring's late
    /// answers and the jobs' results are dropped.
    void Stop();

    /// Told on the owner's thread, after the failure is reported as usual, when an exchange
    /// was refused because the router showed a certificate other than the one trusted.
    std::function<void(const shell::TCertificateChange &aChange)> OnCertificateChanged;
    /// The file of the routers' trusted certificates (program folder), which tonwacht-box
    /// reads and writes too.
    static QString TrustFile();
    /// Trusts aChange.Shown for the router aChange.Host from now on, in place of the ones
    /// trusted before, as "tonwacht-box trust" does. Raises TTr64Error (TrustFileBroken) for
    /// a damaged file, which is then left as it is, and TIOError when it cannot be written.
    static void Trust(const shell::TCertificateChange &aChange);

private:
    struct TTarget
    {
        QString Host;
        int Port = 0;
        QString User;
    };
    /// aProblem empty: aPassword is the router's; otherwise why there is none, aMissing telling
    /// that none was set up (no address, no password stored, no keyring) rather than failed.
    using TExchange = std::function<void(const QString &aPassword, const QString &aProblem, bool aMissing)>;

    /// Work with a logged-in client on a job's thread, and what is told afterwards on this
    /// thread: why it could not run or failed (a whole sentence; empty when it ran), and
    /// whether that is because nothing is set up (no address, no password, no keyring).
    using TRun = std::function<void(TTr64Client &aClient)>;
    using TRan = std::function<void(const QString &aProblem, bool aMissing)>;

    void WithPassword(TExchange aExchange);
    /// Runs aWork for the router as a job with the keyring's password; aDone hears how it went.
    void RunExchange(TRun aWork, TRan aDone);
    void ReadBooks(const QString &aPassword, const QString &aProblem, bool aMissing);
    void LoadKeptBooks();
    /// Logs kTr64PlainNotice when aPlain and it was not logged for aHost in this run yet.
    void NotePlain(const QString &aHost, bool aPlain);
    /// Tells OnCertificateChanged of aChange, when there is one.
    void TellChange(const std::optional<shell::TCertificateChange> &aChange);

    TJobs &fJobs;
    platform::TSecretStore &fSecrets;
    const TClock &fClock;
    TClientLimits fLimits;
    router::TListLimits fLists;
    TLog fLog;
    TTarget fTarget;
    bool fStarted = false;
    bool fStopped = false;
    bool fRefreshing = false;
    bool fRefreshAgain = false;
    QList<TBooksDone> fBooksAsked;   ///< waiting for the next reading of the phone books
    QList<TBooksDone> fBooksServing; ///< waiting for the reading under way
    bool fChecking = false;
    QTimer fRefreshTimer;
    QSet<QString> fPlainNoted; ///< the router addresses told that they offer no TLS
    TRouterBooks fBooks;
};
