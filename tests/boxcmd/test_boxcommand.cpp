// tonwacht-box against the simulated router on loopback: every command, its output, its
// exit status, and that neither password nor session id is ever written.

#include <functional>
#include <optional>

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
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

class BoxCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(fWeb.Start(0));
        ASSERT_TRUE(fSoap.Start(0));
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[MAIN]\r\nIP=127.0.0.1\r\nwebport=" + QByteArray::number(fWeb.Port())
                                                       + "\r\nsoapport=" + QByteArray::number(fSoap.Port()) + "\r\n"));
    }

    QString SettingsFile() const { return fHome.filePath(QStringLiteral("fritz_config.cfg")); }

    /// Runs tonwacht-box in-process with the password aPassword in the environment (none
    /// when empty); fills fOutput and fErrors.
    TBoxExit Run(const QStringList &aArguments, const QString &aPassword = TWebUiSim::kDefaultPassword)
    {
        QProcessEnvironment environment;
        if (!aPassword.isEmpty())
            environment.insert(TBoxCommand::kPasswordVariable, aPassword);
        environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
        TFritzBoxLimits limits;
        limits.Exchange.ConnectTimeoutMs = 2000;
        limits.Exchange.ExchangeTimeoutMs = 5000;
        limits.ReconnectPollMs = 5;
        limits.ReconnectTimeoutMs = 300;
        TBoxCommand command(SettingsFile(), environment, limits);
        const TBoxExit status = command.Run(aArguments);
        fOutput = command.Output();
        fErrors = command.Errors();
        return status;
    }

    QJsonObject Json() const { return QJsonDocument::fromJson(fOutput).object(); }

    QTemporaryDir fHome;
    TWebSim fWeb;
    TWebSim fSoap;
    TRouterPages fPages{fWeb, fSoap};
    TWebUiSim fUi{fWeb, fPages};
    QByteArray fOutput;
    QByteArray fErrors;
};

struct TCommandRow
{
    const char *Name;
    QStringList Arguments;
    TBoxExit Exit;
    QByteArray Output; ///< the exact output; empty: checked by Check
    std::function<void(const QJsonObject &, const TWebUiSim &)> Check;
    std::function<void(TRouterPages &, TWebUiSim &)> Setup;
    QString Password = TWebUiSim::kDefaultPassword;
    QByteArray Reason = {}; ///< the start of the reason on standard error; empty: not checked
    bool UsageFollows = false;
};

class CommandTest : public BoxCommandTest, public ::testing::WithParamInterface<TCommandRow>
{
};

TEST_P(CommandTest, AnswersAsDocumented)
{
    const TCommandRow &row = GetParam();
    if (row.Setup)
        row.Setup(fPages, fUi);
    EXPECT_EQ(Run(row.Arguments, row.Password), row.Exit) << fErrors.toStdString();
    if (!row.Output.isEmpty()) {
        EXPECT_EQ(fOutput, row.Output);
    }
    if (row.Check)
        row.Check(Json(), fUi);
    // a failure says why on one line, an unknown option adds the usage; success says nothing there
    QByteArray reason = fErrors;
    if (row.UsageFollows) {
        EXPECT_TRUE(reason.endsWith(TBoxCommand::Usage().toUtf8())) << fErrors.toStdString();
        reason.chop(TBoxCommand::Usage().toUtf8().size());
    }
    EXPECT_EQ(reason.count('\n'), row.Exit == TBoxExit::Done ? 0 : 1) << fErrors.toStdString();
    if (!row.Reason.isEmpty()) {
        EXPECT_TRUE(reason.startsWith("tonwacht-box: " + row.Reason)) << fErrors.toStdString();
    }
    for (const QByteArray &text : {fOutput, fErrors})
        EXPECT_FALSE(text.contains("geheim")) << text.toStdString();
}

const TCommandRow kCommandRows[] = {
    {"SelfTest", Args({"--json", "selftest"}), TBoxExit::Done, "{\"Passtest\":true}\n", {}, {}, QString()},
    {"Info", Args({"--json", "info"}), TBoxExit::Done, {},
     [](const QJsonObject &aJson, const TWebUiSim &) {
         EXPECT_TRUE(aJson.value(QStringLiteral("Ping")).toBool());
         EXPECT_EQ(aJson[QStringLiteral("BoxInfo")][QStringLiteral("Version")].toString(), QStringLiteral("154.07.57"));
         EXPECT_EQ(aJson[QStringLiteral("Device")][QStringLiteral("friendlyName")].toString(), QStringLiteral("FRITZ!Box 7590"));
         EXPECT_EQ(aJson[QStringLiteral("UPnP")][QStringLiteral("major")].toString(), QStringLiteral("1"));
         EXPECT_EQ(aJson[QStringLiteral("DSL")][QStringLiteral("ModulationType")].toString(), QStringLiteral("VDSL"));
     },
     {}, QString()},
    {"Status", Args({"--json", "status"}), TBoxExit::Done, {},
     [](const QJsonObject &aJson, const TWebUiSim &) {
         EXPECT_EQ(aJson[QStringLiteral("ConnectionStatus")][QStringLiteral("ConnectionStatus")].toString(),
                   QStringLiteral("Connected"));
         EXPECT_FALSE(aJson[QStringLiteral("ConnectionStatus")][QStringLiteral("Uptime")].toString().isEmpty());
         EXPECT_EQ(aJson[QStringLiteral("IPExtern")].toString(), QStringLiteral("203.0.113.7"));
         EXPECT_EQ(aJson[QStringLiteral("IPIntern")].toString(), QStringLiteral("127.0.0.1"));
         EXPECT_FALSE(aJson[QStringLiteral("UpDown")][QStringLiteral("TotalPacketsReceived")].toString().isEmpty());
     },
     {}, QString()},
    {"Login", Args({"--json", "login"}), TBoxExit::Done,
     "{\"LogIn\":true,\"UserCount\":2,\"Rights\":[{\"Name\":\"Dial\",\"Access\":\"2\"},{\"Name\":\"BoxAdmin\",\"Access\":\"2\"}],"
     "\"LoggedOut\":true}\n",
     [](const QJsonObject &, const TWebUiSim &aUi) { EXPECT_EQ(aUi.ActiveSessions(), 0); }, {}},
    {"LoginForAPerson", Args({"login"}), TBoxExit::Done,
     "LogIn:            true\nUserCount:        2\nRights[0].Name:   Dial\nRights[0].Access: 2\nRights[1].Name:   BoxAdmin\n"
     "Rights[1].Access: 2\nLoggedOut:        true\n",
     {}, {}},
    {"OlderRouterLogin", Args({"--json", "login"}), TBoxExit::Done,
     "{\"LogIn\":true,\"UserCount\":0,\"Rights\":[],\"LoggedOut\":true}\n", {},
     [](TRouterPages &aPages, TWebUiSim &) {
         TSimBoxInfo info;
         info.Version = "29.04.87";
         aPages.SetBoxInfo(info);
     }},
    {"LoginRefused", Args({"--json", "login"}), TBoxExit::LoginRefused, "{\"LogIn\":false,\"BlockTime\":\"1\"}\n", {}, {},
     QStringLiteral("falsch"), "Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort; der Router sperrt "
                                 "Anmeldungen f\xc3\xbcr 1 s\n"},
    {"LoginWithoutPassword", Args({"login"}), TBoxExit::Usage, {}, {}, {}, QString(),
     "login braucht ein Passwort: setzen Sie TONWACHT_PASSWORD oder geben Sie --password-file an\n"},
    {"PhoneBook", Args({"--json", "phonebook"}), TBoxExit::Done, {},
     [](const QJsonObject &aJson, const TWebUiSim &aUi) {
         EXPECT_TRUE(aJson[QStringLiteral("OPB")].toBool());
         EXPECT_EQ(aJson[QStringLiteral("Intern")].toArray().size(), 2);
         const QJsonArray external = aJson[QStringLiteral("Extern")].toArray();
         ASSERT_EQ(external.size(), 5);
         EXPECT_EQ(external.at(2)[QStringLiteral("Name")].toString(), QStringLiteral("Bäckerei \"Zum Korn\""));
         EXPECT_EQ(external.at(0)[QStringLiteral("Number")][1][QStringLiteral("Type")].toString(), QStringLiteral("mobile"));
         EXPECT_EQ(aUi.ActiveSessions(), 0);
     },
     {}},
    {"EmptyPhoneBook", Args({"--json", "phonebook"}), TBoxExit::Done, "{\"OPB\":false,\"Intern\":[],\"Extern\":[]}\n", {},
     [](TRouterPages &, TWebUiSim &aUi) { aUi.SetPhoneBook({}); }},
    {"RingBlock", Args({"--json", "ringblock"}), TBoxExit::Done,
     "{\"Active\":true,\"StartHour\":\"22\",\"StartMinute\":\"00\",\"EndHour\":\"06\",\"EndMinute\":\"30\"}\n", {}, {}},
    {"RingBlockOn", Args({"--json", "ringblock", "on", "21:30", "7:05"}), TBoxExit::Done,
     "{\"Active\":true,\"StartHour\":\"21\",\"StartMinute\":\"30\",\"EndHour\":\"7\",\"EndMinute\":\"05\"}\n",
     [](const QJsonObject &, const TWebUiSim &aUi) { EXPECT_EQ(aUi.RingBlock().StartHour, QByteArray("21")); }, {}},
    {"RingBlockOff", Args({"--json", "ringblock", "off"}), TBoxExit::Done,
     "{\"Active\":false,\"StartHour\":\"22\",\"StartMinute\":\"00\",\"EndHour\":\"06\",\"EndMinute\":\"30\"}\n", {}, {}},
    {"RingBlockBadTime", Args({"ringblock", "on", "24:00", "06:30"}), TBoxExit::Usage, {},
     [](const QJsonObject &, const TWebUiSim &aUi) { EXPECT_EQ(aUi.LoginAttempts(), 0); }, {},
     TWebUiSim::kDefaultPassword, "ringblock erwartet \"on HH:MM HH:MM\" oder \"off\"\n"},
    {"Reconnect", Args({"--json", "reconnect"}), TBoxExit::Done, "{\"Reconnect\":\"203.0.113.8\"}\n", {}, {}, QString()},
    {"ReconnectWithoutNewAddress", Args({"--json", "reconnect"}), TBoxExit::Failed, "{\"Reconnect\":\"\"}\n", {},
     [](TRouterPages &aPages, TWebUiSim &) { aPages.SetReconnectBehaviour(0, false); }, QString()},
    {"BadDescriptionFails", Args({"--json", "info"}), TBoxExit::Failed, {}, {},
     [](TRouterPages &aPages, TWebUiSim &) { aPages.SetDescriptionText(QByteArray("<?xml version=\"1.0\"?><root>")); }},
    {"UnknownCommand", Args({"reboot"}), TBoxExit::Usage, {}, {}, {}, TWebUiSim::kDefaultPassword,
     "unbekannter Befehl reboot (tonwacht-box --help zeigt alle Befehle)\n"},
    {"NoCommand", Args({"--json"}), TBoxExit::Usage, {}, {}, {}, TWebUiSim::kDefaultPassword,
     "kein Befehl angegeben (tonwacht-box --help zeigt alle Befehle)\n"},
    {"UnknownOption", Args({"--passwort", "x", "login"}), TBoxExit::Usage, {}, {}, {}, TWebUiSim::kDefaultPassword,
     "unbekannte Option --passwort\n", true},
    {"UnknownShortOption", Args({"-x", "info"}), TBoxExit::Usage, {}, {}, {}, TWebUiSim::kDefaultPassword,
     "unbekannte Option -x\n", true},
    {"OptionWithoutValue", Args({"info", "--host"}), TBoxExit::Usage, {}, {}, {}, TWebUiSim::kDefaultPassword,
     "--host braucht einen Wert\n"},
    {"PortOutOfRange", Args({"--web-port", "70000", "info"}), TBoxExit::Usage, {}, {}, {}, TWebUiSim::kDefaultPassword,
     "ungültiger Wert für --web-port: 70000\n"},
    {"UnexpectedArguments", Args({"status", "now"}), TBoxExit::Usage, {}, {}, {}, TWebUiSim::kDefaultPassword,
     "unerwartete Argumente für status\n"},
    {"Unreachable", Args({"--host", "kein router!", "info"}), TBoxExit::Failed, {}, {}, {}, TWebUiSim::kDefaultPassword,
     "Router nicht erreichbar: kein router!:"},
    {"Help", Args({"--help"}), TBoxExit::Done, TBoxCommand::Usage().toUtf8(), {}, {}},
};

INSTANTIATE_TEST_SUITE_P(BoxCommand, CommandTest, ::testing::ValuesIn(kCommandRows),
                         [](const ::testing::TestParamInfo<TCommandRow> &aInfo) { return std::string(aInfo.param.Name); });

TEST_F(BoxCommandTest, PasswordFileAndUserOptionLogIn)
{
    const QString name = QStringLiteral("Jörg & Co");
    fUi.SetUsers({TSimUser{name.toUtf8(), QStringLiteral("pass wört"), {{"Dial", "1"}}}});
    const QString passwordFile = fHome.filePath(QStringLiteral("pw"));
    ASSERT_TRUE(WriteFileBytes(passwordFile, "pass w\xc3\xb6rt\r\nsecond line\r\n"));
    EXPECT_EQ(Run({QStringLiteral("--user"), name, QStringLiteral("--password-file"), passwordFile, QStringLiteral("--json"),
                   QStringLiteral("login")},
                  QString()),
              TBoxExit::Done)
        << fErrors.toStdString();
    EXPECT_TRUE(Json().value(QStringLiteral("LogIn")).toBool());
}

TEST_F(BoxCommandTest, ExportAddsTheRouterNumbersToTheLocalPhoneBook)
{
    const QString path = fHome.filePath(QStringLiteral("fritz_telefon.cfg"));
    ASSERT_TRUE(WriteFileBytes(path, "[NUMMNERN]\r\n0891234567=Basie selbst\r\n"));
    ASSERT_EQ(Run({QStringLiteral("--json"), QStringLiteral("phonebook"), QStringLiteral("--export"), path}), TBoxExit::Done)
        << fErrors.toStdString();
    EXPECT_EQ(fOutput, "{\"OPB\":true,\"Added\":6}\n");
    const QByteArray text = ReadFileBytes(path);
    EXPECT_TRUE(text.startsWith("[NUMMNERN]\r\n0891234567=Basie selbst\r\n")) << text.toStdString();
    // a file of plain ASCII is UTF-8 as far as anyone can tell, and stays so
    EXPECT_TRUE(text.contains("\r\n01701234567=M\xc3\xbcller, J\xc3\xbcrgen\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\n040123456=Typenschild GmbH\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\n030987654=B\xc3\xa4" "ckerei \"Zum Korn\"\r\n")) << text.toStdString();
}

TEST_F(BoxCommandTest, TheProgramReadsItsProgramFolderAndExitStatus)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
    environment.insert(TBoxCommand::kPasswordVariable, TWebUiSim::kDefaultPassword);
    environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TONWACHT_BOX_EXE), {QStringLiteral("--json"), QStringLiteral("ringblock")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(),
              "{\"Active\":true,\"StartHour\":\"22\",\"StartMinute\":\"00\",\"EndHour\":\"06\",\"EndMinute\":\"30\"}\n");

    environment.insert(TBoxCommand::kPasswordVariable, QStringLiteral("falsch"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TONWACHT_BOX_EXE), {QStringLiteral("login")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 3);
    EXPECT_EQ(process.readAllStandardError(),
              "tonwacht-box: Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort; der Router sperrt "
              "Anmeldungen f\xc3\xbcr 1 s\n");
}

} // namespace
