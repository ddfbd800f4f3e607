#include "TForm1.h"

#include <climits>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QThread>

#include "TCodePage.h"
#include "TError.h"
#include "TFormats.h"
#include "TFritzBox.h"
#include "THttpGet.h"
#include "TIniFile.h"
#include "TIntConvert.h"
#include "TJpeg.h"
#include "TMainView.h"
#include "TProgramFolder.h"
#include "TSettings.h"
#include "TShellOpen.h"
#include "TStatusTexts.h"
#include "TTempFolder.h"
#include "TTextFile.h"
#include "TTextFormat.h"
#include "TUrlEncode.h"
#include "TWindowLayout.h"

namespace {

// router pages and traffic files are small; anything far larger is not one of them
constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

const QString kCrLf = QStringLiteral("\r\n");

// the router's traffic counters, written by the traffic helper into the current folder
const QString kTrafficFile = QStringLiteral("fritz_test.txt");

const QString kConnectionFailureText = QStringLiteral(
    "Die Verbindung konnte nicht hergestellt werden.\r\n"
    "Bitte prüfen Sie, ob die FRITZ!Box\r\n"
    "richtig mit dem Computer verbunden ist\r\n"
    "und ob der Port 1012 auf der FRITZ!Box\r\n"
    "freigeschaltet ist.\r\n"
    "\r\n"
    "Der Port wird freigeschaltet, indem Sie\r\n"
    "an einem Telefon, das an der FRITZ!Box\r\n"
    "angeschlossen ist, #96*5* wählen.");

const QString kAboutText = QStringLiteral("Tonwacht 1.5 Kabel/DSL - Alle Rechte bei den Tonwacht-Entwicklern.");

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

// the router reports own numbers in international form without "+"; show them nationally
QByteArray NationalLocalNumber(const QByteArray &aNumber)
{
    return aNumber.startsWith("49") ? "0" + aNumber.mid(2) : aNumber;
}

QString LogLine(const QByteArray &aMsg)
{
    QString line = AnsiToString(aMsg);
    const int at = line.indexOf(QStringLiteral(";49"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        line.replace(at, 3, QStringLiteral(";0"));
    return line;
}

// an XML document of aBytes; aSource names the document in the error ("fritz_test.txt")
QDomDocument ParseXml(const QByteArray &aBytes, const QString &aSource)
{
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(aBytes, false, &error, &line, &column))
        throw TXmlError(XmlErrorText(aSource, line, column, error));
    return document;
}

// the whole of a router file or traffic file, which are small; aName names it in the error
QByteArray ReadSmallFile(const QString &aPath, const QString &aName)
{
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        throw TIOError(aName + QStringLiteral(" kann nicht gelesen werden: ") + file.errorString());
    if (file.size() > kMaxPageBytes)
        throw TIOError(aName + QStringLiteral(" kann nicht gelesen werden: größer als ") + QString::number(kMaxPageBytes)
                       + QStringLiteral(" Bytes"));
    // as much as the file holds: reading allocates what it is asked for
    return file.read(file.size());
}

} // namespace

TForm1::TForm1(TMainView &aView, const QStringList &aArguments, QObject *aParent)
    : QObject(aParent)
    , fView(aView)
    , fArguments(aArguments)
{
    tmr1.setInterval(0);
    tmr2.setInterval(0);
    connect(&tmr1, &QTimer::timeout, this, [this] { Guarded([this] { tmr1Timer(); }); });
    connect(&tmr2, &QTimer::timeout, this, [this] { Guarded([this] { tmr2Timer(); }); });
    fReconnectTimer.setSingleShot(true);
    connect(&fReconnectTimer, &QTimer::timeout, this, [this] { Guarded([this] { ReconnectTick(); }); });
}

TForm1::~TForm1() = default;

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
    fView.ShowBox(TBoxKind::Error, QString::fromUtf8(kApplicationTitle), aMessage);
}

void TForm1::Warte(int aMilliseconds)
{
    if (aMilliseconds <= 0 || QCoreApplication::closingDown())
        return;
    // the loop also ends when the application quits, which ends every running loop
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(aMilliseconds);
    loop.exec();
}

void TForm1::SetReconnectDelays(int aFirstMs, int aMaxMs)
{
    fFirstReconnectDelayMs = aFirstMs;
    fMaxReconnectDelayMs = aMaxMs;
    fReconnectDelayMs = aFirstMs;
}

void TForm1::ReadSettings()
{
    const TIniFile settings(ProgramFile(TSettings::kFileName));
    ip = settings.ReadString(TSettings::kSection, TSettings::kIP, TSettings::kDefaultRouterHost);
    port = settings.ReadInteger(TSettings::kSection, TSettings::kPort, TCallMonitor::kDefaultPort);
    bleib_online = settings.ReadInteger(TSettings::kSection, TSettings::kBleibOnline, 0);
    const int warte = settings.ReadInteger(TSettings::kSection, TSettings::kWarte, 0);
    fStartPauseMs = warte > 0 ? int(qMin<qint64>(qint64(warte) * 1000, INT_MAX)) : 1000;
    ip_extern = settings.ReadString(TSettings::kSection, TSettings::kIpExtern, TSettings::kDefaultIpExtern);
}

void TForm1::SetUpTimers()
{
    tmr1.stop();
    if (bleib_online > 0) {
        if (bleib_online < kMinWatchdogSeconds)
            bleib_online = kMinWatchdogSeconds;
        tmr1.setInterval(int(qMin<qint64>(qint64(bleib_online) * 1000, INT_MAX)));
        tmr1.start();
    }
    tmr2.setInterval(kTrafficPeriodMs);
}

void TForm1::FormCreate()
{
    try {
        ReadSettings();
        StartTrafficHelper(true);
        Warte(int(qint64(fStartPauseMs) * fSecondMs / 1000));
        SetUpTimers();

        for (const char *name : {"lblRemoteIPValue", "lblRemotePortValue", "lblRemoteHostValue",
                                 "lblSocketIPValue", "lblSocketPortValue", "lblLocalIPValue"})
            fView.SetLabelText(QLatin1String(name), QString());
        for (const char *name : {"mmoCalls", "mmoLog", "anruferInfo"})
            fView.ClearMemo(QLatin1String(name));

        Start(ip);

        if (!fArguments.isEmpty() && fArguments.first() == QStringLiteral("/tray")) {
            fView.SetWindowState(TWindowState::Minimized);
            fView.SetTaskbarVisible(true);
            fView.SetTrayVisible(true);
        }

        fritzxml_auslesen();

        fritz_telefon_auslesen(QString());

        // the router object probes the router and reads seven answers: made once the window
        // shows, so that a slow router never holds up the window's first appearance
        QTimer::singleShot(0, this, [this] { Guarded([this] { CreateFritzbox(); }); });
    } catch (const TError &error) {
        ShowError(error.Message());
    } catch (const std::exception &error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
}

void TForm1::CreateFritzbox()
{
    const TIniFile settings(ProgramFile(TSettings::kFileName));
    TFritzBoxAddress address;
    address.Host = ip;
    address.WebPort = settings.ReadInteger(TSettings::kSection, TSettings::kWebPort, TSettings::kDefaultWebPort);
    address.SoapPort = settings.ReadInteger(TSettings::kSection, TSettings::kSoapPort, TSettings::kDefaultSoapPort);
    // the same bounds as the window's other router pages
    TFritzBoxLimits limits;
    limits.Exchange.ConnectTimeoutMs = fPageConnectMs;
    limits.Exchange.ExchangeTimeoutMs = fPageTotalMs;
    limits.PingTimeoutMs = fPageConnectMs;
    fFritzbox = std::make_unique<TFritzBox>(address, limits);
}

void TForm1::Start(const QString &aIp)
{
    // a display step that fails shows its error and the start goes on: the call monitor
    // below is what the program is for
    if (QFileInfo::exists(QDir::current().filePath(kTrafficFile)))
        Guarded([this] { fritzxml1_auslesen(); });
    Guarded([this, &aIp] { auswerten(seite_laden(RouterUrl(aIp, QStringLiteral("/cgi-bin/system_status")))); });
    if (ip_extern.isEmpty())
        ip_extern = TSettings::kDefaultIpExtern;
    QString address;
    Guarded([this, &address] {
        address = externe_ip_lesen();
        fView.SetLabelText(QStringLiteral("lblConnIpExternValue"), QStringLiteral("Externe IP: ") + address);
    });
    Guarded([&address] {
        AppendLine(ProgramFile(QStringLiteral("ips.txt")),
                   FormatLogTimestamp(QDateTime::currentDateTime()) + QStringLiteral(" IP: ") + address);
    });

    fCallMonitor = std::make_unique<TCallMonitor>();
    fCallMonitor->SetHost(StringToAnsi(aIp));
    fCallMonitor->SetPort(port);
    fCallMonitor->SetConnectTimeout(fConnectTimeoutMs);
    fCallMonitor->OnCallEvent = [this](TCallMonitor *aSender, TCallEventData aCall, const QByteArray &aMsg) {
        CallEvent(aSender, aCall, aMsg);
    };
    fCallMonitor->OnClosed = [this] { ConnectionLost(); };
    fCallMonitor->OnError = [this](const QString &aMessage) { ShowError(aMessage); };

    if (fCallMonitor->Connected()) {
        ShowConnection();
        return;
    }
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
    fView.SetLabelText(QStringLiteral("lblRemoteIPValue"), AnsiToString(connection.RemoteIP));
    fView.SetLabelText(QStringLiteral("lblRemotePortValue"), AnsiToString(connection.RemotePort));
    fView.SetLabelText(QStringLiteral("lblRemoteHostValue"), AnsiToString(connection.RemoteHost));
    fLinkShown = true;
}

void TForm1::ConnectionLost()
{
    if (fLinkShown) {
        fView.AppendMemo(QStringLiteral("mmoLog"), QStringLiteral("Anrufmonitor: Verbindung getrennt"));
        fView.SetLabelText(QStringLiteral("lblRemoteIPValue"), QString());
        fView.SetLabelText(QStringLiteral("lblRemotePortValue"), QString());
        fView.SetLabelText(QStringLiteral("lblRemoteHostValue"), QString());
        fLinkShown = false;
    }
    fReconnectDelayMs = fFirstReconnectDelayMs;
    ScheduleReconnect();
}

void TForm1::ScheduleReconnect()
{
    if (!fReconnectTimer.isActive())
        fReconnectTimer.start(fReconnectDelayMs);
}

void TForm1::ReconnectTick()
{
    if (!fCallMonitor || fCallMonitor->IsConnected())
        return;
    if (fCallMonitor->Connected()) {
        ShowConnection();
        fView.AppendMemo(QStringLiteral("mmoLog"), QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt"));
        fReconnectDelayMs = fFirstReconnectDelayMs;
        return;
    }
    fReconnectDelayMs = qMin(fReconnectDelayMs * 2, fMaxReconnectDelayMs);
    ScheduleReconnect();
}

void TForm1::tmr1Timer()
{
    if (!fCallMonitor)
        return;
    const bool wasUp = fCallMonitor->IsConnected();
    if (fCallMonitor->Connected()) {
        fReconnectTimer.stop();
        const bool restored = !fLinkShown;
        ShowConnection();
        if (restored)
            fView.AppendMemo(QStringLiteral("mmoLog"), QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt"));
        fReconnectDelayMs = fFirstReconnectDelayMs;
        return;
    }
    // the tick dropped a working connection and could not make a new one
    if (wasUp || fLinkShown)
        ConnectionLost();
}

void TForm1::tmr2Timer()
{
    // nothing switches tmr2 on; when it runs, the helper gets a second before the file is read
    StartTrafficHelper(false);
    QThread::msleep(1000);
    fritzxml1_auslesen();
}

void TForm1::btn1Click()
{
    fView.ShowBox(TBoxKind::Information, QString::fromUtf8(kApplicationTitle), kAboutText);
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
    Guarded([&] { HandleCallEvent(aCall, aMsg); });
}

void TForm1::HandleCallEvent(TCallEventData aCall, const QByteArray &aMsg)
{
    QString info = kCrLf;
    bool disconnect = false;
    const QString memo = QStringLiteral("mmoCalls");
    const auto show = [this, &memo](const QString &aLine) { fView.AppendMemo(memo, aLine); };

    if (aCall.EventType == kEventCall || aCall.EventType == kEventRing)
        aCall.LocalNumber = NationalLocalNumber(aCall.LocalNumber);
    const QString time = QStringLiteral("Zeit:        ") + AnsiToString(aCall.DateTime);
    const QString number = aCall.RemoteNumber.isEmpty()
        ? QStringLiteral("Rufnummer: Ohne Nummer")
        : QStringLiteral("Rufnummer:   ") + AnsiToString(aCall.RemoteNumber);
    const QString local = QStringLiteral("Anschluss:   ") + AnsiToString(aCall.LocalNumber);
    const QString extension = QStringLiteral("Nebenstelle: ") + AnsiToString(aCall.Extension);

    switch (aCall.EventType) {
    case kEventCall:
        for (const QString &line : {QStringLiteral("Ausgehender Anruf"), time, number, local, extension, QString()})
            show(line);
        break;
    case kEventRing: {
        for (const QString &line : {QStringLiteral("Eingehender Anruf"), time, number, local, QString()})
            show(line);
        // the journal is the record of the call; rating and action only add to it: an answer
        // that cannot be read or a template that cannot be filled shows its error, and the
        // call is still recorded
        std::optional<QString> rating;
        Guarded([this, &aCall, &rating] { rating = xml_auslesen(AnsiToString(aCall.RemoteNumber)); });
        if (rating)
            info = *rating;
        Guarded([this, &aCall] { anrufen_ausfuehren(AnsiToString(aCall.RemoteNumber)); });
        Datenbank(AnsiToString(aCall.DateTime), AnsiToString(aCall.RemoteNumber), AnsiToString(aCall.LocalNumber));
        fView.AppendMemo(QStringLiteral("anruferInfo"), info + kCrLf);
        break;
    }
    case kEventConnect:
        for (const QString &line : {QStringLiteral("Verbunden"), time, number, extension, QString()})
            show(line);
        break;
    case kEventDisconnect: {
        const QString duration = FormatDuration(aCall.Duration);
        for (const QString &line : {QStringLiteral("Verbindung getrennt"), time,
                                    QStringLiteral("Dauer:       %1 STD/MIN/SEK").arg(duration), QString()})
            show(line);
        info = QStringLiteral("Verbindung getrennt: Dauer: ") + duration;
        disconnect = true;
        break;
    }
    default:
        break;
    }

    const QString logLine = LogLine(aMsg);
    const bool withNumber = !aCall.RemoteNumber.isEmpty() || disconnect;
    fView.AppendMemo(QStringLiteral("mmoLog"), withNumber ? logLine : QStringLiteral("Ohne Nummer: ") + logLine);
    ShowBalloon(QStringLiteral("Telefon Info"),
                withNumber ? info + kCrLf + logLine : QStringLiteral("OHNE NUMMER\r\n") + info + kCrLf + logLine);
}

QString TForm1::fritz_telefon_auslesen(const QString &aNummer)
{
    const QString path = ProgramFile(QStringLiteral("fritz_telefon.cfg"));
    if (!QFileInfo::exists(path))
        return QString();
    return TIniFile(path).ReadString(QStringLiteral("NUMMNERN"), aNummer, QString());
}

void TForm1::SetRatingTimeouts(int aConnectMs, int aTotalMs)
{
    fRatingConnectMs = aConnectMs;
    fRatingTotalMs = aTotalMs;
}

std::optional<QString> TForm1::xml_auslesen(const QString &aTelefon)
{
    const TIniFile settings(ProgramFile(TSettings::kFileName));
    const QString host = settings.ReadString(TSettings::kSection, TSettings::kTellowsHost, TSettings::kDefaultTellowsHost);
    const QString partner = settings.ReadString(TSettings::kSection, TSettings::kTellowsPartner, TSettings::kDefaultTellowsPartner);
    const QString apiKey = settings.ReadString(TSettings::kSection, TSettings::kTellowsApiKey, TSettings::kDefaultTellowsApiKey);
    // the caller chooses what the network reports as its number: encoded, it stays one path piece
    const QString url = QStringLiteral("http://") + host + QStringLiteral("/basic/num/") + PercentEncodeComponent(aTelefon)
        + QStringLiteral("?xml=1&partner=") + partner + QStringLiteral("&apikey=") + apiKey;

    THttpOptions options;
    options.fConnectTimeoutMs = fRatingConnectMs;
    options.fTotalTimeoutMs = fRatingTotalMs;
    const THttpResult answer = HttpGet(url, options);
    if (!answer.Ok())
        return std::nullopt;

    const QString source = QStringLiteral("der Antwort von ") + host;
    const QDomDocument document = ParseXml(answer.fBody, source);
    const QDomElement root = document.documentElement();
    const auto element = [&root](const char *aName) { return root.firstChildElement(QLatin1String(aName)).text(); };
    const QDomElement caller = root.firstChildElement(QStringLiteral("callerTypes")).firstChildElement(QStringLiteral("caller"));

    QString text = QStringLiteral("Telefonummer: ") + element("normalizedNumber");
    const QString score = element("score");
    if (!score.isEmpty()) {
        int digit = 0;
        if (!TryStrToInt(StringToAnsi(score.left(1)), digit))
            throw TConvertError(QStringLiteral("Ungültiger Score in ") + source + QStringLiteral(": '") + ErrorExcerpt(score)
                                + u'\'');
        if (digit >= 1 && digit <= 4)
            text += QStringLiteral(" SCORE: ") + score + QStringLiteral(" seriös");
        else if (digit >= 5 && digit <= 7)
            text += QStringLiteral(" SCORE: ") + score + QStringLiteral(" neutral");
        else if (digit >= 8)
            text += QStringLiteral(" SCORE: ") + score + QStringLiteral(" unseriös");
    }

    // the score comes from outside: it names a file in the picture folder, never a path
    const QString picture = ProgramFile(QStringLiteral("pic/app_") + score + QStringLiteral(".jpg"));
    if (!score.contains(u'/') && !score.contains(QChar(0)) && QFileInfo(picture).isFile())
        fView.ShowPicture(QStringLiteral("img1"), picture, DecodeJpegFile(picture));

    const QString name = fritz_telefon_auslesen(aTelefon);
    if (!name.isEmpty())
        text += QStringLiteral("\r\nTelefonbuch: ") + name;
    const QString location = element("location");
    if (!location.isEmpty())
        text += QStringLiteral("\r\n Ort: ") + location;
    const QString country = element("country");
    if (!country.isEmpty())
        text += QStringLiteral(" Land: ") + country;
    const QString callerName = caller.firstChildElement(QStringLiteral("name")).text();
    if (!callerName.isEmpty())
        text += QStringLiteral(" Anrufer Name: ") + callerName;
    const QString company = caller.firstChildElement(QStringLiteral("isCompany")).text();
    if (!company.isEmpty())
        text += QStringLiteral(" Firma: ") + (company.startsWith(u'0') ? QStringLiteral("Nein") : QStringLiteral("Ja"));
    return text;
}

void TForm1::anrufen_ausfuehren(const QString &aNummer)
{
    const TIniFile settings(ProgramFile(TSettings::kFileName));
    const QString anrufen = settings.ReadString(TSettings::kSection, TSettings::kAnrufen, QString());
    if (anrufen.isEmpty())
        return;
    const QString vorwahl = settings.ReadString(TSettings::kSection, TSettings::kVorwahl, QString());
    // the area code is the user's own text; the number comes from outside and is encoded
    QString number = PercentEncodeComponent(aNummer);
    if (!aNummer.isEmpty() && !aNummer.startsWith(u'0'))
        number = vorwahl + number;
    if (!ShellOpen(FormatOneText(anrufen, number)))
        fView.ShowBox(TBoxKind::Information, QString::fromUtf8(kApplicationTitle), QStringLiteral("Es ist ein Fehler aufgetreten."));
}

void TForm1::Datenbank(const QString &aDatum, const QString &aMeine, const QString &aZiel)
{
    AppendLine(ProgramFile(QStringLiteral("fritzcalls.txt")),
               aDatum + QStringLiteral(" ") + QStringLiteral(" Anruf von: ") + aMeine + QStringLiteral(" an: ") + aZiel);
}

void TForm1::SetPageTimeouts(int aConnectMs, int aTotalMs)
{
    fPageConnectMs = aConnectMs;
    fPageTotalMs = aTotalMs;
}

QString TForm1::RouterUrl(const QString &aHost, const QString &aPath) const
{
    const TIniFile settings(ProgramFile(TSettings::kFileName));
    const int webPort = settings.ReadInteger(TSettings::kSection, TSettings::kWebPort, TSettings::kDefaultWebPort);
    const QString port = webPort == TSettings::kDefaultWebPort ? QString() : QStringLiteral(":%1").arg(webPort);
    return QStringLiteral("http://") + aHost + port + aPath;
}

THttpOptions TForm1::PageOptions() const
{
    THttpOptions options;
    options.fConnectTimeoutMs = fPageConnectMs;
    options.fTotalTimeoutMs = fPageTotalMs;
    options.fMaxBytes = kMaxPageBytes;
    return options;
}

QString TForm1::seite_laden(const QString &aUrl)
{
    const QString url = aUrl.toLower().contains(QStringLiteral("http://")) ? aUrl : QStringLiteral("http://") + aUrl;
    THttpOptions options = PageOptions();
    options.fExtraHeaders = {"Accept-Charset: utf-8"};
    options.fUserAgent = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    // like the browser's reader, an error page is still a page; only a failed transfer is nothing
    const THttpResult answer = HttpGet(url, options);
    return answer.fTransferOk ? AnsiToString(answer.fBody) : QString();
}

void TForm1::auswerten(const QString &aWas)
{
    QString laufzeit;
    QString boxstarts;
    if (!StatusPageTexts(aWas, laufzeit, boxstarts))
        return;
    fView.SetLabelText(QStringLiteral("Laufzeit"), laufzeit);
    fView.SetLabelText(QStringLiteral("boxstarts"), boxstarts);
}

QString TForm1::externe_ip_lesen()
{
    const THttpResult answer = HttpGet(ip_extern, PageOptions());
    if (!answer.Ok())
        return answer.fError;
    return ExternalAddressIn(AnsiToString(answer.fBody));
}

QString TForm1::RouterHost() const
{
    return fCallMonitor ? AnsiToString(fCallMonitor->Host()) : ip;
}

void TForm1::DownloadFile()
{
    const QString url = RouterUrl(RouterHost(), QStringLiteral("/jason_boxinfo.xml"));
    const THttpResult answer = HttpGet(url, PageOptions());
    if (!answer.Ok())
        throw TError(QStringLiteral("%1: %2").arg(url, answer.fError));
    WriteFileAtomic(PrivateTempFolder() + QStringLiteral("tempo.xml"), answer.fBody);
}

void TForm1::fritzxml_auslesen()
{
    DownloadFile();
    const QString path = PrivateTempFolder() + QStringLiteral("tempo.xml");
    const QDomDocument document = ParseXml(ReadSmallFile(path, QStringLiteral("tempo.xml")),
                                           QStringLiteral("jason_boxinfo.xml von ") + RouterHost());
    const QDomElement root = document.documentElement();
    const auto element = [&root](const char *aName) { return root.firstChildElement(QLatin1String(aName)).text(); };

    const QString model = QStringLiteral("Modell: ") + element("j:Name");
    const QString firmware = QStringLiteral("Firmware: ") + element("j:Version") + QStringLiteral(" OEM: ") + element("j:OEM")
        + QStringLiteral(" LANG: ") + element("j:Lang") + QStringLiteral(" Annex: ") + element("j:Annex")
        + QStringLiteral(" Country: ") + element("j:Country") + QStringLiteral(" Flag: ") + element("j:Flag");
    const QString serial = QStringLiteral("Seriennummer: ") + element("j:Serial");
    fView.SetLabelText(QStringLiteral("friendlyName"), model);
    fView.SetLabelText(QStringLiteral("modellnumber"), firmware);
    fView.SetLabelText(QStringLiteral("UDN"), serial);
    QFile::remove(path);
    ShowBalloon(QStringLiteral("Fritzbox Infos"), fView.LabelText(QStringLiteral("friendlyName")) + kCrLf
                    + fView.LabelText(QStringLiteral("modellnumber")) + kCrLf + fView.LabelText(QStringLiteral("UDN")));
}

namespace {

// the text of the counter aElement in the traffic file: empty counts as 0; anything else
// must be a number that is not negative
quint64 Counter(const QString &aXml, const QString &aElement)
{
    const QString text = tag_auslesen(aXml, u'<' + aElement + u'>');
    if (text.isEmpty())
        return 0;
    qint64 value = 0;
    if (!TryStrToInt64(StringToAnsi(text), value) || value < 0)
        throw TConvertError(QStringLiteral("Ungültiger Zählerstand in ") + kTrafficFile + QStringLiteral(", ") + aElement
                            + QStringLiteral(": '") + ErrorExcerpt(text) + u'\'');
    return quint64(value);
}

} // namespace

void TForm1::fritzxml1_auslesen()
{
    const QString path = QDir::current().filePath(kTrafficFile);
    const QString xml = ParseXml(ReadSmallFile(path, kTrafficFile), kTrafficFile).toString(-1);

    const QString receivedText = bytes_formatieren(0, Counter(xml, QStringLiteral("NewTotalBytesReceived")));
    fView.SetLabelText(QStringLiteral("lblLocalHostValue"), receivedText);
    const QString sentText = bytes_formatieren(0, Counter(xml, QStringLiteral("NewTotalBytesSent")));
    fView.SetLabelText(QStringLiteral("lblLocalIPValue"), sentText);
    const QString sent64Text = bytes_formatieren(0, Counter(xml, QStringLiteral("NewX_AVM_DE_TotalBytesSent64")));
    fView.SetLabelText(QStringLiteral("lblLocalIPValue"), fView.LabelText(QStringLiteral("lblLocalIPValue")) + kCrLf + sent64Text);
    const QString received64Text = bytes_formatieren(0, Counter(xml, QStringLiteral("NewX_AVM_DE_TotalBytesReceived64")));
    fView.SetLabelText(QStringLiteral("lblLocalHostValue"),
                       fView.LabelText(QStringLiteral("lblLocalHostValue")) + kCrLf + received64Text);

    fView.SetLabelText(QStringLiteral("lblSocketIPValue"), tag_auslesen(xml, QStringLiteral("<NewDNSServer1>")));
    fView.SetLabelText(QStringLiteral("lblSocketPortValue"), tag_auslesen(xml, QStringLiteral("<NewDNSServer2>")));
    fView.SetLabelText(QStringLiteral("lbl1"),
                       QStringLiteral("WANAccessType: ") + tag_auslesen(xml, QStringLiteral("<NewX_AVM_DE_WANAccessType>")));

    AppendLine(ProgramFile(QStringLiteral("verbrauch.txt")),
               FormatLogTimestamp(QDateTime::currentDateTime()) + QStringLiteral(" NewTotalBytesSent: ") + sentText
                   + QStringLiteral(" NewTotalBytesReceived: ") + receivedText + QStringLiteral(" TotalBytesReceived64: ")
                   + received64Text + QStringLiteral(" TotalBytesSent64: ") + sent64Text);
}

void TForm1::StartTrafficHelper(bool aAllowSibling)
{
    const QString script = ProgramFile(QStringLiteral("Fritzbox.ps1"));
    // the command text is what the helper gets; split as the shell would, it is these two
    const QStringList arguments{QStringLiteral("-Command"), TrafficHelperScript(script)};
    if (aAllowSibling && QFileInfo::exists(ProgramFile(QStringLiteral("Pegelwerk")))) {
        // a bare name: found on the PATH, or next to this program
        QString sibling = QStandardPaths::findExecutable(QStringLiteral("Pegelwerk"));
        if (sibling.isEmpty())
            sibling = QStandardPaths::findExecutable(QStringLiteral("Pegelwerk"), {QCoreApplication::applicationDirPath()});
        if (!sibling.isEmpty())
            StartDetached(sibling, arguments);
        return;
    }
    const QString powershell = QStandardPaths::findExecutable(QStringLiteral("pwsh"));
    if (!powershell.isEmpty())
        StartDetached(powershell, arguments);
}

void TForm1::RunScript(const QString &aScript, const QString &aSuccess)
{
    const bool started = ShellOpen(ProgramFile(QStringLiteral("scripte/") + aScript), ProgramFile(QStringLiteral("logs/")));
    fView.ShowBox(TBoxKind::Information, QString::fromUtf8(kApplicationTitle),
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
