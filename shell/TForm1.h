#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include "TCallMonitor.h"
#include "TFormLimits.h"
#include "TFormSettings.h"

class TCallActions;
class TCallPresenter;
class TFritzBox;
class TJobs;
class TMaintenance;
class TMainView;
class TMonitorLink;
class TRouterPanel;
class TSettingsWatcher;
class TStartup;
class TTelephony;
class TWindowContext;
namespace shell {
struct TCertificateChange;
}
namespace platform {
class TSecretStore;
}

/// The main window's logic. It wires the rooms that do the window's jobs (the call
/// presentation, the call monitor link, the router panel, the settings watcher, the start-up,
/// the telephony, the maintenance menu) and keeps the handlers of the window's events, each behind the error guard.
/// It reaches its controls only through a TMainView and hears from the window through the
/// TWindowEvents it sets on it.
class TForm1 : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    /// Longest wait of Finish for the running transfers.
    static constexpr int kFinishWaitMs = 800;

    /// aArguments are the program's arguments without the program name; aLimits the waits,
    /// bounds and clock. Sets itself as aView's events until it is destroyed.
    TForm1(TMainView &aView, const QStringList &aArguments, const TFormLimits &aLimits = TFormLimits(),
           QObject *aParent = nullptr);
    ~TForm1() override;

    /// The whole start-up, run before the window is first shown (see TStartup). aDone, when
    /// given, is called once it is over (the window may then be shown). On a first start,
    /// without fritz_config.cfg, the settings dialog comes first and the start-up follows
    /// when it closes, with what it saved or the defaults.
    void FormCreate(std::function<void()> aDone = {});
    /// Whether the start-up begun by FormCreate is over.
    bool StartupDone() const;
    /// Reads the settings of fritz_config.cfg (see TSettingsWatcher::Read).
    void ReadSettings();
    /// Arms the watchdog when bleib_online asks for it (at least every 30 seconds) and the
    /// traffic refresh every traffic_minuten minutes (off at 0).
    void SetUpTimers();
    /// Ends what is pending, for the end of the program: transfers are cancelled (waited for
    /// at most kFinishWaitMs), and every call received is presented and journaled, without
    /// the rating when it has not come. No rating is asked for afterwards.
    void Finish();
    /// Shows the router's box information of the router the call monitor is connected to.
    void fritzxml_auslesen();

    /// What the rooms share, and the rooms.
    TWindowContext &Context() const { return *fContext; }
    TCallPresenter &Calls() const { return *fCalls; }
    TMonitorLink &Link() const { return *fLink; }
    TRouterPanel &Panel() const { return *fPanel; }
    TMaintenance &Maintenance() const { return *fMaintenance; }
    TTelephony &Telephony() const { return *fTelephony; }
    TCallActions &Actions() const { return *fActions; }

    /// The settings the program runs with (the watchdog period raised to its minimum, an
    /// empty IP-echo page replaced by the default).
    const shell::TFormSettings &Settings() const;
    /// Call events received and not yet presented to their end.
    int CallsPending() const;
    /// The router object; null until start-up made it.
    TFritzBox *Fritzbox() const;
    /// The call monitor connection; null until the start made it.
    TCallMonitor *CallMonitor() const;
    /// The watchdog timer, the traffic refresh timer and the reconnect timer.
    const QTimer &Tmr1() const;
    const QTimer &Tmr2() const;
    const QTimer &ReconnectTimer() const;
    /// The timer that takes a change of fritz_config.cfg over once the file has been quiet.
    const QTimer &SettingsSettle() const;
    /// The wait before the next reconnect attempt.
    int ReconnectDelay() const;

private:
    class TEvents;

    /// About box: the program, its version and its licence.
    void btn1Click();
    /// Opens the settings dialog; what it saves is taken over as a change of the file by hand is.
    void OpenSettings();
    /// What a changed settings file moves: the watchdog, the call monitor's address, the
    /// router object and the telephony's router.
    void SettingsChanged(const shell::TFormSettings &aBefore);
    /// Tray icon clicked once: restore the window and hide the icon.
    void CoolTrayIcon1Click();
    void StartTelephony();
    void SetTelephonyRouter();
    /// Reads the router's phone books at the user's request and tells the result in a
    /// notification: asked for from the tray, the window may be hidden.
    void RefreshPhoneBooks();
    /// Asks whether to trust the router's changed certificate aChange; a yes stores it and
    /// reads the phone books with it. One question at a time, and a certificate the user
    /// refused is not asked about again while the program runs.
    void AskTrust(const shell::TCertificateChange &aChange);
    void TrustAnswered(const shell::TCertificateChange &aChange, bool aTrust);

    std::unique_ptr<TEvents> fEvents;
    TFormLimits fLimits;
    bool fJobsAbandoned = false;                         ///< Finish found jobs that did not end in time
    bool fAskingTrust = false;                           ///< a certificate question is open
    QSet<QString> fRefusedCertificates;                  ///< "host fingerprint" the user would not trust
    std::unique_ptr<platform::TSecretStore> fOwnSecrets; ///< the desktop's keyring, when the limits name none
    // the rooms, made in the constructor once the jobs pool stands
    std::unique_ptr<TWindowContext> fContext;
    std::unique_ptr<TTelephony> fTelephony;
    std::unique_ptr<TCallPresenter> fCalls;
    std::unique_ptr<TCallActions> fActions;
    std::unique_ptr<TMonitorLink> fLink;
    std::unique_ptr<TRouterPanel> fPanel;
    std::unique_ptr<TSettingsWatcher> fSettings;
    std::unique_ptr<TStartup> fStartup;
    std::unique_ptr<TMaintenance> fMaintenance;
    // last, so that it goes first: its jobs use the rooms and the limits above
    std::unique_ptr<TJobs> fJobs;
};
