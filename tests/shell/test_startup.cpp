/*
 * Drives TForm1 through TFormFixture against a simulated call monitor (fRouter), a web server for
 * the router's pages (fWeb) and a window that records every operation as a JSON line (fWindow).
 * The tests compare those lines, often whole and in order. They check how settings are read and
 * checked, and what the start-up shows and in which order. They also check how a lost call monitor
 * connection is announced and healed, how a settings file changed while the program runs is taken
 * over once its settle timer fires, and which boxes a router that is away at the start produces.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "TFormFixture.h"
#include "TNamedRow.h"
#include "TReservedPort.h"
#include "TSettings.h"
#include "TWaitFor.h"

namespace {

// The operations the start-up emits first, in this order: the connection labels are emptied and
// the three panes cleared before anything is shown.
const QString kCleared[] = {
    QStringLiteral("{\"op\":\"label\",\"name\":\"lblRemoteIPValue\",\"text\":\"\"}"),
    QStringLiteral("{\"op\":\"label\",\"name\":\"lblRemotePortValue\",\"text\":\"\"}"),
    QStringLiteral("{\"op\":\"label\",\"name\":\"lblRemoteHostValue\",\"text\":\"\"}"),
    QStringLiteral("{\"op\":\"label\",\"name\":\"lblSocketIPValue\",\"text\":\"\"}"),
    QStringLiteral("{\"op\":\"label\",\"name\":\"lblSocketPortValue\",\"text\":\"\"}"),
    QStringLiteral("{\"op\":\"label\",\"name\":\"lblLocalIPValue\",\"text\":\"\"}"),
    QStringLiteral("{\"op\":\"clear\",\"name\":\"mmoCalls\"}"),
    QStringLiteral("{\"op\":\"clear\",\"name\":\"mmoLog\"}"),
    QStringLiteral("{\"op\":\"clear\",\"name\":\"anruferInfo\"}"),
};

} // namespace

// One row of settings expectations; the last two fields default to notifications on and the
// five-minute traffic refresh, so most rows leave them out.
struct TSettingsCase
{
    const char *fName;
    QByteArray fFile; // section MAIN; null: no settings file at all
    const char *fIp;
    int fPort;
    int fWatchdogMs; // 0: no watchdog
    // The start pause in milliseconds as the form holds it; the file gives it in seconds as WARTE,
    // so WARTE=5 yields 5000.
    int fPauseMs;
    const char *fIpExtern;
    bool fNotifications = true;
    int fTrafficMs = 300000; // 0: no traffic refresh
};

class StartupSettings : public TFormFixture, public testing::WithParamInterface<TSettingsCase>
{};

TEST_P(StartupSettings, AreReadWithTheirRules)
{
    // A null fFile removes the settings file the fixture laid down, so only the defaults are read.
    if (GetParam().fFile.isNull())
        QFile::remove(fHome.filePath(QStringLiteral("fritz_config.cfg")));
    else
        WriteConfig(GetParam().fFile);
    // Only ReadSettings and SetUpTimers run, without FormCreate, so no connection is made; Tmr1
    // follows bleib_online and Tmr2 follows traffic_minuten.
    TForm1 &form = MakeForm();
    form.ReadSettings();
    form.SetUpTimers();
    EXPECT_EQ(form.Settings().ip, QString::fromUtf8(GetParam().fIp));
    EXPECT_EQ(form.Settings().port, GetParam().fPort);
    EXPECT_EQ(form.Tmr1().isActive(), GetParam().fWatchdogMs > 0);
    if (GetParam().fWatchdogMs > 0) {
        EXPECT_EQ(form.Tmr1().interval(), GetParam().fWatchdogMs);
    }
    EXPECT_EQ(form.Settings().StartPauseMs, GetParam().fPauseMs);
    EXPECT_EQ(form.Settings().ip_extern, QString::fromUtf8(GetParam().fIpExtern));
    EXPECT_EQ(form.Settings().benachrichtigung, GetParam().fNotifications);
    EXPECT_EQ(form.Tmr2().isActive(), GetParam().fTrafficMs > 0);
    if (GetParam().fTrafficMs > 0) {
        EXPECT_EQ(form.Tmr2().interval(), GetParam().fTrafficMs);
    }
}

// Worked rows: bleib_online=10 is raised to 30000 ms and 45 gives 45000 ms, while a negative value
// turns the watchdog off; WARTE that is negative or no number keeps 1000 ms; keys match in any
// case, as PORT=77 shows; traffic_minuten=2 gives 120000 ms, 0 stops the timer, and 1441 keeps the
// default of 300000.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSettings,
    testing::Values(
        TSettingsCase {"NoSettingsFile", QByteArray(), "fritz.box", 1012, 0, 1000, "http://checkip.dyndns.org/"},
        TSettingsCase {"WatchdogRaisedTo30", "IP=192.0.2.1\r\nbleib_online=10\r\n", "192.0.2.1", 1012, 30000, 1000,
                       "http://checkip.dyndns.org/"},
        TSettingsCase {"Watchdog45", "bleib_online=45\r\n", "fritz.box", 1012, 45000, 1000,
                       "http://checkip.dyndns.org/"},
        TSettingsCase {"NegativeWatchdogIsOff", "bleib_online=-5\r\n", "fritz.box", 1012, 0, 1000,
                       "http://checkip.dyndns.org/"},
        TSettingsCase {"HexadecimalPort", "port=0x3F4\r\n", "fritz.box", 1012, 0, 1000, "http://checkip.dyndns.org/"},
        TSettingsCase {"PortNotANumber", "port=zwölf\r\n", "fritz.box", 1012, 0, 1000, "http://checkip.dyndns.org/"},
        TSettingsCase {"Pause5", "WARTE=5\r\n", "fritz.box", 1012, 0, 5000, "http://checkip.dyndns.org/"},
        TSettingsCase {"PauseNegative", "WARTE=-3\r\n", "fritz.box", 1012, 0, 1000, "http://checkip.dyndns.org/"},
        TSettingsCase {"PauseNotANumber", "WARTE=lang\r\n", "fritz.box", 1012, 0, 1000, "http://checkip.dyndns.org/"},
        TSettingsCase {"EmptyIpEchoStaysEmptyUntilTheStart", "IP_EXTERN=\r\n", "fritz.box", 1012, 0, 1000, ""},
        TSettingsCase {"OwnIpEcho", "ip_extern=http://echo.example/\r\n", "fritz.box", 1012, 0, 1000,
                       "http://echo.example/"},
        TSettingsCase {"KeyInOtherCase", QByteArray("PORT=77\r\n"), "fritz.box", 77, 0, 1000,
                       "http://checkip.dyndns.org/"},
        TSettingsCase {"NotificationsOff", "benachrichtigung=0\r\n", "fritz.box", 1012, 0, 1000,
                       "http://checkip.dyndns.org/", false},
        TSettingsCase {"NotificationsOn", "Benachrichtigung=1\r\n", "fritz.box", 1012, 0, 1000,
                       "http://checkip.dyndns.org/", true},
        TSettingsCase {"TrafficEveryTwoMinutes", "traffic_minuten=2\r\n", "fritz.box", 1012, 0, 1000,
                       "http://checkip.dyndns.org/", true, 120000},
        TSettingsCase {"TrafficOnlyAtTheStart", "traffic_minuten=0\r\n", "fritz.box", 1012, 0, 1000,
                       "http://checkip.dyndns.org/", true, 0},
        TSettingsCase {"TrafficPastADayKeepsTheDefault", "traffic_minuten=1441\r\n", "fritz.box", 1012, 0, 1000,
                       "http://checkip.dyndns.org/", true, 300000}),
    [](const testing::TestParamInfo<TSettingsCase> &aInfo) { return std::string(aInfo.param.fName); });

struct TTrayCase
{
    const char *fName;
    QStringList fArguments;
    bool fStartsInTray;
};

class StartupOrder : public TFormFixture, public testing::WithParamInterface<TTrayCase>
{};

TEST_P(StartupOrder, ShowsStatusConnectsAndHonoursTheTraySwitch)
{
    // The router pages are served so that the status labels and the info balloon get filled; the
    // start-up's lines are then compared whole and in order.
    ServeRouterPages();
    StartUp(MakeForm(GetParam().fArguments));

    QStringList expected(std::begin(kCleared), std::end(kCleared));
    expected << Label("Laufzeit", QStringLiteral("Laufzeit der Box\r\n01 J. 02 Mon. 03 Tage 04 Std "))
             << Label("boxstarts", QStringLiteral("Boxneustarts: 12"))
             << Label("lblConnIpExternValue", QStringLiteral("Externe IP: 203.0.113.7"))
             << Label("lblRemoteIPValue", QStringLiteral("127.0.0.1"))
             << Label("lblRemotePortValue", QString::number(fRouter.Port()))
             << Label("lblRemoteHostValue", QStringLiteral("localhost"))
             << Tooltip(QStringLiteral("Tonwacht – verbunden mit 127.0.0.1"));
    // Only a sole lowercase "/tray" starts in the tray: the rows with "/TRAY", or with "/tray" as
    // the second argument, expect no window, taskbar or tray lines.
    if (GetParam().fStartsInTray) {
        expected << QStringLiteral("{\"op\":\"window\",\"state\":\"minimized\"}")
                 << QStringLiteral("{\"op\":\"taskbar\",\"visible\":true}")
                 << QStringLiteral("{\"op\":\"tray\",\"visible\":true}");
    }
    const QString model = QStringLiteral("Modell: FRITZ!Box 7590");
    const QString firmware =
        QStringLiteral("Firmware: 154.07.57 OEM: avm LANG: de Annex: B Country: 049 Flag: mesh_master");
    const QString serial = QStringLiteral("Seriennummer: 989BCB123456");
    // The balloon repeats the three info labels joined by CRLF, quoted with TJsonWindow::Quote so
    // that the expected line matches byte for byte.
    expected << Label("friendlyName", model) << Label("modellnumber", firmware) << Label("UDN", serial)
             << QStringLiteral(
                    "{\"op\":\"balloon\",\"title\":\"Fritzbox Infos\",\"text\":%1,\"icon\":\"info\",\"seconds\":10}")
                    .arg(TJsonWindow::Quote(model + QStringLiteral("\r\n") + firmware + QStringLiteral("\r\n")
                                            + serial));
    EXPECT_EQ(fWindow.Lines(), expected);
    // The call monitor connection is made by the same start-up.
    EXPECT_TRUE(fRouter.WaitForAccepts(1, 2000));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupOrder,
    testing::Values(TTrayCase {"Normal", {}, false}, TTrayCase {"Tray", {QStringLiteral("/tray")}, true},
                    TTrayCase {"TrayInCapitals", {QStringLiteral("/TRAY")}, false},
                    TTrayCase {"TrayAsSecondArgument", {QStringLiteral("x"), QStringLiteral("/tray")}, false}),
    [](const testing::TestParamInfo<TTrayCase> &aInfo) { return std::string(aInfo.param.fName); });

using StartupConnection = TFormFixture;

TEST_F(StartupConnection, FailureBoxThenReconnectsOnItsOwn)
{
    // the router comes up after the computer: nothing listens yet on the configured port
    const int port = fRouter.Port();
    // The simulator's port is kept and the simulator stopped, so the settings name a port where
    // nothing listens; a new simulator takes that port later.
    fRouter.Stop();
    WriteConfig(RouterSettings(port));
    TForm1 &form = MakeForm();
    StartUp(form);

    const QStringList warnings = fWindow.Lines().filter(QStringLiteral("\"kind\":\"warning\""));
    // The failure at the start gives exactly one warning box and one tooltip; the box names the
    // port, has a blank line before its details and ends with the fixed position x 115, y 90.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(fWindow.Lines().filter(QStringLiteral("\"tooltip\"")),
              QStringList {Tooltip(QStringLiteral("Tonwacht – keine Verbindung zu 127.0.0.1"))});
    const QString box = warnings.first();
    EXPECT_TRUE(box.startsWith(QStringLiteral("{\"op\":\"box\",\"kind\":\"warning\",\"caption\":\"Warnung\",\"text\":"
                                              "\"Die Verbindung konnte nicht hergestellt werden.\\r\\n")));
    EXPECT_TRUE(box.contains(QStringLiteral("Port 1012")));
    EXPECT_TRUE(box.contains(QStringLiteral("\\r\\n\\r\\n")));
    EXPECT_TRUE(box.endsWith(QStringLiteral(",\"x\":115,\"y\":90}")));

    // later attempts wait longer, up to the limit
    EXPECT_TRUE(WaitFor([&form] { return form.ReconnectDelay() == 200; }, 3000));

    // A router that comes up later is found by the form's own reconnect attempts, with nothing
    // done by the test.
    TCallMonitorSim lateRouter;
    ASSERT_TRUE(lateRouter.Start(port));
    ASSERT_TRUE(WaitFor([&form] { return form.CallMonitor()->IsConnected(); }, 3000));
    // The balloon is the last thing the reconnect emits, so waiting for it makes sure the three
    // lines compared below are all there.
    ASSERT_TRUE(WaitFor([this] { return fWindow.Lines().last().contains(QStringLiteral("\"balloon\"")); }));
    EXPECT_TRUE(fWindow.Lines().contains(Label("lblRemoteIPValue", QStringLiteral("127.0.0.1"))));
    // the warning box said it was away; its return is announced once
    EXPECT_EQ(fWindow.Lines().mid(fWindow.Lines().size() - 3),
              (QStringList {Tooltip(QStringLiteral("Tonwacht – verbunden mit 127.0.0.1")),
                            Append("mmoLog", QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt")),
                            Balloon(QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt"),
                                    QStringLiteral("Verbunden mit 127.0.0.1."))}));
    // The failure at the start gave a box, not a balloon, so the return's balloon is the only one.
    EXPECT_EQ(fWindow.Lines().filter(QStringLiteral("\"balloon\"")).size(), 1);
}

TEST_F(StartupConnection, PortOutOfRangeIsNamedAndTheDefaultHolds)
{
    WriteConfig(RouterSettings(70000));
    TForm1 &form = MakeForm();
    StartUp(form);
    // A port of 70000 lies outside 1 to 65535: the call monitor keeps the default 1012 and the log
    // names the refused value and what holds instead.
    EXPECT_EQ(form.CallMonitor()->Port(), 1012);
    EXPECT_TRUE(fWindow.Lines().contains(Append(
        "mmoLog", QStringLiteral("Einstellung port=70000 nicht übernommen: kein Port (1–65535); es gilt 1012"))));
}

TEST_F(StartupConnection, RouterRestartIsShownAndHealed)
{
    WriteConfig(RouterSettings());
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fWindow.Clear();

    // Closing the simulator's client connections drops the form's connection; the six lines that
    // follow are compared in order: log, the three emptied labels, tooltip, balloon.
    fRouter.CloseClients();
    ASSERT_TRUE(WaitFor([this] { return fWindow.Lines().size() >= 6; }));
    EXPECT_EQ(fWindow.Lines().mid(0, 6),
              (QStringList {Append("mmoLog", QStringLiteral("Anrufmonitor: Verbindung getrennt")),
                            Label("lblRemoteIPValue", QString()), Label("lblRemotePortValue", QString()),
                            Label("lblRemoteHostValue", QString()),
                            Tooltip(QStringLiteral("Tonwacht – keine Verbindung zu 127.0.0.1")),
                            Balloon(QStringLiteral("Anrufmonitor: Verbindung getrennt"),
                                    QStringLiteral("Keine Verbindung zu 127.0.0.1. Tonwacht verbindet sich wieder, "
                                                   "sobald die FRITZ!Box antwortet."))}));

    ASSERT_TRUE(WaitFor([&form] { return form.CallMonitor()->IsConnected(); }, 3000));
    // A second accept shows the form connected anew rather than keeping the old socket.
    EXPECT_TRUE(fRouter.WaitForAccepts(2, 2000));
    ASSERT_TRUE(WaitFor([this] { return fWindow.Lines().last().contains(QStringLiteral("\"balloon\"")); }));
    EXPECT_EQ(fWindow.Lines().mid(fWindow.Lines().size() - 2),
              (QStringList {Append("mmoLog", QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt")),
                            Balloon(QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt"),
                                    QStringLiteral("Verbunden mit 127.0.0.1."))}));
    EXPECT_TRUE(fWindow.Lines().contains(Label("lblRemotePortValue", QString::number(fRouter.Port()))));

    // calls arrive over the new connection
    fRouter.Broadcast("d;DISCONNECT;0;5;");
    // A call line on the new connection still reaches a balloon.
    EXPECT_TRUE(WaitFor([this] { return fWindow.Lines().last().contains(QStringLiteral("\"balloon\"")); }));
}

TEST_F(StartupConnection, WatchdogForcesAFreshConnection)
{
    WriteConfig(RouterSettings());
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fWindow.Clear();

    // Expiring the watchdog while connected drops and remakes the connection: a second accept and
    // the four status lines, but no log line and no balloon.
    Expire(form.Tmr1());
    EXPECT_TRUE(fRouter.WaitForAccepts(2, 2000));
    ASSERT_TRUE(WaitFor([this] { return fWindow.Lines().size() >= 4; }));
    // a fresh connection in place of a working one is nothing to announce
    EXPECT_EQ(fWindow.Lines(),
              (QStringList {Label("lblRemoteIPValue", QStringLiteral("127.0.0.1")),
                            Label("lblRemotePortValue", QString::number(fRouter.Port())),
                            Label("lblRemoteHostValue", QStringLiteral("localhost")),
                            Tooltip(QStringLiteral("Tonwacht – verbunden mit 127.0.0.1"))}));

    // a tick that cannot reach the router any more says so and keeps trying
    fRouter.Stop();
    fWindow.Clear();
    // With the simulator stopped, this watchdog tick finds no router: the loss is logged and the
    // reconnect timer runs.
    Expire(form.Tmr1());
    ASSERT_TRUE(WaitFor([this] { return !fWindow.Lines().isEmpty(); }));
    EXPECT_EQ(fWindow.Lines().value(0), Append("mmoLog", QStringLiteral("Anrufmonitor: Verbindung getrennt")));
    EXPECT_TRUE(form.ReconnectTimer().isActive());
}

TEST_F(StartupConnection, ConversionErrorOnTheSocketShowsTheErrorBox)
{
    WriteConfig(RouterSettings());
    StartUp(MakeForm());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fWindow.Clear();
    // A field that should be a whole number but is not leads to an error box that names it.
    fRouter.Broadcast("d;DISCONNECT;0;abc;");
    ASSERT_TRUE(WaitFor([this] { return !fWindow.Lines().isEmpty(); }));
    EXPECT_EQ(fWindow.Lines().first(),
              QStringLiteral("{\"op\":\"box\",\"kind\":\"error\",\"caption\":\"Tonwacht\",\"text\":\"'abc' ist keine "
                             "gültige ganze Zahl\"}"));
    // The next good line still gives a balloon, so the connection outlived the error.
    fRouter.Broadcast("d;DISCONNECT;0;1;");
    EXPECT_TRUE(WaitFor([this] { return fWindow.Lines().last().contains(QStringLiteral("\"balloon\"")); }));
}

TEST_F(StartupConnection, RingRightAfterABadLineInTheSameReadIsShownAndJournaled)
{
    WriteConfig(RouterSettings());
    StartUp(MakeForm());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fWindow.Clear();
    // one write: the bad line and the RING reach the program in the same read
    fRouter.SendRaw("d;DISCONNECT;0;abc;\r\nd;RING;1;0301;0302;SIP0;\r\n");
    ASSERT_TRUE(WaitFor([this] { return !JsonOperations("balloon").isEmpty(); }));
    EXPECT_EQ(fWindow.Lines().first(),
              QStringLiteral("{\"op\":\"box\",\"kind\":\"error\",\"caption\":\"Tonwacht\",\"text\":\"'abc' ist keine "
                             "gültige ganze Zahl\"}"));
    EXPECT_TRUE(fWindow.Lines().contains(Append("mmoCalls", QStringLiteral("Eingehender Anruf"))));
    // The RING after the bad line is handled in full: shown in the calls pane, as a balloon, and
    // journaled in fritzcalls.txt with CRLF.
    EXPECT_TRUE(fWindow.Lines().contains(Balloon(QStringLiteral("\r\n\r\nd;RING;1;0301;0302;SIP0;"))));
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))), "d  Anruf von: 0301 an: 0302\r\n");
}

TEST_F(StartupConnection, StartUpKeepsEventsFlowing)
{
    // a pause of 200 ms and a status page that answers after 300 ms
    WriteConfig(RouterSettings() + "WARTE=1\r\n");
    ServeRouterPages();
    fWeb.Route("GET", "/cgi-bin/system_status", [](const TWebRequest &) {
        TWebResponse page =
            TWebResponse::Text("FRITZ!Box 7590-B-040302-010012-450715-630306-787902-1540750-101716-avm-de");
        page.Delivery.DelayMs = 300;
        return page;
    });
    TFormLimits limits = ShortLimits();
    // One second of WARTE lasts SecondMs here, so WARTE=1 gives the 200 ms pause.
    limits.SecondMs = 200;
    TForm1 &form = MakeForm(limits);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 5 ms timer counts how often events are handled while the start-up runs.
    timer.start(5);
    form.FormCreate();
    // FormCreate returned at once: the pause and the page are waited for in the event loop
    EXPECT_FALSE(form.StartupDone());
    ASSERT_TRUE(WaitFor([&form] { return form.StartupDone(); }, 10000));
    // With at least 500 ms of pause and page delay to wait through, more than ten ticks at 5 ms
    // each show events kept being handled.
    EXPECT_GT(ticks, 10);
    EXPECT_FALSE(fWindow.Lines().filter(QStringLiteral("Laufzeit der Box")).isEmpty());
}

// the settings file changed while the program runs, by hand or by the dialog
using SettingsChange = TFormFixture;

namespace {

// counts the times aTimer fires while this lives, each after the handlers connected before it
class TTimeouts
{
public:
    // The count rises only after the handlers connected before this object have run, since Qt
    // calls the slots of one signal in the order they were connected; fContext ends the connection
    // when this object goes.
    explicit TTimeouts(const QTimer &aTimer)
    {
        QObject::connect(&aTimer, &QTimer::timeout, &fContext, [this] { ++fCount; });
    }
    // A copy or a move would leave the lambda counting into the old object's fCount.
    Q_DISABLE_COPY_MOVE(TTimeouts)

    int Count() const { return fCount; }

private:
    QObject fContext;
    int fCount = 0;
};

} // namespace

TEST_F(SettingsChange, NewPortMovesTheCallMonitorWithoutARestart)
{
    StartUp(MakeForm());
    TForm1 &form = *fForm;
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    TCallMonitorSim secondRouter;
    // Port 0 lets the second simulator take any free port.
    ASSERT_TRUE(secondRouter.Start(0));
    fWindow.Clear();

    // a comment and an unknown key changed as well: only the port matters here
    WriteConfig("; mein Router\r\n" + RouterSettings(secondRouter.Port()) + "farbe=blau\r\n");
    // Waited for until the call monitor is connected on the new router's port, not merely told of
    // it.
    ASSERT_TRUE(WaitFor(
        [&form, &secondRouter] {
            return form.CallMonitor()->IsConnected() && form.CallMonitor()->Port() == secondRouter.Port();
        },
        5000));
    EXPECT_EQ(form.Settings().port, secondRouter.Port());
    const QString address = QStringLiteral("127.0.0.1:") + QString::number(secondRouter.Port());
    ASSERT_TRUE(
        WaitFor([this] { return fWindow.Lines().filter(QStringLiteral("verbunden mit 127.0.0.1:")).size() == 1; }));
    // Three log lines in order: the file taken, the new address, and the connection made to it
    // with host and port.
    EXPECT_EQ(fWindow.Lines().filter(QStringLiteral("mmoLog")),
              (QStringList {Append("mmoLog", QStringLiteral("Einstellungen übernommen")),
                            Append("mmoLog", QStringLiteral("Anrufmonitor: neue Adresse ") + address),
                            Append("mmoLog", QStringLiteral("Anrufmonitor: verbunden mit ") + address)}));
    EXPECT_TRUE(fWindow.Lines().contains(Label("lblRemotePortValue", QString::number(secondRouter.Port()))));
    // a move is no loss of the connection
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("\"balloon\"")).isEmpty());

    // calls come from the new router; the old one is no longer listened to: the form closed
    // its connection, which the old router's simulator sees. The form is connected once
    // connect() returned, the simulator only once it accepted: a line sent before that
    // reaches nobody
    ASSERT_TRUE(WaitFor([this] { return fRouter.ClientCount() == 0; }));
    ASSERT_TRUE(secondRouter.WaitForAccepts(1, 5000));
    // Both routers send a call line; only the new router's, with 5, may reach a balloon.
    fRouter.Broadcast("d;DISCONNECT;0;7;");
    secondRouter.Broadcast("d;DISCONNECT;0;5;");
    ASSERT_TRUE(WaitFor([this] { return !fWindow.Lines().filter(QStringLiteral("\"balloon\"")).isEmpty(); }));
    EXPECT_EQ(fWindow.Lines().filter(QStringLiteral("\"balloon\"")).size(), 1);
    EXPECT_TRUE(
        fWindow.Lines().filter(QStringLiteral("\"balloon\"")).first().contains(QStringLiteral("d;DISCONNECT;0;5;")));
}

TEST_F(SettingsChange, SameBytesWrittenAgainChangeNothing)
{
    StartUp(MakeForm());
    TForm1 &form = *fForm;
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fWindow.Clear();
    // the form takes the file over when its settle timer fires: after that, it was read
    const TTimeouts taken(form.SettingsSettle());
    // The same settings bytes written again: the file is read, yet nothing is shown and the router
    // is not connected again.
    WriteConfig(RouterSettings());
    ASSERT_TRUE(WaitFor([&taken] { return taken.Count() > 0; }, 5000));
    EXPECT_EQ(fWindow.Lines(), QStringList());
    // One accept means the call monitor kept its first connection.
    EXPECT_EQ(fRouter.AcceptCount(), 1);
}

TEST_F(SettingsChange, FirstStartAsksForTheSettingsBeforeTheRouter)
{
    ASSERT_TRUE(QFile::remove(fHome.filePath(QStringLiteral("fritz_config.cfg"))));
    TForm1 &form = MakeForm();
    form.FormCreate();
    ASSERT_FALSE(fWindow.Lines().isEmpty());
    // With no settings file, the very first operation asks for the settings dialog on the file's
    // path.
    EXPECT_EQ(fWindow.Lines().first(),
              QStringLiteral("{\"op\":\"settings\",\"file\":%1}")
                  .arg(TJsonWindow::Quote(fHome.filePath(QStringLiteral("fritz_config.cfg")))));
    // the console window has no dialog: the start-up goes on with the defaults
    EXPECT_TRUE(WaitFor([&form] { return form.StartupDone(); }, 30000));
    EXPECT_EQ(form.Settings().ip, QStringLiteral("fritz.box"));
}

namespace {

/// A recording window whose settings dialog the user closes without saving. Before, it
/// lays down the settings file aSettings, as if it had been there: so the router that does
/// not answer stands on loopback in place of fritz.box, which no test may look up.
class TCancellingWindow : public TRecordingWindow
{
public:
    // The file the dialog was asked for; stays empty when the form never asked.
    QString fFile;
    QByteArray fSettings;

    void ShowSettings(const QString &aFile, std::function<void(bool aSaved)> aClosed) override
    {
        fFile = aFile;
        // A null fSettings writes nothing, so the file stays missing.
        if (!fSettings.isNull()) {
            EXPECT_TRUE(WriteFileBytes(aFile, "[MAIN]\r\n" + fSettings));
        }
        // The closing is then left to the recording window's own ShowSettings with aClosed.
        TRecordingWindow::ShowSettings(aFile, std::move(aClosed));
    }
};

// The full text of the one box a cancelled first start shows when the call monitor does not
// answer; each box is compared by its start.
const QString kNotSetUp = QStringLiteral(
    "Tonwacht hat die FRITZ!Box nicht erreicht. Die Verbindung zu ihr ist noch nicht eingerichtet.\r\n\r\n"
    "Öffnen Sie „Einstellungen…“ (im Fenster oder im Menü des Tray-Symbols) und tragen Sie die Adresse Ihrer "
    "FRITZ!Box ein. Danach verbindet sich Tonwacht von selbst.\r\n\r\n"
    "Einzelheiten stehen in den Meldungen im Fenster.");

struct TRouterAwayRow : TNamedRow<TRouterAwayRow>
{
    bool fCancelled; ///< a first start whose settings dialog closed unsaved; else the file was there
    bool fMonitorUp; ///< the call monitor answers (the router's web server never does)
    /// the boxes shown, each as "kind: start of the text", in order; "<raw>" stands for
    /// "Die Datei http://127.0.0.1:<web port>/jason_boxinfo.xml kann nicht geladen werden"
    QStringList fBoxes;
};

class RouterAwayAtTheStart : public TFormFixture, public testing::WithParamInterface<TRouterAwayRow>
{
protected:
    /// the form's window; it outlives the form, which the fixture ends in TearDown
    TCancellingWindow fCancelling;
};

} // namespace

// after a first start whose dialog was cancelled, a router that does not answer is not set up
// yet: one box in plain words, the addresses in the log pane. With settings, the router's
// failures keep their boxes.
TEST_P(RouterAwayAtTheStart, ShowsItsBoxes)
{
    const TRouterAwayRow &row = GetParam();
    // Two reserved ports: one serves as the router's web port, the other as the call monitor port
    // in the rows where the monitor is away.
    const TReservedPort web;
    const TReservedPort monitor;
    ASSERT_GT(web.Port(), 0);
    ASSERT_GT(monitor.Port(), 0);
    const int port = row.fMonitorUp ? fRouter.Port() : monitor.Port();
    const QByteArray webPort = QByteArray::number(web.Port());
    // Every web address, the IP echo and tellows_host included, points at the web port, so no
    // request leaves the loopback.
    const QByteArray settings = "IP=127.0.0.1\r\nport=" + QByteArray::number(port) + "\r\nwebport=" + webPort
        + "\r\nIP_EXTERN=http://127.0.0.1:" + webPort + "/checkip\r\ntellows_host=127.0.0.1:" + webPort + "\r\n";
    TCancellingWindow &window = fCancelling;
    // For a cancelled first start the file is removed and the window writes the settings during
    // ShowSettings, as if they had been there.
    if (row.fCancelled) {
        ASSERT_TRUE(QFile::remove(fHome.filePath(QStringLiteral("fritz_config.cfg"))));
        window.fSettings = settings;
    } else {
        WriteConfig(settings);
    }
    // The form is made directly on the cancelling window, so that window's ShowSettings is the one
    // called.
    fForm = std::make_unique<TForm1>(window, QStringList(), ShortLimits());
    TForm1 &form = *fForm;
    StartUp(form);
    // fFile is set only when the form asked for the settings dialog, which it does here only on a
    // first start.
    EXPECT_EQ(!window.fFile.isEmpty(), row.fCancelled);
    // the router object comes after the window shows; nothing is shown after it
    if (row.fCancelled) {
        ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }, 10000));
    }

    const QString raw = QStringLiteral("Die Datei http://127.0.0.1:") + QString::fromLatin1(webPort)
        + QStringLiteral("/jason_boxinfo.xml kann nicht geladen werden");
    QStringList boxes;
    QStringList log;
    // Each recorded line is parsed as JSON: boxes are collected as "kind: text" in order, and
    // mmoLog appends as log text.
    for (const QString &line : window.Lines()) {
        const QJsonObject operation = QJsonDocument::fromJson(line.toUtf8()).object();
        const QString text = operation.value(QStringLiteral("text")).toString();
        if (operation.value(QStringLiteral("op")) == QStringLiteral("box")) {
            boxes.append(operation.value(QStringLiteral("kind")).toString() + QStringLiteral(": ") + text);
            if (row.fCancelled) {
                // After a cancelled first start no box carries a position, and each is captioned
                // Tonwacht.
                EXPECT_FALSE(operation.contains(QStringLiteral("x"))) << line.toStdString();
                EXPECT_EQ(operation.value(QStringLiteral("caption")).toString(), QStringLiteral("Tonwacht"));
            }
        } else if (operation.value(QStringLiteral("name")) == QStringLiteral("mmoLog")) {
            log.append(text);
        }
    }
    ASSERT_EQ(boxes.size(), row.fBoxes.size()) << boxes.join(u'\n').toStdString();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QString expected = row.fBoxes.at(i);
        // The placeholder is filled in so one row text serves any reserved web port; only the
        // start of each box is compared.
        expected.replace(QStringLiteral("<raw>"), raw);
        EXPECT_TRUE(boxes.at(i).startsWith(expected)) << boxes.at(i).toStdString();
    }
    if (row.fCancelled) {
        // the addresses are for the log pane, where they help to find the problem
        EXPECT_EQ(log.filter(raw).size(), 1) << log.join(u'\n').toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("Anrufmonitor: keine Verbindung zu 127.0.0.1:") + QString::number(port)),
                  !row.fMonitorUp)
            << log.join(u'\n').toStdString();
        EXPECT_EQ(form.CallMonitor()->IsConnected(), row.fMonitorUp);
    }
}

// With a settings file, both the connection warning and the page error box appear; a cancelled
// first start shows only kNotSetUp, or no box when the call monitor answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouterAwayAtTheStart,
    testing::Values(TRouterAwayRow {"CancelledFirstStartWithoutRouter", true, false,
                                    QStringList {QStringLiteral("warning: ") + kNotSetUp}},
                    // the router is reached: its missing pages are only in the log
                    TRouterAwayRow {"CancelledFirstStartWithCallMonitor", true, true, QStringList()},
                    TRouterAwayRow {"SettingsWithoutRouter",
                                    false,
                                    false,
                                    {QStringLiteral("warning: Die Verbindung konnte nicht hergestellt werden.\r\n"),
                                     QStringLiteral("error: <raw>: ")}}),
    [](const testing::TestParamInfo<TRouterAwayRow> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(SettingsChange, BadValuesAreRefusedAloneAndTheOtherChangesTaken)
{
    StartUp(MakeForm());
    TForm1 &form = *fForm;
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fWindow.Clear();
    QByteArray settings = RouterSettings();
    // The port becomes -5, and bleib_online=oft is no whole number; vorwahl=089 is the one good
    // change.
    settings.replace("port=" + QByteArray::number(fRouter.Port()), "port=-5");
    WriteConfig(settings + "vorwahl=089\r\nbleib_online=oft\r\n");
    // vorwahl serves as the marker that the file was taken.
    ASSERT_TRUE(WaitFor([&form] { return form.Settings().Action.Vorwahl == QLatin1String("089"); }, 5000));
    // A refused port keeps the running port, not the default 1012 that holds at the start; the
    // refused watchdog keeps 0.
    EXPECT_EQ(form.Settings().port, fRouter.Port());
    EXPECT_EQ(form.Settings().bleib_online, 0);
    const QString port = QStringLiteral("Einstellung port=-5 nicht übernommen: kein Port (1–65535); es gilt ")
        + QString::number(fRouter.Port());
    const QString watchdog =
        QStringLiteral("Einstellung bleib_online=oft nicht übernommen: keine ganze Zahl; es gilt 0");
    // One log line per refusal, then one balloon joining both with CRLF.
    EXPECT_EQ(fWindow.Lines(),
              (QStringList {
                  Append("mmoLog", QStringLiteral("Einstellungen übernommen")), Append("mmoLog", port),
                  Append("mmoLog", watchdog),
                  Balloon(QStringLiteral("Einstellung nicht übernommen"), port + QStringLiteral("\r\n") + watchdog)}));
}

TEST_F(SettingsChange, UnusableFileKeepsWhatRunsAndIsToldOncePerReason)
{
    StartUp(MakeForm());
    TForm1 &form = *fForm;
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fWindow.Clear();
    const QString path = fHome.filePath(QStringLiteral("fritz_config.cfg"));
    // Bytes with no [MAIN] section make the file unusable.
    ASSERT_TRUE(WriteFileBytes(path,
                               "\x7F"
                               "ELF\x02\x01\x01"));
    const QString noMain = QStringLiteral("Einstellungen nicht übernommen: Die Datei ") + path
        + QStringLiteral(" hat keinen Abschnitt [MAIN]");
    ASSERT_TRUE(WaitFor([this, &noMain] { return fWindow.Lines().contains(Append("mmoLog", noMain)); }, 5000));
    // other bytes for the same reason, and a file made beside it, tell nothing new; they
    // are read on their own once the settle timer fired after them
    const TTimeouts taken(form.SettingsSettle());
    // Another file without [MAIN], and a file beside it, must not tell the same reason again.
    ASSERT_TRUE(WriteFileBytes(path, "[ANDERS]\r\nport=1\r\n"));
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("daneben.txt")), "x"));
    ASSERT_TRUE(WaitFor([&taken] { return taken.Count() > 0; }, 5000));
    // a later marker: the file deleted is another reason
    ASSERT_TRUE(QFile::remove(path));
    const auto told = [this] {
        return fWindow.Lines()
            .filter(QStringLiteral("\"name\":\"mmoLog\""))
            .filter(QStringLiteral("Einstellungen nicht übernommen: Die Datei "));
    };
    // Two told lines: the missing section and the deleted file, the later one differing from
    // noMain.
    ASSERT_TRUE(WaitFor([&told] { return told().size() == 2; }, 5000));
    EXPECT_NE(told().last(), Append("mmoLog", noMain));
    EXPECT_EQ(fWindow.Lines().filter(noMain).size(), 2) << "one log line and one balloon";
    // Two balloons, one per reason.
    EXPECT_EQ(fWindow.Lines().filter(QStringLiteral("\"balloon\"")).size(), 2);
    // The running settings are kept and the call monitor is not reconnected.
    EXPECT_EQ(form.Settings().port, fRouter.Port());
    EXPECT_EQ(form.Settings().ip, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(fRouter.AcceptCount(), 1);

    // made again: taken
    WriteConfig(RouterSettings() + "vorwahl=030\r\n");
    ASSERT_TRUE(WaitFor([&form] { return form.Settings().Action.Vorwahl == QLatin1String("030"); }, 5000));
    EXPECT_TRUE(fWindow.Lines().contains(Append("mmoLog", QStringLiteral("Einstellungen übernommen"))));
    // The address and port are as before, so taking the file makes no new connection.
    EXPECT_EQ(fRouter.AcceptCount(), 1);
}

TEST_F(SettingsChange, UnusableFileAtTheStartIsNamedAndTheDefaultsHold)
{
    const QString path = fHome.filePath(QStringLiteral("fritz_config.cfg"));
    ASSERT_TRUE(QFile::remove(path));
    // A folder at the settings path makes the file unreadable from the start.
    ASSERT_TRUE(QDir().mkdir(path));
    // the fixture reads the settings as the start-up does
    TForm1 &form = MakeForm();
    EXPECT_EQ(form.Settings().ip, QStringLiteral("fritz.box"));
    EXPECT_EQ(form.Settings().port, 1012);
    const QStringList log = fWindow.Lines().filter(QStringLiteral("mmoLog"));
    // Exactly one log line names the file and says the defaults hold.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QStringLiteral("Einstellungen nicht gelesen: Die Datei ") + path))
        << log.first().toStdString();
    EXPECT_TRUE(log.first().endsWith(QStringLiteral("; es gelten die Voreinstellungen\"}")))
        << log.first().toStdString();
}
