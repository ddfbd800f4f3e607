#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include "TCallMonitor.h"
#include "TFormLimits.h"
#include "TFormSettings.h"
#include "THttpGet.h"
#include "TStatusTexts.h"

class TFritzBox;
class TJobs;
class TMainView;
namespace platform {
class TSecretStore;
}
class TTelephony;

/// The main window's logic: start-up, connection watchdog, tray handlers and the
/// presentation of call events. It reaches its controls only through a TMainView and
/// hears from the window through the TWindowEvents it sets on it, every event behind the
/// error guard.
class TForm1 : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    /// Shortest watchdog period in seconds.
    static constexpr int kMinWatchdogSeconds = 30;
    /// Period of the traffic refresh timer.
    static constexpr int kTrafficPeriodMs = 300000;
    static constexpr int kBalloonTitleMax = 63;
    static constexpr int kBalloonTextMax = 255;
    static constexpr int kBalloonSeconds = 10;
    /// Longest caller information shown in anruferInfo; the balloon cuts it further.
    static constexpr int kCallerInfoMax = 4096;
    /// How long the settings file must stay unchanged before a change is taken over, so
    /// that an editor's several writes count as one.
    static constexpr int kSettingsSettleMs = 300;

    /// aArguments are the program's arguments without the program name; aLimits the waits,
    /// bounds and clock. Sets itself as aView's events until it is destroyed.
    TForm1(TMainView &aView, const QStringList &aArguments, const TFormLimits &aLimits = TFormLimits(),
           QObject *aParent = nullptr);
    ~TForm1() override;

    /// The whole start-up, run before the window is first shown. It waits on nothing: the
    /// status page, the external address, the box information and the call monitor's
    /// connection are asked for at the same time off the window's thread while the start-up
    /// pause runs as a timer, and what they brought is applied in the start-up's order.
    /// aDone, when given, is called once it is over (the window may then be shown).
    /// On a first start, without fritz_config.cfg, the settings dialog comes first and the
    /// start-up follows when it closes, with what it saved or the defaults.
    void FormCreate(std::function<void()> aDone = {});
    /// Whether the start-up begun by FormCreate is over.
    bool StartupDone() const { return !fStartup; }
    /// Reads the settings of fritz_config.cfg, each with its default when the file or the key is
    /// missing, and tells the window whether balloons also go to the desktop's notification
    /// service. A value that is out of its range keeps its default and is named in the log
    /// pane, as is a file that cannot be used (not a regular file, too large, unreadable, no
    /// section MAIN).
    void ReadSettings();
    /// Arms the watchdog tmr1 when bleib_online asks for it (at least every 30 seconds) and
    /// gives tmr2 its period; tmr2 stays off.
    void SetUpTimers();

    /// Presents one call monitor event; an error is shown in the error box. The caller
    /// information of a ring is the rating's text or, when the rating brings nothing, the
    /// phone book's name alone; it is cut at kCallerInfoMax characters. Events are
    /// presented one after the other in the order they came: the rating of a RING is asked
    /// for off this thread, and the events after it wait until it is presented.
    void CallEvent(TCallMonitor *Sender, TCallEventData aCall, const QByteArray &aMsg);
    /// Call events received and not yet presented to their end.
    int CallsPending() const { return int(fCalls.size()) + (fCallRunning ? 1 : 0); }
    /// Ends what is pending, for the end of the program: transfers are cancelled (waited for
    /// at most kFinishWaitMs), and every call received is presented and journaled, without
    /// the rating when it has not come. No rating is asked for afterwards.
    void Finish();
    /// Longest wait of Finish for the running transfers.
    static constexpr int kFinishWaitMs = 800;

    /// The router's telephony: its phone books, call list and dialling help.
    TTelephony &Telephony() const { return *fTelephony; }

    /// The name stored for aNummer in the local phone book fritz_telefon.cfg (section
    /// NUMMNERN), read anew for every lookup; empty when the file or the key is missing, or
    /// cannot be read (no regular file, too large, unreadable). Safe off the window's thread.
    QString fritz_telefon_auslesen(const QString &aNummer) const;
    /// Asks the rating service about aTelefon and builds the caller information; may show
    /// the rating picture. Nothing when the service cannot be reached or answers with an
    /// error. Raises TXmlError for an answer that is no XML, TConvertError for a score
    /// that does not start with a digit and TDecodeError for a picture that is no JPEG.
    std::optional<QString> xml_auslesen(const QString &aTelefon);

    /// Runs the incoming-call action of the settings with aNummer filled in.
    void anrufen_ausfuehren(const QString &aNummer);

    /// The body of aUrl as Windows-1252 text ("http://" is put in front when missing);
    /// empty when nothing could be read.
    QString seite_laden(const QString &aUrl) const;
    /// Shows the router's model, firmware and serial number and announces them in a
    /// balloon. Raises TError when the file cannot be fetched or is no XML.
    void fritzxml_auslesen();
    /// Shows the traffic counters, DNS servers and access type of fritz_test.txt in the
    /// current folder and appends them to verbrauch.txt. Raises TError for a file that is
    /// missing, not XML or holds a counter that is no non-negative number.
    void fritzxml1_auslesen();

    /// Shows aMessage in the error box, as for every error that ends a handler.
    void ShowError(const QString &aMessage);

    /// The settings as the start-up read them (the watchdog period raised to its minimum,
    /// an empty IP-echo page replaced by the default once the start used them).
    const shell::TFormSettings &Settings() const { return fSettings; }
    /// The router object; null until start-up made it.
    TFritzBox *Fritzbox() const { return fFritzbox.get(); }
    /// The call monitor connection; null until the start made it.
    TCallMonitor *CallMonitor() const { return fCallMonitor.get(); }
    /// The watchdog timer, the traffic refresh timer and the reconnect timer.
    const QTimer &Tmr1() const { return tmr1; }
    const QTimer &Tmr2() const { return tmr2; }
    const QTimer &ReconnectTimer() const { return fReconnectTimer; }
    /// The timer that takes a change of fritz_config.cfg over once the file has been quiet
    /// for kSettingsSettleMs; SettingsFileChanged runs when it fires.
    const QTimer &SettingsSettle() const { return fSettingsSettle; }
    /// The wait before the next reconnect attempt.
    int ReconnectDelay() const { return fReconnectDelayMs; }

private:
    class TEvents;

    // the handlers, reached through TEvents, the timers and the settings watcher, each
    // behind the guard
    /// About box: the program, its version and its licence.
    void btn1Click();
    /// Opens the settings dialog; what it saves is taken over as a change of the file by hand is.
    void OpenSettings();
    /// Takes over a changed fritz_config.cfg: the settings are read again, and a changed
    /// router address or call monitor port moves the call monitor to the new one at once (a
    /// changed address or web or SOAP port makes a new router object). Nothing happens when
    /// the file's bytes are the ones read last. A file that cannot be used (missing, not a
    /// regular file, too large, unreadable, no section MAIN) changes nothing: the log pane and
    /// one balloon say why, once per reason, and the file is taken once it is usable again. A
    /// value out of its range keeps its value, and the log pane and a balloon name it; the
    /// other values are taken. Called when the file changes on disk.
    void SettingsFileChanged();
    /// Opens the scripts menu at the mouse cursor (screen coordinates).
    void btn2Click(QPoint aCursor);
    /// Tray icon clicked once: restore the window and hide the icon.
    void CoolTrayIcon1Click();
    /// Tray icon double-clicked: restore the window.
    void CoolTrayIcon1DblClick();
    /// The window is going to the tray.
    void CoolTrayIcon1MinimizeToTray();
    /// One watchdog tick: a forced reconnect of the call monitor, made off the window's
    /// thread; the old connection serves until the new one is taken over.
    void tmr1Timer();
    /// One traffic refresh tick: starts the traffic helper and reads its file a second later.
    void tmr2Timer();
    /// The three entries of the scripts menu: each runs its script and says how it went.
    void Anruflistenabrufen1Click();
    void Konfigurationspeichern1Click();
    void Logdatei1Click();

    /// The name of the caller aNummer: from the local phone book fritz_telefon.cfg first, then
    /// from the router's phone books with the area code of the settings; empty when neither
    /// knows it. Safe on any thread.
    QString PhoneBookName(const QString &aNummer) const;
    /// Names in the log pane why the local phone book cannot be read, once until it can be
    /// read again or the reason changes; the lookups count such a book as empty.
    void TellPhoneBookProblem();
    /// What the rating service said of a caller, read and decoded, before it is shown.
    struct TRating
    {
        std::optional<QString> Text; ///< the caller information; none when the service failed
        QString Picture;             ///< the rating picture's file; empty: none to show
        QImage Image;
    };
    /// The blocking half of xml_auslesen: asks the service and reads the answer and the
    /// picture; touches no control, so it runs on any thread. Raises as xml_auslesen does.
    TRating RateCaller(const QString &aTelefon) const;
    /// The other half: shows the picture of aRating and returns its text.
    std::optional<QString> ShowRating(const TRating &aRating);
    /// Appends the call journal line to fritzcalls.txt. Raises TIOError.
    void Datenbank(const QString &aDatum, const QString &aMeine, const QString &aZiel);
    /// Shows the running time and restart count of the router's status page aWas. A page
    /// too short to hold them changes nothing; raises TConvertError when their places hold
    /// no number.
    void auswerten(const QString &aWas);
    /// The external IPv4 address from the IP-echo page, or the text of what went wrong.
    QString externe_ip_lesen();
    /// The same for the IP-echo page aUrl; touches no control, so it runs on any thread.
    QString externe_ip_lesen(const QString &aUrl) const;
    /// Fetches the box information file of the router aHost into the temporary folder. Raises TError
    /// when it cannot be fetched or written.
    void DownloadFile(const QString &aHost) const;
    /// The blocking half of fritzxml_auslesen: fetches and reads the box information; touches
    /// no control, so it runs on any thread. Raises as fritzxml_auslesen does.
    shell::TBoxInfoTexts ReadBoxInfo(const QString &aHost) const;
    /// The other half: shows aTexts and announces them in a balloon.
    void ShowBoxInfo(const shell::TBoxInfoTexts &aTexts);
    /// What the traffic file held, read and checked as XML, before it is shown.
    struct TTrafficRead
    {
        bool Present = false; ///< the file was there when it was read
        QString Xml;
        std::exception_ptr Error; ///< why it could not be read
    };
    /// The blocking half of fritzxml1_auslesen; touches no control, so it runs on any thread.
    static TTrafficRead ReadTrafficFile();
    /// The other half: shows and logs what aRead holds; raises what fritzxml1_auslesen raises.
    void ShowTraffic(const TTrafficRead &aRead);
    /// Starts the traffic helper without waiting for it: the sibling program Pegelwerk when
    /// aAllowSibling and it is present in the program folder, else PowerShell.
    void StartTrafficHelper(bool aAllowSibling);

    /// Makes the router object for the router of the settings (IP, webport, soapport) off the
    /// window's thread: it probes the router and reads its identity when it answers, and is
    /// kept when made; what it raises is shown in the error box. The last start-up step, run
    /// once the window is shown.
    void CreateFritzbox();

    /// What the start-up's requests brought, gathered until the pause is over and every
    /// request has answered.
    struct TStartup
    {
        std::function<void()> Done;
        bool Begun = false; ///< the settings are read and the requests asked for
        int Waiting = 0;
        bool PauseOver = false;
        QString StatusPage;
        QString ExternalAddress;
        TCallMonitor::TOpened Monitor;
        shell::TBoxInfoTexts BoxInfo;
        std::exception_ptr BoxInfoError;
        TTrafficRead Traffic;
    };

    void AskForStartup();
    void StartupArrived();
    void ApplyStartup();
    void EndStartup();
    void ApplyStart(const QString &aIp, const TTrafficRead &aTraffic, const QString &aStatusPage,
                    const QString &aExternalAddress, const TCallMonitor::TOpened &aMonitor);
    void BeginStartup();
    void WatchSettings();
    void MoveCallMonitor();
    void ShowStatusTip();
    void StartTelephony();
    void SetTelephonyRouter();
    void AnnounceMissedCalls(const QDateTime &aLiveSince);
    void OpenCallList();
    void CallBack(const QString &aNumber);
    QString MonitorAddress() const;
    void ShowConnection();
    void ClearConnection();
    void ConnectionLost();
    void ConnectionRestored();
    void ScheduleReconnect();
    void OpenCallMonitor(std::function<void(bool aConnected)> aThen);
    void ReconnectTick();
    /// A call event waiting for its turn, or another step of the window that must not come
    /// between the operations of an earlier event (a connection lost or made, an error).
    struct TQueuedCall
    {
        TCallEventData Call;
        QByteArray Msg;
        std::function<void()> Step; ///< when set, run in place of a call event
    };

    void Enqueue(std::function<void()> aStep);

    void NextCall();
    bool BeginCall(TCallEventData aCall, const QByteArray &aMsg);
    void RingRated(const TCallEventData &aCall, const QByteArray &aMsg, const TRating &aRating,
                   const std::exception_ptr &aError);
    void EndCall(const TCallEventData &aCall, const QByteArray &aMsg, const QString &aInfo);
    void ShowBalloon(const QString &aTitle, const QString &aText);
    void Guarded(const std::function<void()> &aStep);
    void RunScript(const QString &aScript, const QString &aSuccess);
    QString RouterUrl(const QString &aHost, const QString &aPath) const;
    /// The settings the program runs with, for a job's thread as for the window's.
    shell::TFormSettings RunningSettings() const;
    void PublishSettings();
    void TellSettingsRefused(const QString &aTitle, const QStringList &aLines);
    QString RouterHost() const;
    THttpOptions PageOptions() const;

    TMainView &fView;
    QStringList fArguments;
    TFormLimits fLimits;
    shell::TFormSettings fSettings;
    std::unique_ptr<TEvents> fEvents;
    std::unique_ptr<TCallMonitor> fCallMonitor;
    std::shared_ptr<TFritzBox> fFritzbox;
    QTimer tmr1;
    QTimer tmr2;
    QTimer fReconnectTimer;
    bool fLinkShown = false;
    int fMonitorGeneration = 0; ///< counts moves to a new address; a connect made for an older one is dropped
    int fRouterGeneration = 0;  ///< counts router objects asked for; only the newest is kept
    QFileSystemWatcher fSettingsWatcher;
    QTimer fSettingsSettle;
    QByteArray fSettingsBytes; ///< fritz_config.cfg as it was taken last
    QString fSettingsProblem;  ///< why fritz_config.cfg cannot be used, as told last; empty when it can
    mutable std::mutex fRunningMutex;
    shell::TFormSettings fRunning; ///< fSettings for the jobs, under fRunningMutex
    int fReconnectDelayMs = TFormLimits::kFirstReconnectMs;
    std::deque<TQueuedCall> fCalls;
    bool fCallRunning = false;
    std::optional<TQueuedCall> fRatingAwaited; ///< the RING whose rating is being asked for
    bool fFinishing = false;
    // the last problem with the local phone book that the log pane was told of
    QString fPhoneBookProblem;
    bool fOpening = false;       ///< a new call monitor connection is being made
    bool fJobsAbandoned = false; ///< Finish found jobs that did not end in time
    std::unique_ptr<TStartup> fStartup;
    QDateTime fLostSince; ///< when the call monitor connection was lost; null while it stands
    std::unique_ptr<platform::TSecretStore> fOwnSecrets; ///< the desktop's keyring, when the limits name none
    std::unique_ptr<TTelephony> fTelephony;
    // last, so that it goes first: its jobs read the limits and the settings above
    std::unique_ptr<TJobs> fJobs;
};
