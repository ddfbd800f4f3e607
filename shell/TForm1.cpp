/*
 * Builds the window's logic and wires its parts together. The constructor creates the job pool,
 * the context, telephony, the call presenter, the call actions, the monitor link, the router
 * panel, the settings watcher, maintenance and start-up, then joins them with callbacks: the
 * presenter asks the actions about barring and ring buttons, and a restored link announces missed
 * calls. The nested TEvents hands each view event to the part that handles it. Start-up runs
 * through FormCreate, which shows the settings first when there is no settings file. A settings
 * change updates only what it touches, Finish stops the watchers and drains the jobs, and
 * certificate changes from telephony become one trust question at a time.
 */
#include "TForm1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include "TCallActions.h"
#include "TCallListTexts.h"
#include "TCallPresenter.h"
#include "TCommandLine.h"
#include "TError.h"
#include "TJobs.h"
#include "TMainView.h"
#include "TMaintenance.h"
#include "TMonitorLink.h"
#include "TRouterPanel.h"
#include "TSecretStore.h"
#include "TSettingsWatcher.h"
#include "TStartup.h"
#include "TTelephony.h"
#include "TTr64Trust.h"
#include "TWindowContext.h"
#include "TWindowEvents.h"
#include "TWindowLayout.h"

/// The window's events, each behind the logic's error guard.
class TForm1::TEvents final : public TWindowEvents
{
public:
    explicit TEvents(TForm1 &aForm)
        : fForm(aForm)
    {
    }

    void AboutClicked() override
    {
        Guarded([this] { fForm.btn1Click(); });
    }

    void ScriptsClicked(QPoint aCursor) override
    {
        Guarded([this, aCursor] { fForm.fContext->View().PopupMenuAt(aCursor); });
    }

    void TrayClicked() override
    {
        Guarded([this] { fForm.CoolTrayIcon1Click(); });
    }

    void TrayDoubleClicked() override
    {
        Guarded([this] { fForm.fContext->View().RestoreWindow(); });
    }

    void MinimizedToTray() override
    {
        // the window shows no more and no less while it sits in the tray
    }

    void SettingsClicked() override
    {
        Guarded([this] { fForm.OpenSettings(); });
    }

    void CallListClicked() override
    {
        Guarded([this] { fForm.fActions->OpenCallList(); });
    }

    void CallBackClicked(const QString &aNumber) override
    {
        Guarded([this, &aNumber] { fForm.fActions->CallBack(aNumber); });
    }

    void BlockClicked(const QString &aNumber, const QString &aName) override
    {
        Guarded([this, &aNumber, &aName] { fForm.fActions->AskBlock(aNumber, aName); });
    }

    void UnblockClicked(const QString &aNumber) override
    {
        Guarded([this, &aNumber] { fForm.fActions->Unblock(aNumber); });
    }

    void BalloonActionChosen(const QString &aKey) override { fForm.fContext->RunBalloonOffer(aKey); }

    void PhoneBooksClicked() override
    {
        Guarded([this] { fForm.RefreshPhoneBooks(); });
    }

    void MenuChosen(TScriptsMenuItem aItem) override
    {
        Guarded([this, aItem] {
            switch (aItem) {
            case TScriptsMenuItem::Anruflistenabrufen1:
                fForm.fMaintenance->Anruflistenabrufen1Click();
                break;
            case TScriptsMenuItem::Konfigurationspeichern1:
                fForm.fMaintenance->Konfigurationspeichern1Click();
                break;
            case TScriptsMenuItem::Logdatei1:
                fForm.fMaintenance->Logdatei1Click();
                break;
            }
        });
    }

private:
    // Every handler but the balloon action passes through here, so anything a part throws ends in
    // the context's guard and does not escape into the view.
    void Guarded(const std::function<void()> &aStep) { fForm.fContext->Guarded(aStep); }

    TForm1 &fForm;
};

TForm1::TForm1(TMainView &aView, const QStringList &aArguments, const TFormLimits &aLimits, QObject *aParent)
    : QObject(aParent)
    , fEvents(std::make_unique<TEvents>(*this))
    , fLimits(aLimits)
    , fJobs(std::make_unique<TJobs>(aLimits.JobThreads))
{
    // The context is built in the body because it needs the job pool, which the initializer list
    // has created by this point.
    fContext = std::make_unique<TWindowContext>(aView, fLimits, *fJobs);
    platform::TSecretStore *secrets = aLimits.Secrets;
    // Without a secret store in the limits, the form creates its own keychain store, and
    // fOwnSecrets keeps it alive for as long as the form lives.
    if (!secrets) {
        fOwnSecrets = std::make_unique<platform::TKeychainStore>();
        secrets = fOwnSecrets.get();
    }
    // the same bounds as the window's other router requests
    TClientLimits exchange;
    exchange.ConnectTimeoutMs = fLimits.PageConnectMs;
    exchange.ExchangeTimeoutMs = fLimits.PageTotalMs;
    exchange.Cancel = fJobs->CancelFlag();
    // The QPointer lets a log line that arrives after the form is gone be dropped, rather than
    // reach a destroyed context.
    const auto log = [form = QPointer<TForm1>(this)](const QString &aLine) {
        if (form)
            form->fContext->Log(aLine);
    };
    fTelephony = std::make_unique<TTelephony>(*fJobs, *secrets, *fLimits.Clock, exchange, fLimits.Lists, log);
    fTelephony->OnCertificateChanged = [this](const shell::TCertificateChange &aChange) {
        fContext->Guarded([this, &aChange] { AskTrust(aChange); });
    };
    fCalls = std::make_unique<TCallPresenter>(*fContext, fTelephony->Books());
    fActions = std::make_unique<TCallActions>(*fContext, *fTelephony);
    // These hooks reach fActions through this, so the presenter may use them only while the form
    // lives.
    fCalls->IsBarred = [this](const QString &aNumber) { return fActions->IsBarred(aNumber); };
    fCalls->RingOffers = [this](const TRingPresented &aRing) { return fActions->RingOffers(aRing); };
    fCalls->RingDone = [this](const TRingPresented &aRing) { fActions->RingDone(aRing); };
    fLink = std::make_unique<TMonitorLink>(*fContext, *fCalls);
    // After a reconnect, missed calls since the loss are announced; StartTelephony passes an empty
    // QDateTime for the first announcement.
    fLink->OnRestored = [this](const QDateTime &aLostSince) { fActions->AnnounceMissedCalls(aLostSince); };
    fPanel = std::make_unique<TRouterPanel>(*fContext, *fTelephony);
    fSettings = std::make_unique<TSettingsWatcher>(*fContext);
    fSettings->OnChanged = [this](const shell::TFormSettings &aBefore) { SettingsChanged(aBefore); };
    TStartup::THooks hooks;
    hooks.SetUpTimers = [this] { SetUpTimers(); };
    hooks.AfterShown = [this] {
        // The router object and the telephony start sit in separate guards, so a failure in the
        // first one does not keep telephony from starting.
        fContext->Guarded([this] { fPanel->CreateFritzbox(); });
        fContext->Guarded([this] { StartTelephony(); });
    };
    // "/tray" counts only as the very first argument, as the usage text says.
    hooks.ToTray = !aArguments.isEmpty() && aArguments.first() == QStringLiteral("/tray");
    fMaintenance = std::make_unique<TMaintenance>(*fContext, *fTelephony);
    fStartup = std::make_unique<TStartup>(*fContext, *fSettings, *fPanel, *fLink, *fCalls, std::move(hooks));
    // The view gets its events last, once every part they reach exists.
    aView.SetEvents(fEvents.get());
}

TForm1::~TForm1()
{
    // The view is unhooked first, so no event reaches a form that is being torn down.
    fContext->View().SetEvents(nullptr);
    // When Finish could not end the jobs in time, the pool is released without being deleted, so
    // jobs still running are left to the end of the process instead of losing their pool under
    // them.
    if (fJobsAbandoned)
        (void)fJobs.release();
}

bool TForm1::StartupDone() const
{
    return !fStartup->Running();
}

const shell::TFormSettings &TForm1::Settings() const
{
    return fContext->Settings();
}

int TForm1::CallsPending() const
{
    return fCalls->CallsPending();
}

TFritzBox *TForm1::Fritzbox() const
{
    return fPanel->Fritzbox();
}

TCallMonitor *TForm1::CallMonitor() const
{
    return fLink->CallMonitor();
}

const QTimer &TForm1::Tmr1() const
{
    return fLink->Watchdog();
}

const QTimer &TForm1::Tmr2() const
{
    return fPanel->RefreshTimer();
}

const QTimer &TForm1::ReconnectTimer() const
{
    return fLink->ReconnectTimer();
}

const QTimer &TForm1::SettingsSettle() const
{
    return fSettings->Settle();
}

int TForm1::ReconnectDelay() const
{
    return fLink->ReconnectDelay();
}

void TForm1::ReadSettings()
{
    fSettings->Read();
}

void TForm1::SetUpTimers()
{
    // The settings are raised to the watchdog's minimum and stored first, so the link and the
    // panel read the adjusted values.
    fContext->SetSettings(shell::WithWatchdogMinimum(fContext->Settings()));
    fLink->SetWatchdog(fContext->Settings().bleib_online);
    fPanel->SetUpRefresh(fContext->Settings().traffic_minuten);
}

void TForm1::FormCreate(std::function<void()> aDone)
{
    fStartup->Prepare(std::move(aDone));
    const QString file = TSettingsWatcher::File();
    // When a settings file exists, the start-up begins at once; otherwise the settings dialog
    // comes first.
    if (QFileInfo::exists(file)) {
        fStartup->Begin();
        return;
    }
    // a first start: the router's address comes before an attempt to reach it
    bool shown = false;
    fContext->Guarded([this, &file, &shown] {
        // closed without saving, the program runs on the defaults: a router that does not
        // answer there is not set up yet rather than broken
        fContext->View().ShowSettings(file, [form = QPointer<TForm1>(this)](bool aSaved) {
            // The start-up is begun at most once, and only while it is still running and not yet
            // begun; Begin gets true when the dialog was closed without saving.
            if (form && form->fStartup->Running() && !form->fStartup->Begun())
                form->fStartup->Begin(!aSaved);
        });
        shown = true;
    });
    // This starts the run when the guard caught an error before the dialog could be shown. Begun()
    // keeps it from starting a second time when the dialog's callback has already done so.
    if (!shown && !fStartup->Begun())
        fStartup->Begin();
}

void TForm1::SettingsChanged(const shell::TFormSettings &aBefore)
{
    const shell::TFormSettings &now = fContext->Settings();
    // Each part is touched only for the settings it depends on: the timers for bleib_online and
    // traffic_minuten, the link for ip and port, and the barring list for ip, soapport and
    // benutzer. The panel and the telephony router are updated on every change.
    if (now.bleib_online != aBefore.bleib_online || now.traffic_minuten != aBefore.traffic_minuten)
        SetUpTimers();
    if (now.ip != aBefore.ip || now.port != aBefore.port)
        fLink->MoveToSettings();
    fPanel->FollowSettings(aBefore.ip);
    SetTelephonyRouter();
    if (now.ip != aBefore.ip || now.soapport != aBefore.soapport || now.benutzer != aBefore.benutzer)
        fActions->ReadBarringList();
}

void TForm1::OpenSettings()
{
    fContext->View().ShowSettings(TSettingsWatcher::File(), [form = QPointer<TForm1>(this)](bool aSaved) {
        // the folder's watcher tells as well; this takes the saved file over without its delay
        if (form && aSaved) {
            form->fContext->Guarded([&form] { form->fSettings->TakeChange(); });
            // a password entered just now lives in the keyring, not in the file: the router's
            // books are read with it at once (once started; the start-up reads them anyway)
            if (!form->fStartup->Running())
                form->fContext->Guarded([&form] { form->fTelephony->RefreshPhoneBooks(); });
        }
    });
}

void TForm1::Finish()
{
    // Settings and telephony are stopped before the presenter drains the jobs, so neither starts
    // new work during the drain.
    fSettings->Stop();
    fTelephony->Stop();
    fCalls->Finish([this] {
        // a name lookup cannot be cancelled: a job still in one is left to the end of the process
        fJobsAbandoned = !fJobs->Cancel(kFinishWaitMs);
        // ratings that came are shown; the events behind them follow, without asking again
        fJobs->ApplyFinished();
    });
}

void TForm1::fritzxml_auslesen()
{
    // The panel reads the router's XML from the host the monitor link uses.
    fPanel->fritzxml_auslesen(fLink->Host());
}

void TForm1::StartTelephony()
{
    // The router is set before telephony starts, so its first requests go to the address in the
    // settings.
    SetTelephonyRouter();
    fTelephony->Start(fLimits.PhoneBookRefreshMs);
    fActions->AnnounceMissedCalls(QDateTime());
    fActions->ReadBarringList();
}

void TForm1::SetTelephonyRouter()
{
    const shell::TFormSettings &settings = fContext->Settings();
    fTelephony->SetRouter(settings.ip, settings.soapport, settings.benutzer);
}

void TForm1::RefreshPhoneBooks()
{
    fTelephony->RefreshPhoneBooks([form = QPointer<TForm1>(this)](const QString &aResult) {
        if (form)
            form->fContext->Balloon(tr("Telefonbücher"), aResult);
    });
}

namespace {

// the router where a certificate was seen, as the question and the log name it
QString CertificatePeer(const shell::TCertificateChange &aChange)
{
    // Example: a change seen on port 49443 gives the host's trust key, a colon and 49443.
    return router::TrustKey(aChange.Host) + u':' + QString::number(aChange.Port);
}

QString RefusedKey(const shell::TCertificateChange &aChange)
{
    // The key pairs the host with the shown fingerprint, so refusing one certificate does not
    // silence a question about a different new one from the same router.
    return router::TrustKey(aChange.Host) + u' ' + aChange.Shown;
}

} // namespace

void TForm1::AskTrust(const shell::TCertificateChange &aChange)
{
    // several jobs meet the same certificate: one question at a time, none for a certificate
    // the user would not trust, and none for one the file trusts by now (a job that met it
    // before a yes stored it)
    if (fAskingTrust || fRefusedCertificates.contains(RefusedKey(aChange)))
        return;
    shell::TCertificateChange change = aChange;
    try {
        // The fingerprints are read fresh from the trust file, so a yes stored after the job met
        // the certificate is taken into account.
        change.Trusted = TTr64Trust(TTelephony::TrustFile()).Fingerprints(aChange.Host);
    } catch (const TError &) {
        // a damaged file takes no certificate either; the job's failure says why
        return;
    }
    // There is no question when the file trusts nothing for this host yet, or when it already
    // trusts the shown fingerprint.
    if (change.Trusted.isEmpty() || change.Trusted.contains(change.Shown))
        return;
    TTrustQuestion question;
    question.Router = CertificatePeer(change);
    question.Trusted = change.Trusted;
    question.Shown = change.Shown;
    question.Title = tr("Neues Zertifikat des Routers");
    question.Text =
        tr("Der Router %1 zeigt ein anderes Zertifikat als das, dem Tonwacht bisher vertraut.\r\n\r\n"
           "Bisheriger Fingerabdruck (SHA-256):\r\n%2\r\n\r\n"
           "Neuer Fingerabdruck (SHA-256):\r\n%3\r\n\r\n"
           "Wurde der Router neu eingerichtet oder sein Zertifikat erneuert, können Sie dem neuen Zertifikat "
           "vertrauen. Sonst könnte sich ein anderes Gerät als Ihr Router ausgeben: Dann vertrauen Sie ihm "
           "nicht.\r\n\r\n"
           "Dem neuen Zertifikat vertrauen?")
            .arg(question.Router, change.Trusted.join(QStringLiteral("\r\n")), change.Shown);
    // The flag is set before asking and cleared in the answer, so changes reported while the
    // dialog is open are dropped, not queued.
    fAskingTrust = true;
    fContext->View().AskTrust(question, [form = QPointer<TForm1>(this), change](bool aTrust) {
        if (!form)
            return;
        form->fAskingTrust = false;
        form->fContext->Guarded([&form, &change, aTrust] { form->TrustAnswered(change, aTrust); });
    });
}

void TForm1::TrustAnswered(const shell::TCertificateChange &aChange, bool aTrust)
{
    if (!aTrust) {
        // Refusals are kept only in memory, so they last until the next start, as the log line
        // says.
        fRefusedCertificates.insert(RefusedKey(aChange));
        fContext->Log(tr("Dem neuen Zertifikat des Routers %1 wird nicht vertraut; Tonwacht fragt bis zum nächsten "
                         "Start nicht wieder danach.")
                          .arg(CertificatePeer(aChange)));
        return;
    }
    TTelephony::Trust(aChange);
    fContext->Log(tr("Dem neuen Zertifikat des Routers %1 wird vertraut (SHA-256 %2).")
                      .arg(CertificatePeer(aChange), aChange.Shown));
    // what the changed certificate held up comes now
    fTelephony->RefreshPhoneBooks();
}

void TForm1::btn1Click()
{
    // the version of the build as --version shows it, named once
    fContext->View().ShowAbout(
        QString::fromUtf8(shell::kApplicationTitle),
        tr("Tonwacht %1 Kabel/DSL\r\n\r\nFreie Software unter der MIT-Lizenz.").arg(shell::VersionNumber()));
}

void TForm1::CoolTrayIcon1Click()
{
    fContext->View().RestoreWindow();
    // After restoring the window, each click flips whether the tray icon is shown.
    fContext->View().SetTrayVisible(!fContext->View().TrayVisible());
}
