#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include "TCallMonitor.h"
#include "THttpGet.h"

class TFritzBox;
class TMainView;

/// The main window's logic: start-up, connection watchdog, tray handlers and the
/// presentation of call events. It reaches its controls only through a TMainView.
class TForm1 : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    /// First wait before reconnecting a lost call monitor connection; it doubles up to the
    /// maximum after every failed attempt.
    static constexpr int kFirstReconnectDelayMs = 5000;
    static constexpr int kMaxReconnectDelayMs = 60000;
    /// Shortest watchdog period in seconds.
    static constexpr int kMinWatchdogSeconds = 30;
    /// Period of the traffic refresh timer.
    static constexpr int kTrafficPeriodMs = 300000;
    static constexpr int kBalloonTitleMax = 63;
    static constexpr int kBalloonTextMax = 255;
    static constexpr int kBalloonSeconds = 10;

    /// aArguments are the program's arguments without the program name.
    TForm1(TMainView &aView, const QStringList &aArguments, QObject *aParent = nullptr);
    ~TForm1() override;

    /// The whole start-up, run before the window is first shown.
    void FormCreate();
    /// Reads the settings of fritz_config.cfg: ip, port, bleib_online, the start-up pause
    /// and ip_extern, each with its default.
    void ReadSettings();
    /// Arms the watchdog tmr1 when bleib_online asks for it (at least every 30 seconds) and
    /// gives tmr2 its period; tmr2 stays off.
    void SetUpTimers();
    /// The start sequence: status displays, then the call monitor connection.
    void Start(const QString &aIp);

    /// About box.
    void btn1Click();
    /// Opens the scripts menu at the mouse cursor (screen coordinates).
    void btn2Click(QPoint aCursor);
    /// Tray icon clicked once: restore the window and hide the icon.
    void CoolTrayIcon1Click();
    /// Tray icon double-clicked: restore the window.
    void CoolTrayIcon1DblClick();
    /// The window is going to the tray.
    void CoolTrayIcon1MinimizeToTray();
    /// One watchdog tick: a forced reconnect of the call monitor.
    void tmr1Timer();
    /// One traffic refresh tick.
    void tmr2Timer();
    /// Presents one call monitor event.
    void CallEvent(TCallMonitor *Sender, TCallEventData aCall, const QByteArray &aMsg);

    /// The name stored for aNummer in the local phone book fritz_telefon.cfg (section
    /// NUMMNERN), read anew for every lookup; empty when the file or the key is missing.
    QString fritz_telefon_auslesen(const QString &aNummer);
    /// Asks the rating service about aTelefon and builds the caller information; may show
    /// the rating picture. Nothing when the service cannot be reached or answers with an
    /// error. Raises TXmlError for an answer that is no XML, TConvertError for a score
    /// that does not start with a digit and TDecodeError for a picture that is no JPEG.
    std::optional<QString> xml_auslesen(const QString &aTelefon);
    /// Runs the incoming-call action of the settings with aNummer filled in.
    void anrufen_ausfuehren(const QString &aNummer);
    /// Appends the call journal line to fritzcalls.txt. Raises TIOError.
    void Datenbank(const QString &aDatum, const QString &aMeine, const QString &aZiel);

    /// Bounds of the rating request (tests shorten them).
    void SetRatingTimeouts(int aConnectMs, int aTotalMs);

    /// The body of aUrl as Windows-1252 text ("http://" is put in front when missing);
    /// empty when nothing could be read.
    QString seite_laden(const QString &aUrl);
    /// Shows the running time and restart count of the router's status page aWas. A page
    /// too short to hold them changes nothing; raises TConvertError when their places hold
    /// no number.
    void auswerten(const QString &aWas);
    /// The external IPv4 address from the IP-echo page, or the text of what went wrong.
    QString externe_ip_lesen();
    /// Fetches the router's box information file into the temporary folder. Raises TError
    /// when it cannot be fetched or written.
    void DownloadFile();
    /// Shows the router's model, firmware and serial number and announces them in a
    /// balloon. Raises TError when the file cannot be fetched or is no XML.
    void fritzxml_auslesen();
    /// Shows the traffic counters, DNS servers and access type of fritz_test.txt in the
    /// current folder and appends them to verbrauch.txt. Raises TError for a file that is
    /// missing, not XML or holds a counter that is no non-negative number.
    void fritzxml1_auslesen();
    /// Starts the traffic helper without waiting for it: the sibling program Pegelwerk when
    /// aAllowSibling and it is present in the program folder, else PowerShell.
    void StartTrafficHelper(bool aAllowSibling);
    /// The three entries of the scripts menu.
    void Anruflistenabrufen1Click();
    void Konfigurationspeichern1Click();
    void Logdatei1Click();

    /// Bounds of the router and IP-echo page requests (tests shorten them).
    void SetPageTimeouts(int aConnectMs, int aTotalMs);

    /// Shows aMessage in the error box, as for every error that ends a handler.
    void ShowError(const QString &aMessage);

    /// A pause of aMilliseconds during which timers and socket events keep being handled.
    static void Warte(int aMilliseconds);

    /// Shortens the reconnect waits and the connect bound (tests).
    void SetReconnectDelays(int aFirstMs, int aMaxMs);
    void SetConnectTimeout(int aMilliseconds) { fConnectTimeoutMs = aMilliseconds; }
    /// Length of one second of the start-up pause (tests shorten it).
    void SetSecondLength(int aMilliseconds) { fSecondMs = aMilliseconds; }
    /// The start-up pause in milliseconds of real seconds, as FormCreate asked for it.
    int StartPauseMs() const { return fStartPauseMs; }

    /// Makes the router object for the router of the settings (IP, webport, soapport): it
    /// probes the router and reads its identity when it answers. The last start-up step,
    /// run once the window is shown. Raises what the router object raises.
    void CreateFritzbox();
    /// The router object; null until start-up made it.
    TFritzBox *Fritzbox() const { return fFritzbox.get(); }

    TCallMonitor *CallMonitor() const { return fCallMonitor.get(); }
    QTimer &Tmr1() { return tmr1; }
    QTimer &Tmr2() { return tmr2; }
    QTimer &ReconnectTimer() { return fReconnectTimer; }
    int ReconnectDelay() const { return fReconnectDelayMs; }

    // settings as read by FormCreate
    QString ip;
    int port = 0;
    int bleib_online = 0;
    QString ip_extern;

private:
    void ShowConnection();
    void ConnectionLost();
    void ScheduleReconnect();
    void ReconnectTick();
    void HandleCallEvent(TCallEventData aCall, const QByteArray &aMsg);
    void ShowBalloon(const QString &aTitle, const QString &aText);
    void Guarded(const std::function<void()> &aStep);
    void RunScript(const QString &aScript, const QString &aSuccess);
    QString RouterUrl(const QString &aHost, const QString &aPath) const;
    QString RouterHost() const;
    THttpOptions PageOptions() const;

    TMainView &fView;
    QStringList fArguments;
    std::unique_ptr<TCallMonitor> fCallMonitor;
    std::unique_ptr<TFritzBox> fFritzbox;
    QTimer tmr1;
    QTimer tmr2;
    QTimer fReconnectTimer;
    bool fLinkShown = false;
    int fReconnectDelayMs = kFirstReconnectDelayMs;
    int fFirstReconnectDelayMs = kFirstReconnectDelayMs;
    int fMaxReconnectDelayMs = kMaxReconnectDelayMs;
    int fConnectTimeoutMs = TCallMonitor::kConnectTimeoutMs;
    int fSecondMs = 1000;
    int fRatingConnectMs = 5000;
    int fRatingTotalMs = 10000;
    int fPageConnectMs = 5000;
    int fPageTotalMs = 10000;
    int fStartPauseMs = 0;
};
