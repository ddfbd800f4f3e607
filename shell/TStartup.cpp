#include "TStartup.h"

#include <climits>
#include <utility>

#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "TCallPresenter.h"
#include "TCodePage.h"
#include "TError.h"
#include "TJobs.h"
#include "TMainView.h"
#include "TMonitorLink.h"
#include "TSettingsWatcher.h"
#include "TShellLog.h"
#include "TWindowContext.h"
#include "TWindowLayout.h"

namespace {

// the one box after a first start whose settings dialog closed without saving, when the
// router did not answer: what to do, in plain words; the details are in the log pane
QString NotSetUpText()
{
    return QCoreApplication::translate(
        "TStartup",
        "Tonwacht hat die FRITZ!Box nicht erreicht. Die Verbindung zu ihr ist noch nicht eingerichtet.\r\n"
        "\r\n"
        "Öffnen Sie „Einstellungen…“ (im Fenster oder im Menü des Tray-Symbols) und tragen Sie die "
        "Adresse Ihrer FRITZ!Box ein. Danach verbindet sich Tonwacht von selbst.\r\n"
        "\r\n"
        "Einzelheiten stehen in den Meldungen im Fenster.");
}

// the message of an error that was kept for later
QString ErrorText(const std::exception_ptr &aError)
{
    try {
        std::rethrow_exception(aError);
    } catch (const TError &error) {
        return error.Message();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
}

} // namespace

TStartup::TStartup(TWindowContext &aContext, TSettingsWatcher &aSettings, TRouterPanel &aPanel, TMonitorLink &aLink,
                   TCallPresenter &aCalls, THooks aHooks, QObject *aParent)
    : QObject(aParent)
    , fContext(aContext)
    , fSettings(aSettings)
    , fPanel(aPanel)
    , fLink(aLink)
    , fCalls(aCalls)
    , fHooks(std::move(aHooks))
{
}

TStartup::~TStartup()
{
    // a socket that came and was not taken must not stay open
    if (fGathered.Monitor.Result.Socket >= 0)
        ::close(fGathered.Monitor.Result.Socket);
}

void TStartup::Prepare(std::function<void()> aDone)
{
    fState = TState::Prepared;
    fDone = std::move(aDone);
    fGathered = TGathered();
    fSettings.SetHeld(true);
    fPanel.HoldTraffic(true);
}

void TStartup::Begin(bool aNotSetUp)
{
    qCDebug(LogShell) << "start-up begins" << (aNotSetUp ? "without settings" : "");
    fState = TState::Begun;
    fNotSetUp = aNotSetUp;
    bool asked = false;
    bool helper = false;
    fContext.Guarded([this, &asked, &helper] {
        fSettings.Read();
        fSettings.Watch();
        helper = fPanel.StartTrafficHelper(TRouterPanel::THelperChoice::AtStart);
        Ask();
        asked = true;
    });
    // an error that escapes a step skips the remaining ones; the window still opens
    if (!asked) {
        End();
        return;
    }
    // the pause gives the traffic helper its time; the event loop runs on meanwhile
    const int pauseMs =
        int(qMin<qint64>(qint64(fContext.Settings().StartPauseMs) * fContext.Limits().SecondMs / 1000, INT_MAX));
    QTimer::singleShot(qMax(pauseMs, 0), this, [this, helper] {
        fGathered.PauseOver = true;
        // a helper that was started brings its file when it ends; without one, a file that
        // lies there is read now, off this thread as well
        if (helper) {
            Arrived();
            return;
        }
        ++fGathered.Waiting;
        fContext.Jobs().Run([startup = QPointer<TStartup>(this)]() -> TJobs::TApply {
            const TRouterPanel::TTrafficRead traffic = TRouterPanel::ReadTrafficFile();
            return [startup, traffic] {
                if (!startup || startup->fState != TState::Begun)
                    return;
                startup->fGathered.Traffic = traffic;
                --startup->fGathered.Waiting;
                startup->Arrived();
            };
        });
        Arrived();
    });
}

void TStartup::Ask()
{
    fContext.SetSettings(shell::RunnableSettings(fContext.Settings()));
    const shell::TFormSettings &settings = fContext.Settings();
    const QString ip = settings.ip;
    const QString externalUrl = settings.ip_extern;
    const int port = settings.port;
    const int connectMs = fContext.Limits().ConnectMs;
    const std::atomic<bool> *cancel = fContext.Jobs().CancelFlag();
    const TRouterPanel *panel = &fPanel;
    // each result is kept until all have come; then they are shown in the start-up's order
    const auto ask = [this](std::function<std::function<void(TGathered &)>()> aJob) {
        ++fGathered.Waiting;
        fContext.Jobs().Run([startup = QPointer<TStartup>(this), job = std::move(aJob)]() -> TJobs::TApply {
            std::function<void(TGathered &)> keep = job();
            return [startup, keep] {
                if (!startup || startup->fState != TState::Begun)
                    return;
                keep(startup->fGathered);
                --startup->fGathered.Waiting;
                startup->Arrived();
            };
        });
    };
    ask([panel, ip] {
        const QString page = panel->StatusPage(ip);
        return [page](TGathered &aGathered) { aGathered.StatusPage = page; };
    });
    ask([panel, externalUrl] {
        const QString address = panel->externe_ip_lesen(externalUrl);
        return [address](TGathered &aGathered) { aGathered.ExternalAddress = address; };
    });
    ask([ip, port, connectMs, cancel] {
        const TCallMonitor::TOpened opened = TCallMonitor::Open(platform::StringToAnsi(ip), port, connectMs, cancel);
        return [opened](TGathered &aGathered) { aGathered.Monitor = opened; };
    });
    ask([panel, ip] {
        shell::TBoxInfoTexts texts;
        std::exception_ptr error;
        try {
            texts = panel->ReadBoxInfo(ip);
        } catch (...) {
            error = std::current_exception();
        }
        return [texts, error](TGathered &aGathered) {
            aGathered.BoxInfo = texts;
            aGathered.BoxInfoError = error;
        };
    });
}

void TStartup::Arrived()
{
    if (fState == TState::Begun && fGathered.PauseOver && fGathered.Waiting == 0)
        Apply();
}

void TStartup::Apply()
{
    TGathered &gathered = fGathered;
    fContext.Guarded([this, &gathered] {
        if (fHooks.SetUpTimers)
            fHooks.SetUpTimers();

        TMainView &view = fContext.View();
        for (const QLatin1String name : {ctl::lblRemoteIPValue, ctl::lblRemotePortValue, ctl::lblRemoteHostValue,
                                         ctl::lblSocketIPValue, ctl::lblSocketPortValue, ctl::lblLocalIPValue})
            view.SetLabelText(name, QString());
        for (const QLatin1String name : {ctl::mmoCalls, ctl::mmoLog, ctl::anruferInfo})
            view.ClearMemo(name);

        // a display step that fails shows its error and the start goes on: the call monitor
        // below is what the program is for
        if (gathered.Traffic.Present)
            fContext.Guarded([this, &gathered] { fPanel.ShowTraffic(gathered.Traffic); });
        fContext.Guarded([this, &gathered] { fPanel.auswerten(gathered.StatusPage); });
        fPanel.ShowExternalAddress(gathered.ExternalAddress);
        const bool connected = fLink.Start(std::exchange(gathered.Monitor, {}), !fNotSetUp);

        if (fHooks.ToTray) {
            view.SetWindowState(TWindowState::Minimized);
            view.SetTaskbarVisible(true);
            view.SetTrayVisible(true);
        }

        if (fNotSetUp) {
            // a router that is not set up yet is no error: the details go to the log pane, and
            // one box in plain words says what to do
            if (gathered.BoxInfoError)
                fContext.Log(ErrorText(gathered.BoxInfoError));
            if (!connected)
                view.ShowBox(TBoxKind::Warning, QString::fromUtf8(shell::kApplicationTitle), NotSetUpText());
        } else if (gathered.BoxInfoError) {
            // its error box, and the start goes on: the phone book notice and the router
            // object come all the same
            fContext.Guarded([&gathered] { std::rethrow_exception(gathered.BoxInfoError); });
        }
        if (!gathered.BoxInfoError)
            fPanel.ShowBoxInfo(gathered.BoxInfo);

        fCalls.TellPhoneBookProblem();

        // the router object probes the router and reads its identity in several requests; it
        // is made after the window shows, so that a slow router never holds up its appearance
        if (fHooks.AfterShown)
            QTimer::singleShot(0, this, fHooks.AfterShown);
    });
    End();
}

void TStartup::End()
{
    const std::function<void()> done = std::exchange(fDone, {});
    // a socket that came and was not taken must not stay open
    if (fGathered.Monitor.Result.Socket >= 0)
        ::close(fGathered.Monitor.Result.Socket);
    fGathered = TGathered();
    fState = TState::Over;
    fNotSetUp = false;
    fSettings.SetHeld(false);
    fPanel.HoldTraffic(false);
    qCDebug(LogShell) << "start-up over, the window shows";
    if (done)
        done();
}
