#include "TForm1.h"

#include <climits>
#include <utility>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include "TCallerInfo.h"
#include "TCodePage.h"
#include "TCommandLine.h"
#include "TError.h"
#include "TFormats.h"
#include "TFritzBox.h"
#include "THttpGet.h"
#include "TIniFile.h"
#include "TIntConvert.h"
#include "TJobs.h"
#include "TJpeg.h"
#include "TMainView.h"
#include "TProgramFolder.h"
#include "TRatingFields.h"
#include "TRegularFile.h"
#include "TSecretStore.h"
#include "TSettings.h"
#include "TShellLog.h"
#include "TShellOpen.h"
#include "TStatusTexts.h"
#include "TTelephony.h"
#include "TTempFolder.h"
#include "TTextFile.h"
#include "TTextFormat.h"
#include "TUrlEncode.h"
#include "TWindowEvents.h"
#include "TWindowLayout.h"
#include "TXmlReader.h"

namespace {

// router pages and traffic files are small; anything far larger is not one of them
constexpr qint64 kMaxPageBytes = qint64(4) * 1024 * 1024;

const QString kCrLf = QStringLiteral("\r\n");

const QString kConnectionFailureText = QStringLiteral("Die Verbindung konnte nicht hergestellt werden.\r\n"
                                                      "Bitte prüfen Sie, ob die FRITZ!Box\r\n"
                                                      "richtig mit dem Computer verbunden ist\r\n"
                                                      "und ob der Port 1012 auf der FRITZ!Box\r\n"
                                                      "freigeschaltet ist.\r\n"
                                                      "\r\n"
                                                      "Der Port wird freigeschaltet, indem Sie\r\n"
                                                      "an einem Telefon, das an der FRITZ!Box\r\n"
                                                      "angeschlossen ist, #96*5* wählen.");

// the about box's first line, with the version of the build as --version shows it
QString AboutText()
{
    return QStringLiteral("Tonwacht ") + shell::VersionNumber()
        + QStringLiteral(" Kabel/DSL - Alle Rechte bei den Tonwacht-Entwicklern.");
}

// the settings file's name in the program folder
const QString kSettingsFile = QStringLiteral("fritz_config.cfg");
// the local phone book's name in the program folder
const QString kPhoneBookFile = QStringLiteral("fritz_telefon.cfg");

// the settings file as it is now: its bytes and what they hold, or why it cannot be used
struct TSettingsFile
{
    QByteArray Bytes;
    std::optional<TIniFile> Ini; ///< empty when the file cannot be used
    QString Problem;             ///< why it cannot be used (German, names the file)
    bool Missing = false;        ///< there is no file
};

// never waits: a FIFO or device in the file's place is refused, not opened for reading
TSettingsFile ReadSettingsFile(const QString &aPath)
{
    TSettingsFile result;
    const platform::TFileRead read = platform::ReadRegularFile(aPath, TIniFile::kMaxFileBytes);
    if (!read.Ok()) {
        result.Missing = read.Problem == platform::TFileProblem::Missing;
        result.Problem = read.Message;
        return result;
    }
    // a file changed between the two reads is read once more: the watcher tells of the change
    const TIniFile ini(aPath);
    if (ini.Problem() != platform::TFileProblem::None) {
        result.Missing = ini.Problem() == platform::TFileProblem::Missing;
        result.Problem = ini.ProblemMessage();
        return result;
    }
    // a file of other bytes, or one cut short while an editor writes it, is no settings file
    if (!ini.HasSection(TSettings::kSection)) {
        result.Problem = QStringLiteral("Die Datei ") + aPath + QStringLiteral(" hat keinen Abschnitt [")
            + TSettings::kSection + u']';
        return result;
    }
    result.Bytes = read.Bytes;
    result.Ini = ini;
    return result;
}

// cuts aText to aMax characters without leaving half of a surrogate pair
QString Cut(const QString &aText, int aMax)
{
    if (aText.size() <= aMax)
        return aText;
    QString cut = aText.left(aMax);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// the whole of a router file or traffic file, which are small
QByteArray ReadSmallFile(const QString &aPath)
{
    return platform::ReadRegularFileOrRaise(aPath, kMaxPageBytes);
}

} // namespace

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
        fForm.Guarded([this] { fForm.btn1Click(); });
    }

    void ScriptsClicked(QPoint aCursor) override
    {
        fForm.Guarded([this, aCursor] { fForm.btn2Click(aCursor); });
    }

    void TrayClicked() override
    {
        fForm.Guarded([this] { fForm.CoolTrayIcon1Click(); });
    }

    void TrayDoubleClicked() override
    {
        fForm.Guarded([this] { fForm.CoolTrayIcon1DblClick(); });
    }

    void MinimizedToTray() override
    {
        fForm.Guarded([this] { fForm.CoolTrayIcon1MinimizeToTray(); });
    }

    void SettingsClicked() override
    {
        fForm.Guarded([this] { fForm.OpenSettings(); });
    }

    void CallListClicked() override
    {
        fForm.Guarded([this] { fForm.OpenCallList(); });
    }

    void CallBackClicked(const QString &aNumber) override
    {
        fForm.Guarded([this, &aNumber] { fForm.CallBack(aNumber); });
    }

    void PhoneBooksClicked() override
    {
        fForm.Guarded([this] { fForm.fTelephony->RefreshPhoneBooks(); });
    }

    void MenuChosen(TScriptsMenuItem aItem) override
    {
        fForm.Guarded([this, aItem] {
            switch (aItem) {
            case TScriptsMenuItem::Anruflistenabrufen1:
                fForm.Anruflistenabrufen1Click();
                break;
            case TScriptsMenuItem::Konfigurationspeichern1:
                fForm.Konfigurationspeichern1Click();
                break;
            case TScriptsMenuItem::Logdatei1:
                fForm.Logdatei1Click();
                break;
            }
        });
    }

private:
    TForm1 &fForm;
};

TForm1::TForm1(TMainView &aView, const QStringList &aArguments, const TFormLimits &aLimits, QObject *aParent)
    : QObject(aParent)
    , fView(aView)
    , fArguments(aArguments)
    , fLimits(aLimits)
    , fEvents(std::make_unique<TEvents>(*this))
    , fReconnectDelayMs(aLimits.FirstReconnectMs)
    , fJobs(std::make_unique<TJobs>(aLimits.JobThreads))
{
    fSettings = shell::DefaultFormSettings();
    PublishSettings();
    tmr1.setInterval(0);
    tmr2.setInterval(0);
    connect(&tmr1, &QTimer::timeout, this, [this] { Guarded([this] { tmr1Timer(); }); });
    connect(&tmr2, &QTimer::timeout, this, [this] { Guarded([this] { tmr2Timer(); }); });
    fReconnectTimer.setSingleShot(true);
    connect(&fReconnectTimer, &QTimer::timeout, this, [this] { Guarded([this] { ReconnectTick(); }); });
    fSettingsSettle.setSingleShot(true);
    fSettingsSettle.setInterval(kSettingsSettleMs);
    connect(&fSettingsSettle, &QTimer::timeout, this, [this] { Guarded([this] { SettingsFileChanged(); }); });
    // an editor may write the file in place or replace it: the folder tells of the second
    connect(&fSettingsWatcher, &QFileSystemWatcher::fileChanged, this, [this] { fSettingsSettle.start(); });
    connect(&fSettingsWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { fSettingsSettle.start(); });
    platform::TSecretStore *secrets = aLimits.Secrets;
    if (!secrets) {
        fOwnSecrets = std::make_unique<platform::TKeychainStore>();
        secrets = fOwnSecrets.get();
    }
    // the same bounds as the window's other router requests
    TClientLimits exchange;
    exchange.ConnectTimeoutMs = fLimits.PageConnectMs;
    exchange.ExchangeTimeoutMs = fLimits.PageTotalMs;
    exchange.Cancel = fJobs->CancelFlag();
    const auto log = [form = QPointer<TForm1>(this)](const QString &aLine) {
        if (form)
            form->fView.AppendMemo(ctl::mmoLog, aLine);
    };
    fTelephony = std::make_unique<TTelephony>(*fJobs, *secrets, *fLimits.Clock, exchange, fLimits.Lists, log);
    fView.SetEvents(fEvents.get());
}

TForm1::~TForm1()
{
    fView.SetEvents(nullptr);
    if (fJobsAbandoned)
        (void)fJobs.release();
}

void TForm1::Guarded(const std::function<void()> &aStep)
{
    try {
        aStep();
    } catch (const TError &error) {
        ShowError(error.Message());
    } catch (const std::exception &error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
}

void TForm1::ShowError(const QString &aMessage)
{
    qCDebug(LogShell).noquote() << "error box:" << platform::LogText(aMessage);
    fView.ShowBox(TBoxKind::Error, QString::fromUtf8(shell::kApplicationTitle), aMessage);
}

void TForm1::ReadSettings()
{
    const TSettingsFile file = ReadSettingsFile(platform::ProgramFile(kSettingsFile));
    fSettingsBytes = file.Bytes;
    fSettingsProblem = file.Problem;
    if (file.Ini) {
        const shell::TSettingsRead read = shell::ReadFormSettings(*file.Ini, shell::DefaultFormSettings());
        fSettings = read.Settings;
        for (const QString &line : read.Refused)
            fView.AppendMemo(ctl::mmoLog, line);
    } else {
        fSettings = shell::DefaultFormSettings();
        // without a file a first start runs on the defaults; any other problem is named
        if (!file.Missing)
            fView.AppendMemo(ctl::mmoLog,
                             QStringLiteral("Einstellungen nicht gelesen: ") + file.Problem
                                 + QStringLiteral("; es gelten die Voreinstellungen"));
    }
    fView.SetNotificationsEnabled(fSettings.benachrichtigung);
    PublishSettings();
    qCDebug(LogShell).noquote() << "settings read: router" << fSettings.ip << "call monitor port" << fSettings.port
                                << "watchdog" << fSettings.bleib_online << "s, rating"
                                << (fSettings.bewertung ? "on" : "off") << ", notifications"
                                << (fSettings.benachrichtigung ? "on" : "off");
}

shell::TFormSettings TForm1::RunningSettings() const
{
    const std::lock_guard<std::mutex> lock(fRunningMutex);
    return fRunning;
}

void TForm1::PublishSettings()
{
    const std::lock_guard<std::mutex> lock(fRunningMutex);
    fRunning = fSettings;
}

void TForm1::TellSettingsRefused(const QString &aTitle, const QStringList &aLines)
{
    for (const QString &line : aLines)
        fView.AppendMemo(ctl::mmoLog, line);
    ShowBalloon(aTitle, aLines.join(kCrLf));
}

void TForm1::SetUpTimers()
{
    tmr1.stop();
    if (fSettings.bleib_online > 0) {
        if (fSettings.bleib_online < kMinWatchdogSeconds)
            fSettings.bleib_online = kMinWatchdogSeconds;
        tmr1.setInterval(int(qMin<qint64>(qint64(fSettings.bleib_online) * 1000, INT_MAX)));
        tmr1.start();
    }
    tmr2.setInterval(kTrafficPeriodMs);
}

void TForm1::FormCreate(std::function<void()> aDone)
{
    fStartup = std::make_unique<TStartup>();
    fStartup->Done = std::move(aDone);
    const QString file = platform::ProgramFile(kSettingsFile);
    if (QFileInfo::exists(file)) {
        BeginStartup();
        return;
    }
    // a first start: the router's address comes before an attempt to reach it
    bool shown = false;
    Guarded([this, &file, &shown] {
        fView.ShowSettings(file, [form = QPointer<TForm1>(this)](bool) {
            if (form && form->fStartup && !form->fStartup->Begun)
                form->BeginStartup();
        });
        shown = true;
    });
    if (!shown && !fStartup->Begun)
        BeginStartup();
}

void TForm1::BeginStartup()
{
    qCDebug(LogShell) << "start-up begins";
    fStartup->Begun = true;
    bool asked = false;
    Guarded([this, &asked] {
        ReadSettings();
        WatchSettings();
        StartTrafficHelper(true);
        AskForStartup();
        asked = true;
    });
    // an error that escapes a step skips the remaining ones; the window still opens
    if (!asked) {
        EndStartup();
        return;
    }
    // the pause gives the traffic helper its time; the event loop runs on meanwhile
    const int pauseMs = int(qMin<qint64>(qint64(fSettings.StartPauseMs) * fLimits.SecondMs / 1000, INT_MAX));
    QTimer::singleShot(qMax(pauseMs, 0), this, [this] {
        // the traffic helper had its time: its file is read now, off this thread as well
        ++fStartup->Waiting;
        fJobs->Run([form = QPointer<TForm1>(this)]() -> TJobs::TApply {
            const TTrafficRead traffic = ReadTrafficFile();
            return [form, traffic] {
                if (!form || !form->fStartup)
                    return;
                form->fStartup->Traffic = traffic;
                --form->fStartup->Waiting;
                form->StartupArrived();
            };
        });
        fStartup->PauseOver = true;
        StartupArrived();
    });
}

void TForm1::WatchSettings()
{
    // the folder is watched for a file that is made or replaced, the file for a change in place
    const QString folder = platform::ProgramFolder();
    const QString file = platform::ProgramFile(kSettingsFile);
    if (!fSettingsWatcher.directories().contains(QDir::cleanPath(folder)) && QFileInfo(folder).isDir())
        fSettingsWatcher.addPath(QDir::cleanPath(folder));
    if (!fSettingsWatcher.files().contains(file) && QFileInfo(file).isFile())
        fSettingsWatcher.addPath(file);
}

void TForm1::SettingsFileChanged()
{
    if (fFinishing)
        return;
    // a change during the start-up is taken over when it is over
    if (fStartup) {
        fSettingsSettle.start();
        return;
    }
    WatchSettings();
    const TSettingsFile file = ReadSettingsFile(platform::ProgramFile(kSettingsFile));
    if (!file.Ini) {
        // the running settings stay; each reason is told once, since the folder's watcher
        // tells of every file made or renamed beside this one
        if (file.Problem == fSettingsProblem)
            return;
        fSettingsProblem = file.Problem;
        qCDebug(LogShell).noquote() << "settings file not taken:" << platform::LogText(file.Problem);
        TellSettingsRefused(QStringLiteral("Einstellungen nicht übernommen"),
                            {QStringLiteral("Einstellungen nicht übernommen: ") + file.Problem});
        return;
    }
    const bool wasRefused = !fSettingsProblem.isEmpty();
    fSettingsProblem.clear();
    if (file.Bytes == fSettingsBytes) {
        // usable again as it was taken last: nothing changes
        if (wasRefused)
            fView.AppendMemo(ctl::mmoLog, QStringLiteral("Einstellungen übernommen"));
        return;
    }
    fSettingsBytes = file.Bytes;
    const shell::TFormSettings before = fSettings;
    const shell::TSettingsRead read = shell::ReadFormSettings(*file.Ini, before);
    fSettings = read.Settings;
    fView.SetNotificationsEnabled(fSettings.benachrichtigung);
    if (fSettings.ip_extern.isEmpty())
        fSettings.ip_extern = TSettings::kDefaultIpExtern;
    // the watchdog runs at least every 30 s, as the start-up set it
    if (fSettings.bleib_online > 0 && fSettings.bleib_online < kMinWatchdogSeconds)
        fSettings.bleib_online = kMinWatchdogSeconds;
    PublishSettings();
    qCDebug(LogShell).noquote() << "settings taken: router" << fSettings.ip << "call monitor port" << fSettings.port
                                << "," << read.Refused.size() << "values refused";
    fView.AppendMemo(ctl::mmoLog, QStringLiteral("Einstellungen übernommen"));
    if (!read.Refused.isEmpty())
        TellSettingsRefused(QStringLiteral("Einstellung nicht übernommen"), read.Refused);
    if (fSettings.bleib_online != before.bleib_online)
        SetUpTimers();
    if (fSettings.ip != before.ip || fSettings.port != before.port)
        MoveCallMonitor();
    // a router object that could not be made is tried again for a new address
    const bool portsMoved = fFritzbox
        && (fFritzbox->Address().WebPort != fSettings.webport || fFritzbox->Address().SoapPort != fSettings.soapport);
    if (fSettings.ip != before.ip || portsMoved) {
        fFritzbox.reset();
        CreateFritzbox();
    }
    SetTelephonyRouter();
}

void TForm1::OpenSettings()
{
    fView.ShowSettings(platform::ProgramFile(kSettingsFile), [form = QPointer<TForm1>(this)](bool aSaved) {
        // the folder's watcher tells as well; this takes the saved file over without its delay
        if (form && aSaved) {
            form->Guarded([&form] { form->SettingsFileChanged(); });
            // a password entered just now lives in the keyring, not in the file: the router's
            // books are read with it at once (once started; the start-up reads them anyway)
            if (!form->fStartup)
                form->Guarded([&form] { form->fTelephony->RefreshPhoneBooks(); });
        }
    });
}

void TForm1::MoveCallMonitor()
{
    if (!fCallMonitor)
        return;
    // a connect still under way was made for the old address: its result is dropped
    ++fMonitorGeneration;
    fOpening = false;
    fReconnectTimer.stop();
    fReconnectDelayMs = fLimits.FirstReconnectMs;
    fCallMonitor->SetHost(platform::StringToAnsi(fSettings.ip));
    fCallMonitor->SetPort(fSettings.port);
    if (fLinkShown) {
        for (const QLatin1String name : {ctl::lblRemoteIPValue, ctl::lblRemotePortValue, ctl::lblRemoteHostValue})
            fView.SetLabelText(name, QString());
        fLinkShown = false;
    }
    fView.AppendMemo(ctl::mmoLog, QStringLiteral("Anrufmonitor: neue Adresse ") + MonitorAddress());
    ShowStatusTip();
    OpenCallMonitor([this](bool aConnected) {
        if (aConnected) {
            ShowConnection();
            fView.AppendMemo(ctl::mmoLog, QStringLiteral("Anrufmonitor: verbunden mit ") + MonitorAddress());
            return;
        }
        fView.AppendMemo(ctl::mmoLog, QStringLiteral("Anrufmonitor: keine Verbindung zu ") + MonitorAddress());
        ScheduleReconnect();
    });
}

QString TForm1::MonitorAddress() const
{
    return fSettings.ip + u':' + QString::number(fSettings.port);
}

void TForm1::ShowStatusTip()
{
    const QString title = QString::fromUtf8(shell::kApplicationTitle);
    fView.SetStatusTip(fLinkShown ? title + QStringLiteral(" – verbunden mit ") + fSettings.ip
                                  : title + QStringLiteral(" – keine Verbindung zu ") + fSettings.ip);
}

void TForm1::AskForStartup()
{
    if (fSettings.ip_extern.isEmpty())
        fSettings.ip_extern = TSettings::kDefaultIpExtern;
    const QString ip = fSettings.ip;
    const QString statusUrl = RouterUrl(ip, QStringLiteral("/cgi-bin/system_status"));
    const QString externalUrl = fSettings.ip_extern;
    const int port = fSettings.port;
    const int connectMs = fLimits.ConnectMs;
    const std::atomic<bool> *cancel = fJobs->CancelFlag();
    const QPointer<TForm1> form(this);
    // each result is kept until all have come; then they are shown in the start-up's order
    const auto ask = [this, form](std::function<std::function<void(TStartup &)>()> aJob) {
        ++fStartup->Waiting;
        fJobs->Run([form, job = std::move(aJob)]() -> TJobs::TApply {
            std::function<void(TStartup &)> keep = job();
            return [form, keep] {
                if (!form || !form->fStartup)
                    return;
                keep(*form->fStartup);
                --form->fStartup->Waiting;
                form->StartupArrived();
            };
        });
    };
    ask([this, statusUrl] {
        const QString page = seite_laden(statusUrl);
        return [page](TStartup &aStartup) { aStartup.StatusPage = page; };
    });
    ask([this, externalUrl] {
        const QString address = externe_ip_lesen(externalUrl);
        return [address](TStartup &aStartup) { aStartup.ExternalAddress = address; };
    });
    ask([ip, port, connectMs, cancel] {
        const TCallMonitor::TOpened opened = TCallMonitor::Open(platform::StringToAnsi(ip), port, connectMs, cancel);
        return [opened](TStartup &aStartup) { aStartup.Monitor = opened; };
    });
    ask([this, ip] {
        shell::TBoxInfoTexts texts;
        std::exception_ptr error;
        try {
            texts = ReadBoxInfo(ip);
        } catch (...) {
            error = std::current_exception();
        }
        return [texts, error](TStartup &aStartup) {
            aStartup.BoxInfo = texts;
            aStartup.BoxInfoError = error;
        };
    });
}

void TForm1::StartupArrived()
{
    if (fStartup && fStartup->PauseOver && fStartup->Waiting == 0)
        ApplyStartup();
}

void TForm1::ApplyStartup()
{
    TStartup &startup = *fStartup;
    Guarded([this, &startup] {
        SetUpTimers();

        for (const QLatin1String name : {ctl::lblRemoteIPValue, ctl::lblRemotePortValue, ctl::lblRemoteHostValue,
                                         ctl::lblSocketIPValue, ctl::lblSocketPortValue, ctl::lblLocalIPValue})
            fView.SetLabelText(name, QString());
        for (const QLatin1String name : {ctl::mmoCalls, ctl::mmoLog, ctl::anruferInfo})
            fView.ClearMemo(name);

        ApplyStart(fSettings.ip, startup.Traffic, startup.StatusPage, startup.ExternalAddress,
                   std::exchange(startup.Monitor, {}));

        if (!fArguments.isEmpty() && fArguments.first() == QStringLiteral("/tray")) {
            fView.SetWindowState(TWindowState::Minimized);
            fView.SetTaskbarVisible(true);
            fView.SetTrayVisible(true);
        }

        if (startup.BoxInfoError)
            std::rethrow_exception(startup.BoxInfoError);
        ShowBoxInfo(startup.BoxInfo);

        TellPhoneBookProblem();

        // the router object probes the router and reads its identity in several requests; it
        // is made after the window shows, so that a slow router never holds up its appearance
        QTimer::singleShot(0, this, [this] {
            Guarded([this] { CreateFritzbox(); });
            Guarded([this] { StartTelephony(); });
        });
    });
    EndStartup();
}

void TForm1::EndStartup()
{
    const std::function<void()> done = fStartup->Done;
    // a socket that came and was not taken must not stay open
    if (fStartup->Monitor.Result.Socket >= 0)
        ::close(fStartup->Monitor.Result.Socket);
    fStartup.reset();
    qCDebug(LogShell) << "start-up over, the window shows";
    if (done)
        done();
}

void TForm1::CreateFritzbox()
{
    TFritzBoxAddress address;
    address.Host = fSettings.ip;
    address.WebPort = fSettings.webport;
    address.SoapPort = fSettings.soapport;
    // the same bounds as the window's other router pages
    TFritzBoxLimits limits;
    limits.Exchange.ConnectTimeoutMs = fLimits.PageConnectMs;
    limits.Exchange.ExchangeTimeoutMs = fLimits.PageTotalMs;
    limits.Exchange.Cancel = fJobs->CancelFlag();
    limits.PingTimeoutMs = fLimits.PageConnectMs;
    // the probe and the seven requests of its reading run off the window's thread; one made
    // for an address the settings have left since is dropped
    const int generation = ++fRouterGeneration;
    fJobs->Run([address, limits, generation, form = QPointer<TForm1>(this)]() -> TJobs::TApply {
        std::shared_ptr<TFritzBox> box;
        std::exception_ptr error;
        try {
            box = std::make_shared<TFritzBox>(address, limits);
        } catch (...) {
            error = std::current_exception();
        }
        return [form, box, error, generation] {
            if (!form || generation != form->fRouterGeneration)
                return;
            form->Guarded([&form, &box, &error] {
                if (error)
                    std::rethrow_exception(error);
                form->fFritzbox = box;
            });
        };
    });
}

void TForm1::ApplyStart(const QString &aIp, const TTrafficRead &aTraffic, const QString &aStatusPage,
                        const QString &aExternalAddress, const TCallMonitor::TOpened &aMonitor)
{
    // a display step that fails shows its error and the start goes on: the call monitor
    // below is what the program is for
    if (aTraffic.Present)
        Guarded([this, &aTraffic] { ShowTraffic(aTraffic); });
    Guarded([this, &aStatusPage] { auswerten(aStatusPage); });
    Guarded([this, &aExternalAddress] {
        fView.SetLabelText(ctl::lblConnIpExternValue, QStringLiteral("Externe IP: ") + aExternalAddress);
    });
    Guarded([this, &aExternalAddress] {
        platform::AppendLine(platform::ProgramFile(QStringLiteral("ips.txt")),
                             shell::AddressLogLine(fLimits.Clock->Now(), aExternalAddress));
    });

    fCallMonitor = std::make_unique<TCallMonitor>(nullptr, TNetLimits {fLimits.ConnectMs});
    fCallMonitor->SetHost(platform::StringToAnsi(aIp));
    fCallMonitor->SetPort(fSettings.port);
    fCallMonitor->OnCallEvent = [this](TCallMonitor *aSender, TCallEventData aCall, const QByteArray &aMsg) {
        CallEvent(aSender, std::move(aCall), aMsg);
    };
    // what the connection reports waits behind the call events that came before it
    fCallMonitor->OnClosed = [this] { Enqueue([this] { ConnectionLost(); }); };
    fCallMonitor->OnError = [this](const QString &aMessage) { Enqueue([this, aMessage] { ShowError(aMessage); }); };

    if (fCallMonitor->Adopt(aMonitor)) {
        ShowConnection();
        return;
    }
    ShowStatusTip();
    const QRect frame = fView.WindowFrame();
    fView.ShowBoxAt(TBoxKind::Warning, QStringLiteral("Warnung"), kConnectionFailureText,
                    QPoint(frame.left() + frame.width() / 2 - 155, frame.top() + 90));
    // a computer that starts before its router must still end up connected
    ScheduleReconnect();
}

void TForm1::ShowConnection()
{
    TConnection connection;
    fCallMonitor->Connection(connection);
    fView.SetLabelText(ctl::lblRemoteIPValue, platform::AnsiToString(connection.RemoteIP));
    fView.SetLabelText(ctl::lblRemotePortValue, platform::AnsiToString(connection.RemotePort));
    fView.SetLabelText(ctl::lblRemoteHostValue, platform::AnsiToString(connection.RemoteHost));
    fLinkShown = true;
    ShowStatusTip();
}

void TForm1::ClearConnection()
{
    fView.AppendMemo(ctl::mmoLog, QStringLiteral("Anrufmonitor: Verbindung getrennt"));
    fView.SetLabelText(ctl::lblRemoteIPValue, QString());
    fView.SetLabelText(ctl::lblRemotePortValue, QString());
    fView.SetLabelText(ctl::lblRemoteHostValue, QString());
    fLinkShown = false;
    ShowStatusTip();
}

void TForm1::ConnectionLost()
{
    // announced once, when the connection goes; the attempts to get it back are quiet
    if (fLinkShown) {
        ClearConnection();
        ShowBalloon(QStringLiteral("Anrufmonitor: Verbindung getrennt"),
                    QStringLiteral("Keine Verbindung zu ") + fSettings.ip
                        + QStringLiteral(". Tonwacht verbindet sich wieder, sobald die FRITZ!Box antwortet."));
    }
    if (!fLostSince.isValid())
        fLostSince = fLimits.Clock->Now();
    fReconnectDelayMs = fLimits.FirstReconnectMs;
    qCDebug(LogShell) << "call monitor connection lost; next attempt in" << fReconnectDelayMs << "ms";
    ScheduleReconnect();
}

void TForm1::ConnectionRestored()
{
    qCDebug(LogShell) << "call monitor connection restored";
    fView.AppendMemo(ctl::mmoLog, QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt"));
    ShowBalloon(QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt"),
                QStringLiteral("Verbunden mit ") + fSettings.ip + u'.');
    // the calls missed while the connection was away; those before were shown as they came
    const QDateTime since = std::exchange(fLostSince, QDateTime());
    if (since.isValid())
        AnnounceMissedCalls(since);
}

void TForm1::StartTelephony()
{
    SetTelephonyRouter();
    fTelephony->Start(fLimits.PhoneBookRefreshMs);
    AnnounceMissedCalls(QDateTime());
}

void TForm1::SetTelephonyRouter()
{
    fTelephony->SetRouter(fSettings.ip, fSettings.soapport, fSettings.benutzer);
}

void TForm1::AnnounceMissedCalls(const QDateTime &aLiveSince)
{
    fTelephony->CheckMissedCalls(aLiveSince, [form = QPointer<TForm1>(this)](const shell::TMissedCalls &aMissed) {
        if (!form || form->fFinishing)
            return;
        const QString text = shell::MissedCallsText(aMissed);
        form->fView.AppendMemo(ctl::mmoLog, text);
        form->ShowBalloon(QStringLiteral("Verpasste Anrufe"), text);
    });
}

void TForm1::OpenCallList()
{
    TCallListView loading;
    loading.Loading = true;
    fView.ShowCallList(loading);
    fTelephony->FetchCallList([form = QPointer<TForm1>(this)](const TCallList &aList, const QString &aProblem) {
        if (!form)
            return;
        form->Guarded([&form, &aList, &aProblem] {
            TCallListView shown;
            shown.Calls = aList.Calls;
            shown.Problem = aProblem;
            form->fView.ShowCallList(shown);
        });
    });
}

void TForm1::CallBack(const QString &aNumber)
{
    fView.AppendMemo(ctl::mmoLog,
                     QStringLiteral("Zurückrufen: der Router wählt ") + aNumber
                         + QStringLiteral("; heben Sie ab, sobald Ihr Telefon klingelt."));
    fTelephony->Dial(aNumber, [form = QPointer<TForm1>(this), aNumber](const QString &aProblem) {
        if (form && !aProblem.isEmpty())
            form->ShowError(QStringLiteral("Zurückrufen von ") + aNumber + QStringLiteral(" ist nicht möglich: ")
                            + aProblem);
    });
}

void TForm1::ScheduleReconnect()
{
    if (!fReconnectTimer.isActive())
        fReconnectTimer.start(fReconnectDelayMs);
}

void TForm1::OpenCallMonitor(std::function<void(bool aConnected)> aThen)
{
    // the connect and the name lookups of its endpoints run off the window's thread; the
    // connection is taken over here when they are done
    fOpening = true;
    const QByteArray host = fCallMonitor->Host();
    const int port = fCallMonitor->Port();
    const int connectMs = fCallMonitor->ConnectTimeoutMs();
    const std::atomic<bool> *cancel = fJobs->CancelFlag();
    const int generation = fMonitorGeneration;
    fJobs->Run([host, port, connectMs, cancel, generation, form = QPointer<TForm1>(this),
                then = std::move(aThen)]() -> TJobs::TApply {
        TCallMonitor::TOpened opened = TCallMonitor::Open(host, port, connectMs, cancel);
        return [form, opened, then, generation]() {
            if (!form || !form->fCallMonitor || generation != form->fMonitorGeneration) {
                if (opened.Result.Socket >= 0)
                    ::close(opened.Result.Socket);
                return;
            }
            form->fOpening = false;
            const bool connected = form->fCallMonitor->Adopt(opened);
            form->Enqueue([then, connected] { then(connected); });
        };
    });
}

void TForm1::ReconnectTick()
{
    if (!fCallMonitor || fCallMonitor->IsConnected() || fOpening)
        return;
    OpenCallMonitor([this](bool aConnected) {
        if (aConnected) {
            ShowConnection();
            ConnectionRestored();
            fReconnectDelayMs = fLimits.FirstReconnectMs;
            return;
        }
        fReconnectDelayMs = qMin(fReconnectDelayMs * 2, fLimits.MaxReconnectMs);
        qCDebug(LogShell) << "call monitor still unreachable; next attempt in" << fReconnectDelayMs << "ms";
        ScheduleReconnect();
    });
}

void TForm1::tmr1Timer()
{
    if (!fCallMonitor || fOpening)
        return;
    const bool wasUp = fCallMonitor->IsConnected();
    OpenCallMonitor([this, wasUp](bool aConnected) {
        if (aConnected) {
            fReconnectTimer.stop();
            const bool restored = !fLinkShown;
            ShowConnection();
            if (restored)
                ConnectionRestored();
            fReconnectDelayMs = fLimits.FirstReconnectMs;
            return;
        }
        // the tick dropped a working connection and could not make a new one
        if (wasUp || fLinkShown)
            ConnectionLost();
    });
}

void TForm1::tmr2Timer()
{
    // nothing switches tmr2 on; when it runs, the helper gets a second before the file is read
    StartTrafficHelper(false);
    QTimer::singleShot(fLimits.SecondMs, this, [this] {
        fJobs->Run([form = QPointer<TForm1>(this)]() -> TJobs::TApply {
            const TTrafficRead traffic = ReadTrafficFile();
            return [form, traffic] {
                if (form)
                    form->Guarded([&form, &traffic] { form->ShowTraffic(traffic); });
            };
        });
    });
}

void TForm1::btn1Click()
{
    fView.ShowBox(TBoxKind::Information, QString::fromUtf8(shell::kApplicationTitle),
                  AboutText() + QStringLiteral("\r\n\r\nVersion ") + shell::VersionNumber()
                      + QStringLiteral("\r\nFreie Software unter der MIT-Lizenz."));
}

void TForm1::btn2Click(QPoint aCursor)
{
    fView.PopupMenuAt(aCursor);
}

void TForm1::CoolTrayIcon1Click()
{
    fView.RestoreWindow();
    fView.SetTrayVisible(!fView.TrayVisible());
}

void TForm1::CoolTrayIcon1DblClick()
{
    fView.RestoreWindow();
}

void TForm1::CoolTrayIcon1MinimizeToTray()
{
}

void TForm1::ShowBalloon(const QString &aTitle, const QString &aText)
{
    fView.ShowBalloon(Cut(aTitle, kBalloonTitleMax), Cut(aText, kBalloonTextMax), kBalloonSeconds);
}

void TForm1::CallEvent(TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg)
{
    fCalls.push_back({std::move(aCall), aMsg, {}});
    NextCall();
}

void TForm1::Enqueue(std::function<void()> aStep)
{
    fCalls.push_back({TCallEventData(), QByteArray(), std::move(aStep)});
    NextCall();
}

void TForm1::NextCall()
{
    while (!fCallRunning && !fCalls.empty()) {
        const TQueuedCall next = fCalls.front();
        fCalls.pop_front();
        if (next.Step) {
            Guarded(next.Step);
            continue;
        }
        fCallRunning = true;
        bool awaiting = false;
        Guarded([this, &next, &awaiting] { awaiting = BeginCall(next.Call, next.Msg); });
        fCallRunning = awaiting;
    }
}

bool TForm1::BeginCall(TCallEventData aCall, const QByteArray &aMsg)
{
    if (aCall.EventType == kEventCall || aCall.EventType == kEventRing)
        aCall.LocalNumber = shell::NationalLocalNumber(aCall.LocalNumber);
    for (const QString &line : shell::CallListLines(aCall))
        fView.AppendMemo(ctl::mmoCalls, line);

    if (aCall.EventType != kEventRing) {
        EndCall(aCall, aMsg, aCall.EventType == kEventDisconnect ? shell::DisconnectInfo(aCall.Duration) : kCrLf);
        return false;
    }
    // with the rating switched off no request goes out: the phone book still names the caller
    if (fFinishing || !fSettings.bewertung) {
        qCDebug(LogRating) << "no rating asked for: the rating is switched off or the program ends";
        RingRated(aCall, aMsg, TRating(), nullptr);
        return false;
    }
    // the rating service may take seconds: it is asked off this thread, and what it said is
    // shown when it came; the events after this one wait for it
    fRatingAwaited = TQueuedCall {aCall, aMsg, {}};
    const QString number = platform::AnsiToString(aCall.RemoteNumber);
    fJobs->Run([this, number, form = QPointer<TForm1>(this)]() -> TJobs::TApply {
        TRating rating;
        std::exception_ptr error;
        try {
            rating = RateCaller(number);
        } catch (...) {
            error = std::current_exception();
        }
        return [form, rating, error] {
            if (!form || !form->fRatingAwaited)
                return;
            const TQueuedCall call = *form->fRatingAwaited;
            form->RingRated(call.Call, call.Msg, rating, error);
            form->fCallRunning = false;
            form->NextCall();
        };
    });
    return true;
}

void TForm1::RingRated(const TCallEventData &aCall, const QByteArray &aMsg, const TRating &aRating,
                       const std::exception_ptr &aError)
{
    fRatingAwaited.reset();
    Guarded([&] {
        // the journal is the record of the call; rating and action only add to it: an answer
        // that cannot be read or a template that cannot be filled shows its error, and the
        // call is still recorded
        const QString number = platform::AnsiToString(aCall.RemoteNumber);
        std::optional<QString> rating;
        Guarded([this, &aRating, &aError, &rating] {
            if (aError)
                std::rethrow_exception(aError);
            rating = ShowRating(aRating);
        });
        // the user's own phone book needs no service: its name is shown whatever the rating did
        TellPhoneBookProblem();
        if (!rating)
            rating = callers::PhoneBookOnlyInfo(PhoneBookName(number));
        const QString info = rating ? Cut(*rating, kCallerInfoMax) : kCrLf;
        Guarded([this, &number] { anrufen_ausfuehren(number); });
        Datenbank(platform::AnsiToString(aCall.DateTime), number, platform::AnsiToString(aCall.LocalNumber));
        fView.AppendMemo(ctl::anruferInfo, info + kCrLf);
        EndCall(aCall, aMsg, info);
    });
}

void TForm1::EndCall(const TCallEventData &aCall, const QByteArray &aMsg, const QString &aInfo)
{
    const QString logLine = shell::CallLogLine(aMsg);
    const bool withNumber = !aCall.RemoteNumber.isEmpty() || aCall.EventType == kEventDisconnect;
    fView.AppendMemo(ctl::mmoLog, shell::CallLogPaneLine(logLine, withNumber));
    ShowBalloon(QStringLiteral("Telefon Info"), shell::CallBalloonText(aInfo, logLine, withNumber));
}

void TForm1::Finish()
{
    fFinishing = true;
    fTelephony->Stop();
    // a name lookup cannot be cancelled: a job still in one is left to the end of the process
    fJobsAbandoned = !fJobs->Cancel(kFinishWaitMs);
    // ratings that came are shown; the events behind them follow, without asking again
    fJobs->ApplyFinished();
    if (fRatingAwaited) {
        // its transfer did not end in time: the call is recorded without its rating
        const TQueuedCall call = *fRatingAwaited;
        RingRated(call.Call, call.Msg, TRating(), nullptr);
        fCallRunning = false;
        NextCall();
    }
}

QString TForm1::PhoneBookName(const QString &aNummer) const
{
    QString local = fritz_telefon_auslesen(aNummer);
    if (!local.isEmpty() || aNummer.isEmpty()) {
        qCDebug(LogShell).noquote() << "local phone book:" << platform::LogNumber(aNummer) << "is"
                                    << (local.isEmpty() ? QStringLiteral("nobody") : platform::LogName(local));
        return local;
    }
    QString router = fTelephony->NameFor(aNummer, RunningSettings().Action.Vorwahl);
    qCDebug(LogShell).noquote() << "router's phone books:" << platform::LogNumber(aNummer) << "is"
                                << (router.isEmpty() ? QStringLiteral("nobody") : platform::LogName(router));
    return router;
}

QString TForm1::fritz_telefon_auslesen(const QString &aNummer) const
{
    return TIniFile(platform::ProgramFile(kPhoneBookFile)).ReadString(QStringLiteral("NUMMNERN"), aNummer, QString());
}

void TForm1::TellPhoneBookProblem()
{
    const TIniFile book(platform::ProgramFile(kPhoneBookFile));
    if (book.Problem() == platform::TFileProblem::None || book.Problem() == platform::TFileProblem::Missing) {
        fPhoneBookProblem.clear();
    } else if (book.ProblemMessage() != fPhoneBookProblem) {
        // asked for every call: the log pane hears of the problem once, the call goes on
        fPhoneBookProblem = book.ProblemMessage();
        fView.AppendMemo(ctl::mmoLog, fPhoneBookProblem);
    }
}

std::optional<QString> TForm1::xml_auslesen(const QString &aTelefon)
{
    return ShowRating(RateCaller(aTelefon));
}

TForm1::TRating TForm1::RateCaller(const QString &aTelefon) const
{
    const shell::TRatingSettings service = RunningSettings().Rating;
    // the caller chooses what the network reports as its number: encoded, it stays one path piece
    const QString url = QStringLiteral("http://") + service.Host + QStringLiteral("/basic/num/")
        + platform::PercentEncodeComponent(aTelefon) + QStringLiteral("?xml=1&partner=") + service.Partner
        + QStringLiteral("&apikey=") + service.ApiKey;

    THttpOptions options;
    options.fConnectTimeoutMs = fLimits.RatingConnectMs;
    options.fTotalTimeoutMs = fLimits.RatingTotalMs;
    options.fCancel = fJobs->CancelFlag();
    const THttpResult answer = platform::HttpGet(url, options);
    TRating rating;
    if (!answer.Ok()) {
        qCDebug(LogRating).noquote() << "no rating for" << platform::LogNumber(aTelefon) << "-"
                                     << platform::LogText(answer.fError);
        return rating;
    }

    const QString source = QStringLiteral("der Antwort von ") + service.Host;
    const TRatingFields fields = callers::RatingFieldsOf(platform::ReadXml(answer.fBody, source));
    // raises for a score that is no number before any picture is read
    const QString text = callers::CallerInfoText(fields, PhoneBookName(aTelefon), source);

    // the score comes from outside: it names a file in the picture folder, never a path;
    // pictures missing from the program folder come from the installed ones
    const QString picture = platform::PictureFile(QStringLiteral("app_") + fields.fScore + QStringLiteral(".jpg"));
    // a FIFO or folder in a picture's place is named by the decoder's read, never waited on
    if (callers::ScoreNamesAFile(fields.fScore) && QFileInfo::exists(picture)) {
        rating.Image = platform::DecodeJpegFile(picture);
        rating.Picture = picture;
    }
    rating.Text = text;
    qCDebug(LogRating).noquote() << "rating for" << platform::LogNumber(aTelefon) << ": score" << fields.fScore
                                 << (rating.Picture.isEmpty() ? "without picture" : "with picture");
    return rating;
}

std::optional<QString> TForm1::ShowRating(const TRating &aRating)
{
    if (!aRating.Picture.isEmpty())
        fView.ShowPicture(ctl::img1, aRating.Picture, aRating.Image);
    return aRating.Text;
}

void TForm1::anrufen_ausfuehren(const QString &aNummer)
{
    const shell::TCallAction action = RunningSettings().Action;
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
        fView.ShowBox(TBoxKind::Information, QString::fromUtf8(shell::kApplicationTitle),
                      QStringLiteral("Es ist ein Fehler aufgetreten."));
}

void TForm1::Datenbank(const QString &aDatum, const QString &aMeine, const QString &aZiel)
{
    platform::AppendLine(platform::ProgramFile(QStringLiteral("fritzcalls.txt")),
                         shell::JournalLine(aDatum, aMeine, aZiel));
    qCDebug(LogShell).noquote() << "journal line written for" << platform::LogNumber(aMeine);
}

QString TForm1::RouterUrl(const QString &aHost, const QString &aPath) const
{
    const int webPort = RunningSettings().webport;
    const QString port = webPort == TSettings::kDefaultWebPort ? QString() : u':' + QString::number(webPort);
    return QStringLiteral("http://") + aHost + port + aPath;
}

THttpOptions TForm1::PageOptions() const
{
    THttpOptions options;
    options.fCancel = fJobs->CancelFlag();
    options.fConnectTimeoutMs = fLimits.PageConnectMs;
    options.fTotalTimeoutMs = fLimits.PageTotalMs;
    options.fMaxBytes = kMaxPageBytes;
    return options;
}

QString TForm1::seite_laden(const QString &aUrl) const
{
    const QString url = aUrl.toLower().contains(QStringLiteral("http://")) ? aUrl : QStringLiteral("http://") + aUrl;
    THttpOptions options = PageOptions();
    options.fExtraHeaders = {"Accept-Charset: utf-8"};
    options.fUserAgent = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    // like the browser's reader, an error page is still a page; only a failed transfer is nothing
    const THttpResult answer = platform::HttpGet(url, options);
    return answer.fTransferOk ? platform::AnsiToString(answer.fBody) : QString();
}

void TForm1::auswerten(const QString &aWas)
{
    QString laufzeit;
    QString boxstarts;
    if (!shell::StatusPageTexts(aWas, laufzeit, boxstarts))
        return;
    fView.SetLabelText(ctl::Laufzeit, laufzeit);
    fView.SetLabelText(ctl::boxstarts, boxstarts);
}

QString TForm1::externe_ip_lesen()
{
    return externe_ip_lesen(fSettings.ip_extern);
}

QString TForm1::externe_ip_lesen(const QString &aUrl) const
{
    const THttpResult answer = platform::HttpGet(aUrl, PageOptions());
    if (!answer.Ok())
        return answer.fError;
    return shell::ExternalAddressIn(platform::AnsiToString(answer.fBody));
}

QString TForm1::RouterHost() const
{
    return fCallMonitor ? platform::AnsiToString(fCallMonitor->Host()) : fSettings.ip;
}

void TForm1::DownloadFile(const QString &aHost) const
{
    const QString url = RouterUrl(aHost, QStringLiteral("/jason_boxinfo.xml"));
    THttpOptions options = PageOptions();
    options.fFromRouter = true;
    const THttpResult answer = platform::HttpGet(url, options);
    if (!answer.Ok())
        throw TError(QStringLiteral("Die Datei ") + url + QStringLiteral(" kann nicht geladen werden: ")
                     + answer.fError);
    platform::WriteFileAtomic(platform::PrivateTempFolder() + QStringLiteral("tempo.xml"), answer.fBody);
}

void TForm1::fritzxml_auslesen()
{
    ShowBoxInfo(ReadBoxInfo(RouterHost()));
}

shell::TBoxInfoTexts TForm1::ReadBoxInfo(const QString &aHost) const
{
    DownloadFile(aHost);
    const QString path = platform::PrivateTempFolder() + QStringLiteral("tempo.xml");
    shell::TBoxInfoTexts texts =
        shell::BoxInfoTexts(platform::ReadXml(ReadSmallFile(path), QStringLiteral("jason_boxinfo.xml von ") + aHost));
    QFile::remove(path);
    return texts;
}

void TForm1::ShowBoxInfo(const shell::TBoxInfoTexts &aTexts)
{
    fView.SetLabelText(ctl::friendlyName, aTexts.fModel);
    fView.SetLabelText(ctl::modellnumber, aTexts.fFirmware);
    fView.SetLabelText(ctl::UDN, aTexts.fSerial);
    ShowBalloon(QStringLiteral("Fritzbox Infos"),
                fView.LabelText(ctl::friendlyName) + kCrLf + fView.LabelText(ctl::modellnumber) + kCrLf
                    + fView.LabelText(ctl::UDN));
}

void TForm1::fritzxml1_auslesen()
{
    ShowTraffic(ReadTrafficFile());
}

TForm1::TTrafficRead TForm1::ReadTrafficFile()
{
    TTrafficRead read;
    const QString path = QDir::current().filePath(shell::kTrafficFile);
    read.Present = QFileInfo::exists(path);
    try {
        read.Xml = platform::ReadXml(ReadSmallFile(path), shell::kTrafficFile).toString(-1);
    } catch (...) {
        read.Error = std::current_exception();
    }
    return read;
}

void TForm1::ShowTraffic(const TTrafficRead &aRead)
{
    if (aRead.Error)
        std::rethrow_exception(aRead.Error);
    const QString &xml = aRead.Xml;

    const QString receivedText =
        shell::bytes_formatieren(0, shell::TrafficCounter(xml, QStringLiteral("NewTotalBytesReceived")));
    fView.SetLabelText(ctl::lblLocalHostValue, receivedText);
    const QString sentText =
        shell::bytes_formatieren(0, shell::TrafficCounter(xml, QStringLiteral("NewTotalBytesSent")));
    fView.SetLabelText(ctl::lblLocalIPValue, sentText);
    const QString sent64Text =
        shell::bytes_formatieren(0, shell::TrafficCounter(xml, QStringLiteral("NewX_AVM_DE_TotalBytesSent64")));
    fView.SetLabelText(ctl::lblLocalIPValue, fView.LabelText(ctl::lblLocalIPValue) + kCrLf + sent64Text);
    const QString received64Text =
        shell::bytes_formatieren(0, shell::TrafficCounter(xml, QStringLiteral("NewX_AVM_DE_TotalBytesReceived64")));
    fView.SetLabelText(ctl::lblLocalHostValue, fView.LabelText(ctl::lblLocalHostValue) + kCrLf + received64Text);

    fView.SetLabelText(ctl::lblSocketIPValue, shell::tag_auslesen(xml, QStringLiteral("<NewDNSServer1>")));
    fView.SetLabelText(ctl::lblSocketPortValue, shell::tag_auslesen(xml, QStringLiteral("<NewDNSServer2>")));
    fView.SetLabelText(ctl::lbl1,
                       QStringLiteral("WANAccessType: ")
                           + shell::tag_auslesen(xml, QStringLiteral("<NewX_AVM_DE_WANAccessType>")));

    platform::AppendLine(
        platform::ProgramFile(QStringLiteral("verbrauch.txt")),
        shell::TrafficLogLine(fLimits.Clock->Now(), sentText, receivedText, received64Text, sent64Text));
}

void TForm1::StartTrafficHelper(bool aAllowSibling)
{
    const QString script = platform::ProgramFile(QStringLiteral("Fritzbox.ps1"));
    // the command text is what the helper gets; split as the shell would, it is these two
    const QStringList arguments {QStringLiteral("-Command"), shell::TrafficHelperScript(script)};
    if (aAllowSibling && QFileInfo::exists(platform::ProgramFile(QStringLiteral("Pegelwerk")))) {
        // a bare name: found on the PATH, or next to this program
        QString sibling = QStandardPaths::findExecutable(QStringLiteral("Pegelwerk"));
        if (sibling.isEmpty())
            sibling =
                QStandardPaths::findExecutable(QStringLiteral("Pegelwerk"), {QCoreApplication::applicationDirPath()});
        if (!sibling.isEmpty())
            platform::StartDetached(sibling, arguments);
        return;
    }
    const QString powershell = QStandardPaths::findExecutable(QStringLiteral("pwsh"));
    if (!powershell.isEmpty())
        platform::StartDetached(powershell, arguments);
}

void TForm1::RunScript(const QString &aScript, const QString &aSuccess)
{
    const bool started = platform::ShellOpen(platform::ProgramFile(QStringLiteral("scripte/") + aScript),
                                             platform::ProgramFile(QStringLiteral("logs/")));
    fView.ShowBox(TBoxKind::Information, QString::fromUtf8(shell::kApplicationTitle),
                  started ? aSuccess : QStringLiteral("Es ist ein Fehler aufgetreten"));
}

void TForm1::Anruflistenabrufen1Click()
{
    RunScript(QStringLiteral("fb_get_call.vbs"), QStringLiteral("Anrufliste ist im Verzeichnis logs zu finden"));
}

void TForm1::Konfigurationspeichern1Click()
{
    RunScript(QStringLiteral("fb_get_config.vbs"), QStringLiteral("Konfiguration ist im Verzeichnis logs zu finden"));
}

void TForm1::Logdatei1Click()
{
    RunScript(QStringLiteral("fb_get_log.vbs"), QStringLiteral("Logdatei ist im Verzeichnis logs zu finden"));
}
