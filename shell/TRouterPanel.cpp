/*
 * Drives the router side of the window. It fetches the status page, the external address and the
 * box information over HTTP, and gets the traffic counters either from a file that an outside
 * helper process writes or over TR-064 through the telephony object. Each fetch is split in two: a
 * blocking read that touches no control and runs as a job, and a show step on the window's thread.
 * The show step runs inside the context's guard, which carries a raised error to the error box.
 * The helper lives in fHelper from StartTrafficHelper until HelperEnded; fHelperWait bounds its
 * run and fRefresh repeats it. Traffic that arrives while held waits in fHeld, and
 * fRouterGeneration lets only the newest router object request land.
 */
#include "TRouterPanel.h"

#include <climits>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include "TCodePage.h"
#include "TError.h"
#include "TFritzBox.h"
#include "TJobs.h"
#include "TLog.h"
#include "TMainView.h"
#include "TProgramFolder.h"
#include "TRegularFile.h"
#include "TSettings.h"
#include "TShellLog.h"
#include "TTelephony.h"
#include "TTempFolder.h"
#include "TTextFile.h"
#include "TTr64Status.h"
#include "TWindowContext.h"
#include "TWindowLayout.h"
#include "TXmlReader.h"

namespace {

// router pages and traffic files are small; anything far larger is not one of them
constexpr qint64 kMaxPageBytes = qint64(4) * 1024 * 1024;

// Joins the lines of a label and of the balloon text.
const QString kCrLf = QStringLiteral("\r\n");

// the whole of a router file or traffic file, which are small
QByteArray ReadSmallFile(const QString &aPath)
{
    // The cap makes an oversized file raise instead of being read whole; PageOptions puts the same
    // bound on HTTP bodies.
    return platform::ReadRegularFileOrRaise(aPath, kMaxPageBytes);
}

} // namespace

TRouterPanel::TRouterPanel(TWindowContext &aContext, TTelephony &aTelephony, QObject *aParent)
    : QObject(aParent)
    , fContext(aContext)
    , fTelephony(aTelephony)
{
    // This only sets an interval; the timer does not start until SetUpRefresh is given a positive
    // number of minutes.
    fRefresh.setInterval(0);
    // Ticks run under the guard, so an error raised by a reading is shown like any other error of
    // the window.
    connect(&fRefresh, &QTimer::timeout, this, [this] { fContext.Guarded([this] { RefreshTick(); }); });
    // The timer fires once per helper run: StartTrafficHelper arms it and HelperEnded stops it.
    fHelperWait.setSingleShot(true);
    connect(&fHelperWait, &QTimer::timeout, this, [this] {
        fContext.Guarded([this] {
            // A timeout counts as a failed run, so the helper is killed and its reason logged
            // once; 15000 ms is shown as "15 s".
            HelperEnded(false,
                        tr("das Hilfsprogramm hat nach %1 s nicht geendet").arg(QString::number(kHelperWaitMs / 1000)));
        });
    });
}

TRouterPanel::~TRouterPanel()
{
    if (fHelper) {
        // Disconnecting first keeps the finished signal that kill causes from reaching HelperEnded
        // on an object being destroyed. The wait of up to one second lets the process end before
        // the QProcess object is freed.
        fHelper->disconnect(this);
        fHelper->kill();
        fHelper->waitForFinished(1000);
    }
}

QString TRouterPanel::RouterUrl(const QString &aHost, const QString &aPath) const
{
    const int webPort = fContext.Running().webport;
    const QString port = webPort == TSettings::kDefaultWebPort ? QString() : u':' + QString::number(webPort);
    return QStringLiteral("http://") + aHost + port + aPath;
}

THttpOptions TRouterPanel::PageOptions() const
{
    THttpOptions options;
    // Every page fetch uses the window's timeouts and the jobs' cancel flag, and takes at most
    // kMaxPageBytes.
    options.fCancel = fContext.Jobs().CancelFlag();
    options.fConnectTimeoutMs = fContext.Limits().PageConnectMs;
    options.fTotalTimeoutMs = fContext.Limits().PageTotalMs;
    options.fMaxBytes = kMaxPageBytes;
    return options;
}

QString TRouterPanel::seite_laden(const QString &aUrl) const
{
    const QString url = aUrl.toLower().contains(QStringLiteral("http://")) ? aUrl : QStringLiteral("http://") + aUrl;
    THttpOptions options = PageOptions();
    options.fExtraHeaders = {"Accept-Charset: utf-8"};
    options.fUserAgent = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    // like the browser's reader, an error page is still a page; only a failed transfer is nothing
    const THttpResult answer = platform::HttpGet(url, options);
    // The body is decoded with platform::AnsiToString; only a failed transfer gives the empty
    // string.
    return answer.fTransferOk ? platform::AnsiToString(answer.fBody) : QString();
}

QString TRouterPanel::StatusPage(const QString &aHost) const
{
    return seite_laden(RouterUrl(aHost, QStringLiteral("/cgi-bin/system_status")));
}

void TRouterPanel::auswerten(const QString &aWas)
{
    QString laufzeit;
    QString boxstarts;
    // StatusPageTexts reports false for a page too short to hold both values; the labels then keep
    // what they showed.
    if (!shell::StatusPageTexts(aWas, laufzeit, boxstarts))
        return;
    fContext.View().SetLabelText(ctl::Laufzeit, laufzeit);
    fContext.View().SetLabelText(ctl::boxstarts, boxstarts);
}

QString TRouterPanel::externe_ip_lesen(const QString &aUrl) const
{
    const THttpResult answer = platform::HttpGet(aUrl, PageOptions());
    // The caller gets either an address or the error text in the same string.
    if (!answer.Ok())
        return answer.fError;
    return shell::ExternalAddressIn(platform::AnsiToString(answer.fBody));
}

void TRouterPanel::ShowExternalAddress(const QString &aAddress)
{
    // There are two separate guarded calls, so a failure while setting the label does not keep the
    // address out of ips.txt, and the other way round.
    fContext.Guarded([this, &aAddress] {
        fContext.View().SetLabelText(ctl::lblConnIpExternValue, tr("Externe IP: %1").arg(aAddress));
    });
    fContext.Guarded([this, &aAddress] {
        platform::AppendLine(platform::ProgramFile(QStringLiteral("ips.txt")),
                             shell::AddressLogLine(fContext.Limits().Clock->Now(), aAddress));
    });
}

void TRouterPanel::DownloadFile(const QString &aHost) const
{
    const QString url = RouterUrl(aHost, QStringLiteral("/jason_boxinfo.xml"));
    THttpOptions options = PageOptions();
    options.fFromRouter = true;
    const THttpResult answer = platform::HttpGet(url, options);
    // Here answer.Ok() must hold; otherwise a TError naming the URL and the reason is raised, and
    // no file is written.
    if (!answer.Ok())
        throw TError(tr("Die Datei %1 kann nicht geladen werden: %2").arg(url, answer.fError));
    // The file is written atomically into the private temp folder; ReadBoxInfo reads it back from
    // the same path and removes it.
    platform::WriteFileAtomic(platform::PrivateTempFolder() + QStringLiteral("tempo.xml"), answer.fBody);
}

void TRouterPanel::fritzxml_auslesen(const QString &aHost)
{
    ShowBoxInfo(ReadBoxInfo(aHost));
}

shell::TBoxInfoTexts TRouterPanel::ReadBoxInfo(const QString &aHost) const
{
    DownloadFile(aHost);
    const QString path = platform::PrivateTempFolder() + QStringLiteral("tempo.xml");
    shell::TBoxInfoTexts texts =
        shell::BoxInfoTexts(platform::ReadXml(ReadSmallFile(path),
                                              //: names the router's file in a message about its XML
                                              tr("jason_boxinfo.xml von %1").arg(aHost)));
    // The file is removed only after the texts are parsed, so it exists just for one reading.
    QFile::remove(path);
    return texts;
}

void TRouterPanel::ShowBoxInfo(const shell::TBoxInfoTexts &aTexts)
{
    TMainView &view = fContext.View();
    view.SetLabelText(ctl::friendlyName, aTexts.fModel);
    view.SetLabelText(ctl::modellnumber, aTexts.fFirmware);
    view.SetLabelText(ctl::UDN, aTexts.fSerial);
    // The balloon is built from the labels just set, so it shows what the window shows, one value
    // per line.
    fContext.Balloon(tr("Fritzbox Infos"),
                     view.LabelText(ctl::friendlyName) + kCrLf + view.LabelText(ctl::modellnumber) + kCrLf
                         + view.LabelText(ctl::UDN));
}

void TRouterPanel::fritzxml1_auslesen()
{
    ShowTraffic(ReadTrafficFile());
}

TRouterPanel::TTrafficRead TRouterPanel::ReadTrafficFile()
{
    TTrafficRead read;
    const QString path = TrafficFolder() + shell::kTrafficFile;
    // Present is taken before the read, so a missing file can be told apart from one that is there
    // but fails to parse.
    read.Present = QFileInfo::exists(path);
    try {
        // Reading and parsing happen off the window's thread; the result is kept as plain text, so
        // it can be copied back to that thread.
        read.Xml = platform::ReadXml(ReadSmallFile(path), shell::kTrafficFile).toString(-1);
    } catch (...) {
        // The error is kept rather than thrown, so ShowTraffic can raise it later on the window's
        // thread.
        read.Error = std::current_exception();
    }
    return read;
}

void TRouterPanel::ShowTraffic(const TTrafficRead &aRead)
{
    // It is raised here, inside the caller's guard, so a broken traffic file reaches the error
    // box.
    if (aRead.Error)
        std::rethrow_exception(aRead.Error);
    const QString &xml = aRead.Xml;
    TMainView &view = fContext.View();

    const QString receivedText =
        shell::bytes_formatieren(0, shell::TrafficCounter(xml, QStringLiteral("NewTotalBytesReceived")));
    view.SetLabelText(ctl::lblLocalHostValue, receivedText);
    const QString sentText =
        shell::bytes_formatieren(0, shell::TrafficCounter(xml, QStringLiteral("NewTotalBytesSent")));
    view.SetLabelText(ctl::lblLocalIPValue, sentText);
    const QString sent64Text =
        shell::bytes_formatieren(0, shell::TrafficCounter(xml, QStringLiteral("NewX_AVM_DE_TotalBytesSent64")));
    // Each counter label gets two lines: the 32-bit total first, then the 64-bit one after CR LF.
    view.SetLabelText(ctl::lblLocalIPValue, view.LabelText(ctl::lblLocalIPValue) + kCrLf + sent64Text);
    const QString received64Text =
        shell::bytes_formatieren(0, shell::TrafficCounter(xml, QStringLiteral("NewX_AVM_DE_TotalBytesReceived64")));
    view.SetLabelText(ctl::lblLocalHostValue, view.LabelText(ctl::lblLocalHostValue) + kCrLf + received64Text);

    view.SetLabelText(ctl::lblSocketIPValue, shell::tag_auslesen(xml, QStringLiteral("<NewDNSServer1>")));
    view.SetLabelText(ctl::lblSocketPortValue, shell::tag_auslesen(xml, QStringLiteral("<NewDNSServer2>")));
    view.SetLabelText(
        ctl::lbl1,
        tr("WANAccessType: %1").arg(shell::tag_auslesen(xml, QStringLiteral("<NewX_AVM_DE_WANAccessType>"))));

    // The log line takes sent, received, received64 and sent64 in that order, which differs from
    // the order of the labels.
    platform::AppendLine(
        platform::ProgramFile(QStringLiteral("verbrauch.txt")),
        shell::TrafficLogLine(fContext.Limits().Clock->Now(), sentText, receivedText, received64Text, sent64Text));
}

TRouterPanel::TTrafficRead TRouterPanel::TrafficOf(const QMap<QString, QString> &aValues)
{
    TTrafficRead read;
    // TR-064 values always count as present; a name the router did not send gives an empty
    // element.
    read.Present = true;
    // only the known names become elements; the router's values stay text inside them
    QString xml = QStringLiteral("<TrafficOverTr64>");
    for (const char *name : {router::kTrafficBytesSent, router::kTrafficBytesReceived, router::kTrafficBytesSent64,
                             router::kTrafficBytesReceived64, router::kTrafficDnsServer1, router::kTrafficDnsServer2,
                             router::kTrafficWanAccessType}) {
        const QString element = QLatin1String(name);
        // Escaping keeps a value such as "a<b" as text ("a&lt;b") inside its element, so no router
        // value can add elements of its own.
        xml += u'<' + element + u'>' + aValues.value(element).toHtmlEscaped() + QStringLiteral("</") + element + u'>';
    }
    read.Xml = xml + QStringLiteral("</TrafficOverTr64>");
    return read;
}

void TRouterPanel::ReadTrafficOverTr64()
{
    // The QPointer lets an answer that comes after the panel is gone be dropped.
    fTelephony.ReadTraffic([panel = QPointer<TRouterPanel>(this)](const QMap<QString, QString> &aValues) {
        if (panel)
            panel->ShowWhenFree(TrafficOf(aValues));
    });
}

QString TRouterPanel::TrafficFolder()
{
    // an installed copy keeps its files in the per-user folder, never where the desktop
    // happened to start it
    if (platform::ChooseProgramFolder(platform::CurrentProgramFolderInputs()).fSource
        == TProgramFolderSource::ConfigFolder)
        return platform::ProgramFolder();
    return QDir::currentPath() + u'/';
}

namespace {

// the sibling program: a bare name, found on the PATH or next to this program
QString SiblingProgram()
{
    // The PATH is searched first; only when the name is not found there is this program's folder
    // tried.
    QString sibling = QStandardPaths::findExecutable(QStringLiteral("Pegelwerk"));
    if (sibling.isEmpty())
        sibling = QStandardPaths::findExecutable(QStringLiteral("Pegelwerk"), {QCoreApplication::applicationDirPath()});
    return sibling;
}

// the first line of what a helper wrote to standard error, as its reason
QString FirstLine(const QByteArray &aErrors)
{
    // For example, "  no access\nline 2\n" gives "no access".
    const QString text = QString::fromLocal8Bit(aErrors).trimmed();
    return text.section(u'\n', 0, 0).trimmed();
}

} // namespace

bool TRouterPanel::StartTrafficHelper(THelperChoice aChoice)
{
    // a reading under way brings the file: no second helper writes it meanwhile
    if (fHelper)
        return true;
    const QString script = platform::ProgramFile(QStringLiteral("Fritzbox.ps1"));
    // the command text is what the helper gets; split as the shell would, it is these two
    const QStringList arguments {QStringLiteral("-Command"), shell::TrafficHelperScript(script)};
    const QString powershell = QStandardPaths::findExecutable(QStringLiteral("pwsh"));
    QString program;
    // At the start, the choice depends only on whether the sibling's file exists in either folder.
    // SiblingProgram then looks it up and may still return an empty path.
    if (aChoice == THelperChoice::AtStart) {
        const bool siblingPresent = QFileInfo::exists(platform::ProgramFile(QStringLiteral("Pegelwerk")))
            || QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Pegelwerk"));
        program = siblingPresent ? SiblingProgram() : powershell;
    } else {
        // For the refresh, PowerShell needs both its executable and the script; otherwise the
        // sibling program is searched.
        program = !powershell.isEmpty() && QFileInfo::exists(script) ? powershell : SiblingProgram();
    }
    // An empty path means no helper is installed; the caller then reads the file as it lies.
    if (program.isEmpty())
        return false;

    fHelper = std::make_unique<QProcess>();
    fHelper->setProgram(program);
    fHelper->setArguments(arguments);
    fHelper->setWorkingDirectory(TrafficFolder());
    // Standard input and output go to the null device. Standard error is kept, because its first
    // line is the reason given for a failed run.
    fHelper->setStandardInputFile(QProcess::nullDevice());
    fHelper->setStandardOutputFile(QProcess::nullDevice());
    connect(fHelper.get(), &QProcess::finished, this, [this](int aCode, QProcess::ExitStatus aStatus) {
        const bool well = aStatus == QProcess::NormalExit && aCode == 0;
        // Standard error is read before HelperEnded releases fHelper, while the pointer still
        // names this process.
        const QString reason = FirstLine(fHelper->readAllStandardError());
        fContext.Guarded([this, well, &reason, aCode] {
            // A run counts as good only with a normal exit and code 0. A failure with nothing on
            // standard error is named by its code, for example "Status 2".
            HelperEnded(well, reason.isEmpty() ? tr("Status %1").arg(QString::number(aCode)) : reason);
        });
    });
    connect(fHelper.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError aError) {
        // Only a failed start is handled here; a crash also ends in finished, with a crash status,
        // and counts as a failure there.
        if (aError == QProcess::FailedToStart)
            fContext.Guarded([this] { HelperEnded(false, tr("das Hilfsprogramm startet nicht")); });
    });
    qCDebug(LogShell).noquote() << "traffic helper started:" << QFileInfo(program).fileName();
    fHelper->start();
    // The watchdog starts together with the process; whichever of finish, failed start or timeout
    // comes first ends the run.
    fHelperWait.start(kHelperWaitMs);
    return true;
}

void TRouterPanel::HelperEnded(bool aWell, const QString &aProblem)
{
    // A second end signal for the same run, such as a timeout just after the finish, finds fHelper
    // empty and does nothing.
    if (!fHelper)
        return;
    fHelperWait.stop();
    // the process object may be inside its own signal: it goes once the event loop runs again
    QProcess *helper = fHelper.release();
    // The helper is disconnected before the kill, so the kill's own finished signal does not call
    // back here.
    helper->disconnect(this);
    if (helper->state() != QProcess::NotRunning)
        helper->kill();
    helper->deleteLater();
    if (aWell) {
        // A good run clears the remembered problem, so the same failure after it is logged again.
        fHelperProblem.clear();
        ReadAndShowTraffic();
        return;
    }
    qCDebug(LogShell).noquote() << "traffic helper failed:" << platform::LogText(aProblem);
    // told once per reason: the refresh would repeat it every few minutes
    if (aProblem != fHelperProblem) {
        fHelperProblem = aProblem;
        fContext.Log(tr("Datenverbrauch nicht gelesen: %1").arg(aProblem));
    }
}

void TRouterPanel::ReadAndShowTraffic()
{
    // The file is read on the job's thread; the function returned here is what runs back on the
    // window's thread.
    fContext.Jobs().Run([panel = QPointer<TRouterPanel>(this)]() -> TJobs::TApply {
        const TTrafficRead traffic = ReadTrafficFile();
        return [panel, traffic] {
            // A missing file shows nothing and raises nothing. A file that is there but unreadable
            // goes on to ShowTraffic, which raises its error.
            if (panel && traffic.Present)
                panel->ShowWhenFree(traffic);
        };
    });
}

void TRouterPanel::ShowWhenFree(const TTrafficRead &aRead)
{
    // Only the latest reading is kept while held; an earlier one is overwritten.
    if (fHold) {
        fHeld = aRead;
        return;
    }
    fContext.Guarded([this, &aRead] { ShowTraffic(aRead); });
}

void TRouterPanel::HoldTraffic(bool aHold)
{
    fHold = aHold;
    // fHeld is emptied before the reading is shown, so a show that raises or sets the hold again
    // does not meet the old reading.
    if (!aHold && fHeld)
        ShowWhenFree(*std::exchange(fHeld, std::nullopt));
}

void TRouterPanel::SetUpRefresh(int aMinutes)
{
    fRefresh.stop();
    // Zero or a negative count leaves the timer stopped.
    if (aMinutes > 0) {
        // The product is computed in 64 bits and capped at INT_MAX. With a minute of 60000 ms,
        // 60000 minutes would need 3.6e9 ms and are clamped.
        fRefresh.setInterval(int(qMin<qint64>(qint64(aMinutes) * fContext.Limits().MinuteMs, INT_MAX)));
        fRefresh.start();
    }
}

// A helper that is already running makes StartTrafficHelper report true, so a tick during a run
// does nothing more.
void TRouterPanel::RefreshTick()
{
    // without a helper the file is read as it lies there, in case something else keeps it
    if (!StartTrafficHelper(THelperChoice::Refresh))
        ReadAndShowTraffic();
}

void TRouterPanel::CreateFritzbox()
{
    const shell::TFormSettings &settings = fContext.Settings();
    TFritzBoxAddress address;
    address.Host = settings.ip;
    address.WebPort = settings.webport;
    address.SoapPort = settings.soapport;
    // the same bounds as the window's other router pages
    TFritzBoxLimits limits;
    limits.Exchange.ConnectTimeoutMs = fContext.Limits().PageConnectMs;
    limits.Exchange.ExchangeTimeoutMs = fContext.Limits().PageTotalMs;
    limits.Exchange.Cancel = fContext.Jobs().CancelFlag();
    limits.PingTimeoutMs = fContext.Limits().PageConnectMs;
    // the probe and the seven requests of its reading run off the window's thread; one made
    // for an address the settings have left since is dropped
    const int generation = ++fRouterGeneration;
    fContext.Jobs().Run([address, limits, generation, panel = QPointer<TRouterPanel>(this)]() -> TJobs::TApply {
        std::shared_ptr<TFritzBox> box;
        std::exception_ptr error;
        try {
            // Making the object is the blocking part; an exception is carried back as a value
            // rather than thrown across threads.
            box = std::make_shared<TFritzBox>(address, limits);
        } catch (...) {
            error = std::current_exception();
        }
        return [panel, box, error, generation] {
            // A result for a panel that is gone, or for an older request, is dropped unseen.
            if (!panel || generation != panel->fRouterGeneration)
                return;
            panel->fContext.Guarded([&panel, &box, &error] {
                // The error is rethrown inside the guard so the error box shows it; fFritzbox then
                // keeps what it held.
                if (error)
                    std::rethrow_exception(error);
                panel->fFritzbox = box;
                // A router that answers without its description gives its traffic over TR-064
                // instead of through the traffic file.
                if (box->DescriptionNotFound())
                    panel->ReadTrafficOverTr64();
            });
        };
    });
}

void TRouterPanel::FollowSettings(const QString &aIpBefore)
{
    const shell::TFormSettings &settings = fContext.Settings();
    // a router object that could not be made is tried again for a new address
    const bool portsMoved = fFritzbox
        && (fFritzbox->Address().WebPort != settings.webport || fFritzbox->Address().SoapPort != settings.soapport);
    // portsMoved needs an existing object; with none, only a changed IP starts a new attempt. For
    // example, the same IP with the web port moved from 80 to 8080 makes a new object.
    if (settings.ip != aIpBefore || portsMoved) {
        // The old object is reset before the new request, so Fritzbox() reports null until the new
        // one arrives.
        fFritzbox.reset();
        CreateFritzbox();
    }
}
