// tonwacht-box against the simulated router on loopback: every command, its output, its
// exit status, and that neither password nor session id is ever written.

#include <functional>
#include <optional>

#include <sys/stat.h>

#include <QDir>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TBoxCommand.h"
#include "TPrintTo.h"
#include "TRouterPages.h"
#include "TTestFiles.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

class BoxCommandTest : public ::testing::Test
{
protected:
    // Both simulated servers start on port 0, so each gets a free port, and the settings file is
    // then written with the ports they actually got; if any step fails the test stops before Run
    // can use a half-built router.
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(fWeb.Start(0));
        ASSERT_TRUE(fSoap.Start(0));
        // The settings file holds only the [MAIN] section with IP, webport and soapport, in CRLF
        // lines; tests that replace or break this file restore it from these same bytes.
        ASSERT_TRUE(WriteFileBytes(SettingsFile(),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nwebport=" + QByteArray::number(fWeb.Port())
                                       + "\r\nsoapport=" + QByteArray::number(fSoap.Port()) + "\r\n"));
    }

    // Run hands this path to TBoxCommand, and the FIFO case replaces exactly this file, so every
    // test in the fixture reads its router address from here.
    QString SettingsFile() const { return fHome.filePath(QStringLiteral("fritz_config.cfg")); }

    /// Runs tonwacht-box in-process with the password aPassword in the environment (none
    /// when empty); fills fOutput and fErrors.
    TBoxExit Run(const QStringList &aArguments, const QString &aPassword = TWebUiSim::kDefaultPassword)
    {
        // The environment starts empty instead of from the system, so the command sees only the
        // two variables inserted below and nothing from the shell running the tests.
        QProcessEnvironment environment;
        // An empty aPassword leaves the password variable out entirely; rows that pass QString()
        // use this to run without any password, for example LoginWithoutPassword, which must end
        // with the Usage exit.
        if (!aPassword.isEmpty())
            environment.insert(TBoxCommand::kPasswordVariable, aPassword);
        // The user name is always set, whether or not a password is given, so only the password
        // decides whether a login can happen.
        environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
        // Short exchange limits let rows such as Unreachable fail within seconds instead of
        // waiting on default timeouts.
        TFritzBoxLimits limits;
        limits.Exchange.ConnectTimeoutMs = 2000;
        limits.Exchange.ExchangeTimeoutMs = 5000;
        // A 5 ms poll and a 300 ms bound keep the reconnect rows fast; ReconnectWithoutNewAddress
        // relies on the bound running out to reach its Failed exit.
        limits.ReconnectPollMs = 5;
        limits.ReconnectTimeoutMs = 300;
        // Read from the fixture field at each Run, so a test can lower the bound before running,
        // as APhoneBookCutAtItsBoundSaysSo does with 5.
        limits.MaxPhoneBookEntries = fMaxPhoneBookEntries;
        // A fresh command per Run; its output and standard error are copied into the fixture right
        // after, so checks made after Run see only this run's text.
        TBoxCommand command(SettingsFile(), environment, limits);
        const TBoxExit status = command.Run(aArguments);
        fOutput = command.Output();
        fErrors = command.Errors();
        return status;
    }

    // A failed parse or a non-object document gives an empty object, so a check on a member then
    // sees an undefined value (empty string, false or null) and not a crash.
    QJsonObject Json() const { return QJsonDocument::fromJson(fOutput).object(); }

    QTemporaryDir fHome;
    TWebSim fWeb;
    TWebSim fSoap;
    // Declaration order matters: fPages is built from fWeb and fSoap, and fUi from fWeb and
    // fPages, so these members must stay below the ones they take.
    TRouterPages fPages {fWeb, fSoap};
    TWebUiSim fUi {fWeb, fPages};
    QByteArray fOutput;
    QByteArray fErrors;
    // Defaults to the router library's own bound; only a test that sets it before Run reads fewer
    // entries.
    qint64 fMaxPhoneBookEntries = router::kMaxPhoneBookEntries;
};

// One row of CommandTest, filled positionally in the order of its fields; rows that leave the
// trailing fields out get the default password, no reason check and no usage.
struct TCommandRow
{
    // Becomes the test's name suffix in INSTANTIATE_TEST_SUITE_P, so it must be unique and a valid
    // identifier.
    const char *Name;
    QStringList Arguments;
    TBoxExit Exit;
    QByteArray Output; ///< the exact output; empty: checked by Check
    // Called after Run with the parsed output and the UI simulator; an empty function means no
    // check beyond Output.
    std::function<void(const QJsonObject &, const TWebUiSim &)> Check;
    // Called before Run to change the simulated router; an empty function leaves the router as
    // SetUp built it.
    std::function<void(TRouterPages &, TWebUiSim &)> Setup;
    // QString() runs without the password variable; rows like SelfTest, Info and Status pass it to
    // show these commands need no login.
    QString Password = TWebUiSim::kDefaultPassword;
    QByteArray Reason = {}; ///< the start of the reason on standard error; empty: not checked
    // True when standard error must end with the full usage text; it is stripped before the
    // one-line count so only the reason line is counted.
    bool UsageFollows = false;
};

class CommandTest : public BoxCommandTest, public ::testing::WithParamInterface<TCommandRow>
{};

// Runs one row and then checks the exit, the output, the shape of standard error and that the text
// "geheim" shows up in neither stream.
TEST_P(CommandTest, AnswersAsDocumented)
{
    const TCommandRow &row = GetParam();
    // Setup runs before Run so the command meets the router already changed.
    if (row.Setup)
        row.Setup(fPages, fUi);
    EXPECT_EQ(Run(row.Arguments, row.Password), row.Exit) << fErrors.toStdString();
    // Only a non-empty Output is compared byte for byte; rows with an empty one leave the output
    // to Check.
    if (!row.Output.isEmpty()) {
        EXPECT_EQ(fOutput, row.Output);
    }
    // Check always receives Json(), which is an empty object when the output is no JSON object.
    if (row.Check)
        row.Check(Json(), fUi);
    // a failure says why on one line, an unknown option adds the usage; success says nothing there
    QByteArray reason = fErrors;
    // The usage must be the very end of standard error; chop removes exactly its UTF-8 length,
    // leaving the reason line in front of it.
    if (row.UsageFollows) {
        EXPECT_TRUE(reason.endsWith(TBoxCommand::Usage().toUtf8())) << fErrors.toStdString();
        reason.chop(TBoxCommand::Usage().toUtf8().size());
    }
    // a command that succeeds in part names what is missing on one line as well
    EXPECT_EQ(reason.count('\n'), row.Exit == TBoxExit::Done && row.Reason.isEmpty() ? 0 : 1) << fErrors.toStdString();
    // The count above allows no line for a Done run without Reason and exactly one otherwise;
    // StatusPartly, for example, is Done yet has one line naming what is missing. The reason must
    // follow the program prefix "tonwacht-box: ".
    if (!row.Reason.isEmpty()) {
        EXPECT_TRUE(reason.startsWith("tonwacht-box: " + row.Reason)) << fErrors.toStdString();
    }
    // Both streams are searched, so the text may appear neither in the answer nor in any error
    // line.
    for (const QByteArray &text : {fOutput, fErrors})
        EXPECT_FALSE(text.contains("geheim")) << text.toStdString();
}

// Rows in TCommandRow field order: name, arguments, exit, exact output, check, setup, password,
// reason prefix, usage follows.
const TCommandRow kCommandRows[] = {
    {"SelfTest", Args({"--json", "selftest"}), TBoxExit::Done, "{\"Passtest\":true}\n", {}, {}, QString()},
    {"Info",
     Args({"--json", "info"}),
     TBoxExit::Done,
     {},
     [](const QJsonObject &aJson, const TWebUiSim &) {
         // Ping, the box version, the device's friendly name, the UPnP major version and the DSL
         // modulation come from the simulated router's defaults.
         EXPECT_TRUE(aJson.value(QStringLiteral("Ping")).toBool());
         // Chained operator[] on a missing member gives an undefined value whose toString is
         // empty, so a missing object fails the comparison and does not crash.
         EXPECT_EQ(aJson[QStringLiteral("BoxInfo")][QStringLiteral("Version")].toString(), QStringLiteral("154.07.57"));
         EXPECT_EQ(aJson[QStringLiteral("Device")][QStringLiteral("friendlyName")].toString(),
                   QStringLiteral("FRITZ!Box 7590"));
         EXPECT_EQ(aJson[QStringLiteral("UPnP")][QStringLiteral("major")].toString(), QStringLiteral("1"));
         EXPECT_EQ(aJson[QStringLiteral("DSL")][QStringLiteral("ModulationType")].toString(), QStringLiteral("VDSL"));
     },
     {},
     QString()},
    {"Status",
     Args({"--json", "status"}),
     TBoxExit::Done,
     {},
     [](const QJsonObject &aJson, const TWebUiSim &) {
         // Uptime and TotalPacketsReceived are only checked for being present, since their values
         // are not compared.
         EXPECT_EQ(aJson[QStringLiteral("ConnectionStatus")][QStringLiteral("ConnectionStatus")].toString(),
                   QStringLiteral("Connected"));
         EXPECT_FALSE(aJson[QStringLiteral("ConnectionStatus")][QStringLiteral("Uptime")].toString().isEmpty());
         // The internal address is the loopback address the settings file names.
         EXPECT_EQ(aJson[QStringLiteral("IPExtern")].toString(), QStringLiteral("203.0.113.7"));
         EXPECT_EQ(aJson[QStringLiteral("IPIntern")].toString(), QStringLiteral("127.0.0.1"));
         EXPECT_FALSE(aJson[QStringLiteral("UpDown")][QStringLiteral("TotalPacketsReceived")].toString().isEmpty());
     },
     {},
     QString()},
    {"Login",
     Args({"--json", "login"}),
     TBoxExit::Done,
     "{\"LogIn\":true,\"UserCount\":2,\"Rights\":[{\"Name\":\"Dial\",\"Access\":\"2\"},{\"Name\":\"BoxAdmin\","
     "\"Access\":\"2\"}],"
     "\"LoggedOut\":true}\n",
     [](const QJsonObject &, const TWebUiSim &aUi) { EXPECT_EQ(aUi.ActiveSessions(), 0); },
     {}},
    {"LoginForAPerson",
     Args({"login"}),
     TBoxExit::Done,
     "LogIn:            true\nUserCount:        2\nRights[0].Name:   Dial\nRights[0].Access: 2\nRights[1].Name:   "
     "BoxAdmin\n"
     "Rights[1].Access: 2\nLoggedOut:        true\n",
     {},
     {}},
    {"OlderRouterLogin",
     Args({"--json", "login"}),
     TBoxExit::Done,
     "{\"LogIn\":true,\"UserCount\":0,\"Rights\":[],\"LoggedOut\":true}\n",
     {},
     [](TRouterPages &aPages, TWebUiSim &) {
         // A router with version 29.04.87 answers the login with UserCount 0 and no rights, as the
         // row's exact output expects.
         TSimBoxInfo info;
         info.Version = "29.04.87";
         aPages.SetBoxInfo(info);
     }},
    // one attempt only: the router doubles its block with each, and both texts give the same
    {"LoginRefused",
     Args({"--json", "login"}),
     TBoxExit::LoginRefused,
     "{\"LogIn\":false,\"BlockTime\":\"1\"}\n",
     [](const QJsonObject &, const TWebUiSim &aUi) { EXPECT_EQ(aUi.LoginAttempts(), 1); },
     {},
     QStringLiteral("falsch"),
     "Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort; der Router sperrt "
     "Anmeldungen f\xc3\xbcr 1 s\n"},
    {"LoginWithoutPassword",
     Args({"login"}),
     TBoxExit::Usage,
     {},
     {},
     {},
     QString(),
     "login braucht ein Passwort: setzen Sie TONWACHT_PASSWORD oder geben Sie --password-file an\n"},
    {"PhoneBook",
     Args({"--json", "phonebook"}),
     TBoxExit::Done,
     {},
     [](const QJsonObject &aJson, const TWebUiSim &aUi) {
         // The default phone book holds 2 internal and 5 external entries; the third external name
         // keeps its quotation marks and umlaut, and the first entry's second number is of type
         // mobile.
         EXPECT_TRUE(aJson[QStringLiteral("OPB")].toBool());
         EXPECT_EQ(aJson[QStringLiteral("Intern")].toArray().size(), 2);
         const QJsonArray external = aJson[QStringLiteral("Extern")].toArray();
         ASSERT_EQ(external.size(), 5);
         EXPECT_EQ(external.at(2)[QStringLiteral("Name")].toString(), QStringLiteral("Bäckerei \"Zum Korn\""));
         EXPECT_EQ(external.at(0)[QStringLiteral("Number")][1][QStringLiteral("Type")].toString(),
                   QStringLiteral("mobile"));
         // No session is left open on the simulated router once the command has ended.
         EXPECT_EQ(aUi.ActiveSessions(), 0);
     },
     {}},
    {"EmptyPhoneBook",
     Args({"--json", "phonebook"}),
     TBoxExit::Done,
     "{\"OPB\":false,\"Intern\":[],\"Extern\":[]}\n",
     {},
     [](TRouterPages &, TWebUiSim &aUi) { aUi.SetPhoneBook({}); }},
    {"RingBlock",
     Args({"--json", "ringblock"}),
     TBoxExit::Done,
     "{\"Active\":true,\"StartHour\":\"22\",\"StartMinute\":\"00\",\"EndHour\":\"06\",\"EndMinute\":\"30\"}\n",
     {},
     {}},
    {"RingBlockOn",
     Args({"--json", "ringblock", "on", "21:30", "7:05"}),
     TBoxExit::Done,
     "{\"Active\":true,\"StartHour\":\"21\",\"StartMinute\":\"30\",\"EndHour\":\"7\",\"EndMinute\":\"05\"}\n",
     [](const QJsonObject &, const TWebUiSim &aUi) { EXPECT_EQ(aUi.RingBlock().StartHour, QByteArray("21")); },
     {}},
    {"RingBlockOff",
     Args({"--json", "ringblock", "off"}),
     TBoxExit::Done,
     "{\"Active\":false,\"StartHour\":\"22\",\"StartMinute\":\"00\",\"EndHour\":\"06\",\"EndMinute\":\"30\"}\n",
     {},
     {}},
    {"RingBlockBadTime",
     Args({"ringblock", "on", "24:00", "06:30"}),
     TBoxExit::Usage,
     {},
     [](const QJsonObject &, const TWebUiSim &aUi) { EXPECT_EQ(aUi.LoginAttempts(), 0); },
     {},
     TWebUiSim::kDefaultPassword,
     "ringblock erwartet \"on HH:MM HH:MM\" oder \"off\"\n"},
    {"Reconnect",
     Args({"--json", "reconnect"}),
     TBoxExit::Done,
     "{\"Reconnect\":\"203.0.113.8\"}\n",
     {},
     {},
     QString()},
    {"ReconnectWithoutNewAddress",
     Args({"--json", "reconnect"}),
     TBoxExit::Failed,
     "{\"Reconnect\":\"\"}\n",
     {},
     [](TRouterPages &aPages, TWebUiSim &) { aPages.SetReconnectBehaviour(0, false); },
     QString()},
    {"BadDescriptionFails",
     Args({"--json", "info"}),
     TBoxExit::Failed,
     {},
     {},
     [](TRouterPages &aPages, TWebUiSim &) { aPages.SetDescriptionText(QByteArray("<?xml version=\"1.0\"?><root>")); }},
    {"UnknownCommand",
     Args({"reboot"}),
     TBoxExit::Usage,
     {},
     {},
     {},
     TWebUiSim::kDefaultPassword,
     "unbekannter Befehl reboot (tonwacht-box --help zeigt alle Befehle)\n"},
    {"NoCommand",
     Args({"--json"}),
     TBoxExit::Usage,
     {},
     {},
     {},
     TWebUiSim::kDefaultPassword,
     "kein Befehl angegeben (tonwacht-box --help zeigt alle Befehle)\n"},
    {"UnknownOption",
     Args({"--passwort", "x", "login"}),
     TBoxExit::Usage,
     {},
     {},
     {},
     TWebUiSim::kDefaultPassword,
     "unbekannte Option --passwort\n",
     true},
    {"UnknownShortOption",
     Args({"-x", "info"}),
     TBoxExit::Usage,
     {},
     {},
     {},
     TWebUiSim::kDefaultPassword,
     "unbekannte Option -x\n",
     true},
    {"OptionWithoutValue",
     Args({"info", "--host"}),
     TBoxExit::Usage,
     {},
     {},
     {},
     TWebUiSim::kDefaultPassword,
     "--host braucht einen Wert\n"},
    {"PortOutOfRange",
     Args({"--web-port", "70000", "info"}),
     TBoxExit::Usage,
     {},
     {},
     {},
     TWebUiSim::kDefaultPassword,
     "ungültiger Wert für --web-port: 70000\n"},
    {"UnexpectedArguments",
     Args({"status", "now"}),
     TBoxExit::Usage,
     {},
     {},
     {},
     TWebUiSim::kDefaultPassword,
     "unerwartete Argumente für status\n"},
    {"Unreachable",
     Args({"--host", "kein router!", "info"}),
     TBoxExit::Failed,
     {},
     {},
     {},
     TWebUiSim::kDefaultPassword,
     "Router nicht erreichbar: kein router!:"},
    {"Help", Args({"--help"}), TBoxExit::Done, TBoxCommand::Usage().toUtf8(), {}, {}},
    // ---- real routers
    {"StatusOfACurrentRouterRefusingTheOlderPaths",
     Args({"--json", "status"}),
     TBoxExit::Done,
     {},
     [](const QJsonObject &aJson, const TWebUiSim &) {
         EXPECT_EQ(aJson[QStringLiteral("IPExtern")].toString(), QStringLiteral("203.0.113.7"));
         EXPECT_EQ(aJson[QStringLiteral("UpDown")][QStringLiteral("TotalPacketsSent")].toString(),
                   QStringLiteral("8153123"));
     },
     [](TRouterPages &aPages, TWebUiSim &) { aPages.SetOlderPaths(TSimOlderPaths::InvalidAction); },
     QString()},
    {"ReconnectOfACurrentRouter",
     Args({"--json", "reconnect"}),
     TBoxExit::Done,
     "{\"Reconnect\":\"203.0.113.8\"}\n",
     {},
     [](TRouterPages &aPages, TWebUiSim &) { aPages.SetOlderPaths(TSimOlderPaths::InvalidAction); },
     QString()},
    {"StatusPartly",
     Args({"--json", "status"}),
     TBoxExit::Done,
     "{\"ConnectionStatus\":{\"ConnectionStatus\":null,\"LastConnectionError\":null,\"Uptime\":null},"
     "\"IPExtern\":\"203.0.113.7\",\"IPIntern\":\"127.0.0.1\",\"UpDown\":{\"TotalBytesSent\":\"712266866\","
     "\"TotalBytesReceived\":\"1322372089\",\"TotalPacketsSent\":null,\"TotalPacketsReceived\":\"11987654\"}}\n",
     {},
     [](TRouterPages &aPages, TWebUiSim &) {
         aPages.SetSoapActionResponse("GetStatusInfo", TWebResponse::SoapFault(501, "Action Failed"));
         aPages.SetSoapActionResponse("GetTotalPacketsSent", TWebResponse::SoapFault(401, "Invalid Action"));
     },
     QString(),
     "nicht verf\xc3\xbcgbar: ConnectionStatus, UpDown.TotalPacketsSent\n"},
    {"StatusPartlyForAPerson",
     Args({"status"}),
     TBoxExit::Done,
     {},
     [](const QJsonObject &, const TWebUiSim &) {},
     [](TRouterPages &aPages, TWebUiSim &) {
         aPages.SetSoapActionResponse("GetExternalIPAddress", TWebResponse::SoapFault(501, "Action Failed"));
     },
     QString(),
     "nicht verf\xc3\xbcgbar: IPExtern\n"},
    {"StatusOfARouterThatAnswersNothing",
     Args({"--json", "status"}),
     TBoxExit::Failed,
     "",
     {},
     [](TRouterPages &aPages, TWebUiSim &) {
         // All six status actions fault, so no value is left and the command fails; the reason
         // names the port the router did not answer on.
         for (const char *action : {"GetStatusInfo", "GetExternalIPAddress", "GetTotalBytesSent",
                                    "GetTotalBytesReceived", "GetTotalPacketsSent", "GetTotalPacketsReceived"})
             aPages.SetSoapActionResponse(action, TWebResponse::SoapFault(501, "Action Failed"));
     },
     QString(),
     "der Router beantwortet keine Statusabfrage auf Port "},
    {"StatusWithUpnpSwitchedOff",
     Args({"--json", "status"}),
     TBoxExit::Failed,
     "",
     {},
     [](TRouterPages &aPages, TWebUiSim &) { aPages.SetUpnpStatus(false); },
     QString(),
     "keine Statuswerte vom Router: der Router gibt keine Statusinformationen \xc3\xbc"
     "ber UPnP; schalten Sie in "
     "seiner Oberfl\xc3\xa4"
     "che unter Heimnetz > Netzwerk > Netzwerkeinstellungen \xe2\x80\x9eStatusinformationen "
     "\xc3\xbc"
     "ber UPnP \xc3\xbc"
     "bertragen\xe2\x80\x9c ein\n"},
    {"InfoWithUpnpSwitchedOff",
     Args({"--json", "info"}),
     TBoxExit::Done,
     {},
     [](const QJsonObject &aJson, const TWebUiSim &) {
         // Without UPnP status and without a password, the box information still arrives while
         // Device, UPnP and the DSL values stay null and are named as not available.
         EXPECT_EQ(aJson[QStringLiteral("BoxInfo")][QStringLiteral("Name")].toString(),
                   QStringLiteral("FRITZ!Box 7590"));
         EXPECT_TRUE(aJson[QStringLiteral("Device")].isNull());
         EXPECT_TRUE(aJson[QStringLiteral("UPnP")].isNull());
         EXPECT_TRUE(aJson[QStringLiteral("DSL")][QStringLiteral("LinkType")].isNull());
         EXPECT_TRUE(aJson[QStringLiteral("DSL")][QStringLiteral("DNSServer1")].isNull());
     },
     [](TRouterPages &aPages, TWebUiSim &) { aPages.SetUpnpStatus(false); },
     QString(),
     "nicht verf\xc3\xbcgbar: Device, WANAccessType, UpstreamMaxBR, DownstreamMaxBR, PhysLinkStatus, DNSServer1, "
     "DNSServer2, VoipDNSServer1, VoipDNSServer2, LinkType, LinkStatus, ModulationType, ATMEncapsulation; der Router "
     "gibt "
     "keine Statusinformationen \xc3\xbc"
     "ber UPnP"},
    {"LoginOfA529RouterWithRevision",
     Args({"--json", "login"}),
     TBoxExit::Done,
     "{\"LogIn\":true,\"UserCount\":0,\"Rights\":[],\"LoggedOut\":true}\n",
     {},
     [](TRouterPages &aPages, TWebUiSim &) {
         // A version with a revision suffix after a dash; the login must still succeed, answering
         // like the older router without users or rights.
         TSimBoxInfo info;
         info.Version = "54.05.29-24296";
         aPages.SetBoxInfo(info);
     }},
    {"LoginOfACurrentRouterWithRevision",
     Args({"--json", "login"}),
     TBoxExit::Done,
     "{\"LogIn\":true,\"UserCount\":2,\"Rights\":[{\"Name\":\"Dial\",\"Access\":\"2\"},{\"Name\":\"BoxAdmin\","
     "\"Access\":\"2\"}],\"LoggedOut\":true}\n",
     {},
     [](TRouterPages &aPages, TWebUiSim &) {
         // A current version with a revision suffix; the answer lists both users' rights like the
         // default router.
         TSimBoxInfo info;
         info.Version = "113.07.57-108512";
         aPages.SetBoxInfo(info);
     }},
    // 100,000 nested elements once held the command 26 s; now the reader refuses them at once
    {"DeeplyNestedBoxInformationIsRefused",
     Args({"--json", "info"}),
     TBoxExit::Failed,
     "",
     {},
     [](TRouterPages &aPages, TWebUiSim &) {
         // 100,000 unclosed nested elements; the reason only has to begin with the XML error
         // naming the host.
         aPages.SetBoxInfoText("<?xml version=\"1.0\"?>\n" + QByteArray("<j:BoxInfo>").repeated(100000));
     },
     QString(),
     "XML-Fehler in der Antwort von 127.0.0.1:"},
    {"PhoneBookThatCannotBeRead",
     Args({"--json", "phonebook"}),
     TBoxExit::Failed,
     "",
     {},
     [](TRouterPages &, TWebUiSim &aUi) {
         // An HTTP 500 for the phone book query ends the command with Failed and the one reason
         // line.
         aUi.SetQueryResponse(TWebResponse::WithStatus(500, "Internal Server Error", ""));
     },
     TWebUiSim::kDefaultPassword,
     "das Telefonbuch des Routers konnte nicht gelesen werden\n"},
    // the answer stopped by the bound of the router's answers says so, naming the bound
    {"PhoneBookPastTheAnswerBound",
     Args({"--json", "phonebook"}),
     TBoxExit::Failed,
     "",
     {},
     [](TRouterPages &, TWebUiSim &aUi) {
         // One byte more than platform::kMaxAnswerBytes; the reason names the bound as 16 MB.
         aUi.SetQueryResponse(TWebResponse::Text(QByteArray(platform::kMaxAnswerBytes + 1, ' '), "text/plain"));
     },
     TWebUiSim::kDefaultPassword,
     "das Telefonbuch des Routers konnte nicht gelesen werden: Antwort des Routers zu gro\xc3\x9f (mehr als 16 MB)\n"},
};

// Each row's Name becomes the test name, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(BoxCommand, CommandTest, ::testing::ValuesIn(kCommandRows),
                         [](const ::testing::TestParamInfo<TCommandRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// ---- status and info over TR-064 while the UPnP status information is off ----------------

const QByteArray kUpnpOff = "der Router gibt keine Statusinformationen \xc3\xbc"
                            "ber UPnP";

// One row of UpnpOffTest; unlike TCommandRow the password comes before the exit, and Setup gets
// the SOAP server to replace a route.
struct TUpnpOffRow
{
    const char *Name;
    QStringList Arguments;
    QString Password; ///< empty: none
    TBoxExit Exit;
    std::function<void(const QJsonObject &)> Check;
    QByteArray Reason; ///< the start of the one line on standard error; empty: nothing there
    // Given the SOAP server after SetUp, so a route set here replaces the one the TR-064
    // simulation installed.
    std::function<void(TWebSim &)> Setup = nullptr;
};

// Runs against a router whose UPnP status information is off, with TR-064 served on the SOAP port
// for the default user and password.
class UpnpOffTest : public BoxCommandTest, public ::testing::WithParamInterface<TUpnpOffRow>
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it starts fSoap and writes the settings file before UPnP
        // status is switched off.
        BoxCommandTest::SetUp();
        fPages.SetUpnpStatus(false);
    }

    // Built after the base class's members, so fSoap already exists when the simulation attaches
    // to it.
    TTr64Sim fTr64 {fSoap, TWebUiSim::kDefaultUserName, TWebUiSim::kDefaultPassword.toUtf8()};
};

// Checks the exit, the output, the plain-connection notice and the row's one reason line, and that
// the password never appears.
TEST_P(UpnpOffTest, AsksOverTr64WithAPassword)
{
    const TUpnpOffRow &row = GetParam();
    // Setup runs before Run, so routes it replaces are in place for the command.
    if (row.Setup)
        row.Setup(fSoap);
    EXPECT_EQ(Run(row.Arguments, row.Password), row.Exit) << fErrors.toStdString();
    // A row without Check must leave standard output empty.
    if (row.Check)
        row.Check(Json());
    else
        EXPECT_TRUE(fOutput.isEmpty()) << fOutput.toStdString();
    // the simulated router offers no TLS: a run that got as far as its TR-064 actions says
    // so once, first; the line of the row follows
    const QByteArray plain = "tonwacht-box: " + QByteArray(router::kTr64PlainNotice) + '\n';
    // The notice is expected first exactly when a password was given and the run ended neither
    // with Usage nor with Failed; StatusWithWrongPassword thus expects it before its LoginRefused
    // line, InfoWithoutPasswordAsBefore does not.
    EXPECT_EQ(fErrors.startsWith(plain),
              !row.Password.isEmpty() && row.Exit != TBoxExit::Usage && row.Exit != TBoxExit::Failed)
        << fErrors.toStdString();
    // At most once, even when a run makes several TR-064 actions.
    EXPECT_LE(fErrors.count(plain), 1);
    // Removing the notice leaves only the row's own line for the checks below.
    if (fErrors.startsWith(plain))
        fErrors.remove(0, plain.size());
    // With no Reason nothing may remain; with one, exactly one line beginning with it.
    if (row.Reason.isEmpty()) {
        EXPECT_TRUE(fErrors.isEmpty()) << fErrors.toStdString();
    } else {
        EXPECT_TRUE(fErrors.startsWith("tonwacht-box: " + row.Reason)) << fErrors.toStdString();
        EXPECT_EQ(fErrors.count('\n'), 1) << fErrors.toStdString();
    }
    // Neither stream may hold the default password in its UTF-8 form.
    EXPECT_FALSE((fOutput + fErrors).contains(TWebUiSim::kDefaultPassword.toUtf8()));
}

// a trust file that cannot be read ends the run with its reason instead of leaving values out
TEST_F(BoxCommandTest, StatusOverTr64StopsAtADamagedTrustFile)
{
    // UPnP status is off and TR-064 is served, so status has to go through TR-064 and read the
    // trust file.
    fPages.SetUpnpStatus(false);
    TTr64Sim tr64 {fSoap, TWebUiSim::kDefaultUserName, TWebUiSim::kDefaultPassword.toUtf8()};
    // One line that is not in the file's expected form makes the file unreadable for the command.
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("tr64-trust.txt")), "kein Eintrag dieser Form\n"));
    EXPECT_EQ(Run(Args({"status"})), TBoxExit::Failed);
    EXPECT_TRUE(fOutput.isEmpty()) << fOutput.toStdString();
    // The reason must name the trust file, and no partial status may be printed.
    EXPECT_TRUE(fErrors.contains("tr64-trust.txt")) << fErrors.toStdString();
}

// a FIFO or a folder in the place of a file the command reads is refused at once and named,
// never waited on and never taken for a missing file
TEST_F(BoxCommandTest, FilesThatAreNoFilesAreRefusedAtOnce)
{
    // Same router as UpnpOffTest, so status reaches the files that TR-064 needs.
    fPages.SetUpnpStatus(false);
    TTr64Sim tr64 {fSoap, TWebUiSim::kDefaultUserName, TWebUiSim::kDefaultPassword.toUtf8()};
    // Each case names the file to replace, whether a FIFO or a folder takes its place, and the
    // text the reason must use for that kind.
    const struct
    {
        const char *fFile;
        bool fFifo;
        const char *fKind;
    } cases[] = {{"tr64-trust.txt", true, "eine Pipe (FIFO)"},
                 {"tr64-trust.txt", false, "ein Ordner"},
                 {"fritz_config.cfg", true, "eine Pipe (FIFO)"}};
    // Kept so the settings file can be written back after each case, since the third case replaces
    // it.
    const QByteArray settings = ReadFileBytes(SettingsFile());
    for (const auto &row : cases) {
        SCOPED_TRACE(std::string(row.fFile) + (row.fFifo ? " FIFO" : " folder"));
        // QFile::remove returns false when the file is not there, which is ignored, so the first
        // case can start without a trust file.
        const QString path = fHome.filePath(QString::fromLatin1(row.fFile));
        QFile::remove(path);
        // mkfifo with mode 0600 creates the pipe; a command that opened it for reading would
        // block, so the test would hang instead of seeing Failed.
        ASSERT_TRUE(row.fFifo ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 : QDir().mkdir(path));
        EXPECT_EQ(Run(Args({"status"})), TBoxExit::Failed);
        EXPECT_TRUE(fOutput.isEmpty()) << fOutput.toStdString();
        // The reason must name the full path and the kind of thing found there.
        EXPECT_TRUE(fErrors.contains(path.toUtf8())) << fErrors.toStdString();
        EXPECT_TRUE(fErrors.contains(QByteArray(row.fKind))) << fErrors.toStdString();
        // Each case removes what it made and restores the settings file, so the next case starts
        // from the same folder.
        ASSERT_TRUE(row.fFifo ? QFile::remove(path) : QDir().rmdir(path));
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), settings));
    }
}

// Looks up aName inside the object aObject; a missing object or member gives an empty string.
QString Member(const QJsonObject &aJson, const char *aObject, const char *aName)
{
    return aJson[QLatin1String(aObject)][QLatin1String(aName)].toString();
}

const QString kPassword = TWebUiSim::kDefaultPassword;

// Rows in TUpnpOffRow field order: name, arguments, password, exit, check, reason prefix, setup.
const TUpnpOffRow kUpnpOffRows[] = {
    {"StatusWithPassword",
     Args({"--json", "status"}),
     kPassword,
     TBoxExit::Done,
     [](const QJsonObject &aJson) {
         // All status values come from the TR-064 simulation, including the last connection error
         // that the UPnP path does not fill in here.
         EXPECT_EQ(Member(aJson, "ConnectionStatus", "ConnectionStatus"), QStringLiteral("Connected"));
         EXPECT_EQ(Member(aJson, "ConnectionStatus", "LastConnectionError"), QStringLiteral("ERROR_NONE"));
         EXPECT_FALSE(Member(aJson, "ConnectionStatus", "Uptime").isEmpty());
         EXPECT_EQ(aJson[QStringLiteral("IPExtern")].toString(), QStringLiteral("203.0.113.7"));
         EXPECT_EQ(Member(aJson, "UpDown", "TotalBytesSent"), QStringLiteral("2123456789"));
         EXPECT_EQ(Member(aJson, "UpDown", "TotalBytesReceived"), QStringLiteral("9876543210"));
         EXPECT_EQ(Member(aJson, "UpDown", "TotalPacketsSent"), QStringLiteral("8153123"));
         EXPECT_EQ(Member(aJson, "UpDown", "TotalPacketsReceived"), QStringLiteral("12345678"));
     },
     {}},
    {"StatusWithoutPasswordAsBefore", Args({"--json", "status"}), QString(), TBoxExit::Failed, nullptr,
     "keine Statuswerte vom Router: " + kUpnpOff},
    {"StatusWithWrongPassword", Args({"--json", "status"}), QStringLiteral("Zq9-verkehrt"), TBoxExit::LoginRefused,
     nullptr, "Anmeldung am Router abgelehnt"},
    {"StatusWithUnreadablePasswordFile", Args({"--password-file", "/nonexistent/pw", "status"}), QString(),
     TBoxExit::Usage, nullptr, "die Passwortdatei /nonexistent/pw ist nicht lesbar"},
    {"StatusWithAnActionRefused", Args({"--json", "status"}), kPassword, TBoxExit::Done,
     [](const QJsonObject &aJson) {
         // One refused action leaves only its value null; the run is still Done and the reason
         // names the value ahead of the UPnP text.
         EXPECT_TRUE(aJson[QStringLiteral("IPExtern")].isNull());
         EXPECT_EQ(Member(aJson, "ConnectionStatus", "ConnectionStatus"), QStringLiteral("Connected"));
     },
     "nicht verf\xc3\xbcgbar: IPExtern; " + kUpnpOff,
     [](TWebSim &aSoap) {
         // Replaces only GetExternalIPAddress on the WAN IP connection's control path with a fault
         // 501.
         aSoap.RouteSoap("/upnp/control/wanipconnection1", TTr64Sim::kWanIpConnection, "GetExternalIPAddress",
                         [](const TWebRequest &) { return TWebResponse::SoapFault(501, "Action Failed"); });
     }},
    {"StatusWithoutTr64AsBefore", Args({"--json", "status"}), kPassword, TBoxExit::Failed, nullptr,
     "keine Statuswerte vom Router: " + kUpnpOff,
     [](TWebSim &aSoap) {
         // With the TR-064 description answered by 404, the command finds no TR-064 and fails as
         // if no password had been given.
         aSoap.Route("GET", TTr64Sim::kDescriptionPath, [](const TWebRequest &) { return TWebResponse::NotFound(); });
     }},
    {"InfoWithPassword", Args({"--json", "info"}), kPassword, TBoxExit::Done,
     [](const QJsonObject &aJson) {
         // Device and DSL values arrive over TR-064; LinkType stays null because that service is
         // not asked.
         EXPECT_EQ(Member(aJson, "BoxInfo", "Version"), QStringLiteral("154.07.57"));
         EXPECT_EQ(Member(aJson, "Device", "friendlyName"), QStringLiteral("FRITZ!Box 7590"));
         EXPECT_EQ(Member(aJson, "Device", "manufacturer"), QStringLiteral("AVM"));
         EXPECT_EQ(Member(aJson, "UPnP", "major"), QStringLiteral("1"));
         EXPECT_EQ(Member(aJson, "DSL", "WANAccessType"), QStringLiteral("DSL"));
         EXPECT_EQ(Member(aJson, "DSL", "UpstreamMaxBR"), QStringLiteral("46720000"));
         EXPECT_EQ(Member(aJson, "DSL", "DownstreamMaxBR"), QStringLiteral("116732000"));
         EXPECT_EQ(Member(aJson, "DSL", "PhysLinkStatus"), QStringLiteral("Up"));
         EXPECT_EQ(Member(aJson, "DSL", "DNSServer1"), QStringLiteral("198.51.100.53"));
         EXPECT_TRUE(aJson[QStringLiteral("DSL")][QStringLiteral("LinkType")].isNull());
     },
     // the DSL line's own service is not asked over TR-064
     "nicht verf\xc3\xbcgbar: LinkType, LinkStatus, ModulationType, ATMEncapsulation; " + kUpnpOff},
    {"InfoWithoutPasswordAsBefore", Args({"--json", "info"}), QString(), TBoxExit::Done,
     [](const QJsonObject &aJson) {
         // Without a password only the box information is there; Device and WANAccessType are
         // named as missing.
         EXPECT_EQ(Member(aJson, "BoxInfo", "Version"), QStringLiteral("154.07.57"));
         EXPECT_TRUE(aJson[QStringLiteral("Device")].isNull());
         EXPECT_TRUE(aJson[QStringLiteral("DSL")][QStringLiteral("WANAccessType")].isNull());
     },
     "nicht verf\xc3\xbcgbar: Device, WANAccessType"},
};

// The environment holds a wrong password, so a Done run with the external address shows the file's
// password was used.
TEST_F(UpnpOffTest, ThePasswordFileGoesBeforeTheEnvironment)
{
    const QString passwordFile = fHome.filePath(QStringLiteral("pw"));
    // The file ends in a newline, which the command must drop before logging in.
    ASSERT_TRUE(WriteFileBytes(passwordFile, TWebUiSim::kDefaultPassword.toUtf8() + "\n"));
    EXPECT_EQ(Run(Args({"--password-file", passwordFile.toUtf8().constData(), "--json", "status"}),
                  QStringLiteral("Zq9-verkehrt")),
              TBoxExit::Done)
        << fErrors.toStdString();
    EXPECT_EQ(Json()[QStringLiteral("IPExtern")].toString(), QStringLiteral("203.0.113.7"));
}

INSTANTIATE_TEST_SUITE_P(BoxCommand, UpnpOffTest, ::testing::ValuesIn(kUpnpOffRows),
                         [](const ::testing::TestParamInfo<TUpnpOffRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// A user name with an umlaut and an ampersand, and a password with a space and an umlaut; the
// login only works if both arrive unchanged.
TEST_F(BoxCommandTest, PasswordFileAndUserOptionLogIn)
{
    const QString name = QStringLiteral("Jörg & Co");
    fUi.SetUsers({TSimUser {name.toUtf8(), QStringLiteral("pass wört"), {{"Dial", "1"}}}});
    const QString passwordFile = fHome.filePath(QStringLiteral("pw"));
    // The file's first line ends in CRLF and a second line follows; only "pass wört" may be taken
    // as the password.
    ASSERT_TRUE(WriteFileBytes(passwordFile, "pass w\xc3\xb6rt\r\nsecond line\r\n"));
    // QString() leaves the password variable out, so only the file supplies it.
    EXPECT_EQ(Run({QStringLiteral("--user"), name, QStringLiteral("--password-file"), passwordFile,
                   QStringLiteral("--json"), QStringLiteral("login")},
                  QString()),
              TBoxExit::Done)
        << fErrors.toStdString();
    EXPECT_TRUE(Json().value(QStringLiteral("LogIn")).toBool());
}

// The local phone book starts with one entry; export must keep it first and append the router's
// numbers.
TEST_F(BoxCommandTest, ExportAddsTheRouterNumbersToTheLocalPhoneBook)
{
    const QString path = fHome.filePath(QStringLiteral("fritz_telefon.cfg"));
    ASSERT_TRUE(WriteFileBytes(path, "[NUMMNERN]\r\n0891234567=Basie selbst\r\n"));
    ASSERT_EQ(Run({QStringLiteral("--json"), QStringLiteral("phonebook"), QStringLiteral("--export"), path}),
              TBoxExit::Done)
        << fErrors.toStdString();
    // Six numbers are added from the router's book to the one local entry.
    EXPECT_EQ(fOutput, "{\"OPB\":true,\"Added\":6}\n");
    const QByteArray text = ReadFileBytes(path);
    EXPECT_TRUE(text.startsWith("[NUMMNERN]\r\n0891234567=Basie selbst\r\n")) << text.toStdString();
    // a file of plain ASCII is UTF-8 as far as anyone can tell, and stays so
    EXPECT_TRUE(text.contains("\r\n01701234567=M\xc3\xbcller, J\xc3\xbcrgen\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\n040123456=Typenschild GmbH\r\n")) << text.toStdString();
    // Quotation marks inside a name are written into the file as they are.
    EXPECT_TRUE(text.contains("\r\n030987654=B\xc3\xa4"
                              "ckerei \"Zum Korn\"\r\n"))
        << text.toStdString();
}

// Runs the built tonwacht-box as its own process, which finds its program folder through
// TONWACHT_HOME and reports through its exit status.
TEST_F(BoxCommandTest, TheProgramReadsItsProgramFolderAndExitStatus)
{
    QProcess process;
    // Starts from the system environment so the process can run at all, then adds the folder,
    // password and user.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
    environment.insert(TBoxCommand::kPasswordVariable, TWebUiSim::kDefaultPassword);
    environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TONWACHT_BOX_EXE), {QStringLiteral("--json"), QStringLiteral("ringblock")});
    // Waits at most 20 s; a hanging program fails the assertion instead of blocking the test run.
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(
        process.readAllStandardOutput(),
        "{\"Active\":true,\"StartHour\":\"22\",\"StartMinute\":\"00\",\"EndHour\":\"06\",\"EndMinute\":\"30\"}\n");

    // insert replaces the earlier password, so the second run logs in with a wrong one.
    environment.insert(TBoxCommand::kPasswordVariable, QStringLiteral("falsch"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TONWACHT_BOX_EXE), {QStringLiteral("login")});
    ASSERT_TRUE(process.waitForFinished(20000));
    // Exit status 3 with the same refusal line the in-process LoginRefused row expects.
    EXPECT_EQ(process.exitCode(), 3);
    EXPECT_EQ(process.readAllStandardError(),
              "tonwacht-box: Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort; der Router sperrt "
              "Anmeldungen f\xc3\xbcr 1 s\n");
}

} // namespace

namespace {

// The person's layout pads names with spaces; simplified collapses that padding so only the dash
// after the name counts.
TEST_F(BoxCommandTest, MissingValuesShowAsADashForAPerson)
{
    // Only the external address faults, so status is still Done and that one value is missing.
    fPages.SetSoapActionResponse("GetExternalIPAddress", TWebResponse::SoapFault(501, "Action Failed"));
    ASSERT_EQ(Run({QStringLiteral("status")}), TBoxExit::Done) << fErrors.toStdString();
    QByteArray line;
    for (const QByteArray &each : fOutput.split('\n')) {
        if (each.startsWith("IPExtern:"))
            line = each.simplified();
    }
    EXPECT_EQ(line, "IPExtern: \xe2\x80\x93") << fOutput.toStdString();
}

// The router claims a million entries while holding 6 and the bound is 5, so the command reads 5
// and says on one line how many the router named.
TEST_F(BoxCommandTest, APhoneBookCutAtItsBoundSaysSo)
{
    fUi.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(6));
    fUi.SetCountText(QByteArray("\"1000000\""));
    fMaxPhoneBookEntries = 5;
    ASSERT_EQ(Run({QStringLiteral("--json"), QStringLiteral("phonebook")}), TBoxExit::Done) << fErrors.toStdString();
    // The bound counts internal and external entries together: 5 in all.
    EXPECT_EQ(Json()[QStringLiteral("Extern")].toArray().size() + Json()[QStringLiteral("Intern")].toArray().size(), 5);
    EXPECT_EQ(fErrors, "tonwacht-box: der Router nennt 1000000 Eintr\xc3\xa4ge; gelesen wurden nur die ersten 5\n");
}

} // namespace

namespace {

// ---- the real programs: boxsim playing a router generation, tonwacht-box asking it ----------

struct TGenerationRow
{
    // Used as the test name suffix, so each must be unique.
    const char *Name;
    // Options passed to boxsim to pick the router generation it plays.
    QStringList RouterOptions;
    QStringList Command;
    // A plain exit code, since this runs a real process.
    int Exit;
    QByteArray Output; ///< a text the output holds; empty: none
    QByteArray Reason; ///< a text standard error holds; empty: nothing there
};

// Starts boxsim as a separate process per row; TearDown kills it if it still runs so no router
// outlives its test.
class RouterGenerationTest : public ::testing::TestWithParam<TGenerationRow>
{
protected:
    void TearDown() override
    {
        // Waits at most 5 s after kill so TearDown cannot hang on a stuck process.
        if (fRouter.state() != QProcess::NotRunning) {
            fRouter.kill();
            fRouter.waitForFinished(5000);
        }
    }

    QTemporaryDir fHome;
    QProcess fRouter;
};

TEST_P(RouterGenerationTest, TonwachtBoxAnswersAsTheRouterAllows)
{
    const TGenerationRow &row = GetParam();
    fRouter.start(QStringLiteral(BOXSIM_EXE), row.RouterOptions);
    ASSERT_TRUE(fRouter.waitForStarted(5000));
    // boxsim's first output line is read as JSON; its "web" and "soap" members give the ports for
    // the settings file, and a missing member gives 0.
    ASSERT_TRUE(fRouter.waitForReadyRead(10000)) << fRouter.readAllStandardError().toStdString();
    const QJsonObject ready = QJsonDocument::fromJson(fRouter.readLine()).object();
    ASSERT_TRUE(
        WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                       "[MAIN]\r\nIP=127.0.0.1\r\nwebport=" + QByteArray::number(ready[QStringLiteral("web")].toInt())
                           + "\r\nsoapport=" + QByteArray::number(ready[QStringLiteral("soap")].toInt()) + "\r\n"));

    // tonwacht-box runs as a second process with its folder, password and user in the environment,
    // at most 30 s.
    QProcess box;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
    environment.insert(TBoxCommand::kPasswordVariable, TWebUiSim::kDefaultPassword);
    environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
    box.setProcessEnvironment(environment);
    box.start(QStringLiteral(TONWACHT_BOX_EXE), row.Command);
    ASSERT_TRUE(box.waitForFinished(30000));
    const QByteArray output = box.readAllStandardOutput();
    const QByteArray errors = box.readAllStandardError();
    EXPECT_EQ(box.exitCode(), row.Exit) << errors.toStdString();
    // Output and Reason are only looked for as parts of the streams; an empty Reason requires
    // standard error to be empty.
    if (!row.Output.isEmpty()) {
        EXPECT_TRUE(output.contains(row.Output)) << output.toStdString();
    }
    if (row.Reason.isEmpty()) {
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    } else {
        EXPECT_TRUE(errors.contains(row.Reason)) << errors.toStdString();
    }
}

// Each row: boxsim's options, the command, its exit code, a part of the output and a part of
// standard error.
const TGenerationRow kGenerationRows[] = {
    {"CurrentRouterStatus", Args({}), Args({"--json", "status"}), 0, "\"IPExtern\":\"203.0.113.7\"", {}},
    {"CurrentRouterWithFaultOnOlderPaths",
     Args({"--soap-paths", "current-fault"}),
     Args({"--json", "status"}),
     0,
     "\"TotalPacketsSent\":\"8153123\"",
     {}},
    {"CurrentRouterReconnect",
     Args({"--soap-paths", "current-fault"}),
     Args({"--json", "reconnect"}),
     0,
     "{\"Reconnect\":\"203.0.113.8\"}",
     {}},
    {"OlderRouterStatus",
     Args({"--soap-paths", "older"}),
     Args({"--json", "status"}),
     0,
     "\"IPExtern\":\"203.0.113.7\"",
     {}},
    // with the password, the status and the device come over TR-064
    {"UpnpStatusOff",
     Args({"--upnp-status", "off"}),
     Args({"--json", "status"}),
     0,
     "\"IPExtern\":\"203.0.113.7\"",
     {}},
    {"UpnpStatusOffInfo", Args({"--upnp-status", "off"}), Args({"--json", "info"}), 0,
     "\"friendlyName\":\"FRITZ!Box 7590\"", "nicht verf\xc3\xbcgbar: LinkType"},
    {"FourOhEightySevenLogin", Args({"--firmware", "29.04.87"}), Args({"--json", "login"}), 0, "\"LogIn\":true", {}},
    {"FiveTwentyNineWithRevisionLogin",
     Args({"--firmware", "54.05.29-24296"}),
     Args({"--json", "login"}),
     0,
     "\"LogIn\":true",
     {}},
    {"CurrentWithRevisionPhoneBook",
     Args({"--firmware", "113.07.57-108512", "--phonebook", "12"}),
     Args({"--json", "phonebook"}),
     0,
     "\"Name\":\"Kontakt 12\"",
     {}},
};

// The row's Name becomes the test name, as in the other suites.
INSTANTIATE_TEST_SUITE_P(BoxCommand, RouterGenerationTest, ::testing::ValuesIn(kGenerationRows),
                         [](const ::testing::TestParamInfo<TGenerationRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

} // namespace
