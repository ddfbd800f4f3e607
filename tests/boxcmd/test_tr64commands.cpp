// tonwacht-box's TR-064 commands (dial, hangup, phonebooks) against the simulated router on
// loopback: output, exit status, what the router was asked to dial, and that neither the
// password nor a digest response is ever written.

#include <functional>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TBoxCommand.h"
#include "TPrintTo.h"
#include "TReservedPort.h"
#include "TTestFiles.h"
#include "TTr64Sim.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

struct TTr64Row
{
    const char *Name;
    QStringList Arguments;
    TBoxExit Exit;
    QByteArray Output;  ///< the exact output
    QByteArray Reason;  ///< a part of standard error; empty: nothing may be written there
    QList<QByteArray> Dialled;
    std::function<void(TTr64Sim &)> Setup;
    QString Password = TWebUiSim::kDefaultPassword;
    bool NobodyListens = false; ///< the SOAP port is one where nobody listens
};

void PrintTo(const TTr64Row &aRow, std::ostream *aStream)
{
    *aStream << aRow.Name;
}

class Tr64CommandTest : public ::testing::TestWithParam<TTr64Row>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(fSoap.Start(0));
    }

    TBoxExit Run(const QStringList &aArguments, const QString &aPassword, int aSoapPort)
    {
        EXPECT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nsoapport=" + QByteArray::number(aSoapPort) + "\r\n"));
        QProcessEnvironment environment;
        if (!aPassword.isEmpty())
            environment.insert(TBoxCommand::kPasswordVariable, aPassword);
        environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
        TFritzBoxLimits limits;
        limits.Exchange.ConnectTimeoutMs = 2000;
        limits.Exchange.ExchangeTimeoutMs = 5000;
        TBoxCommand command(fHome.filePath(QStringLiteral("fritz_config.cfg")), environment, limits);
        const TBoxExit status = command.Run(aArguments);
        fOutput = command.Output();
        fErrors = command.Errors();
        return status;
    }

    QTemporaryDir fHome;
    TWebSim fSoap;
    TTr64Sim fSim{fSoap, TWebUiSim::kDefaultUserName, TWebUiSim::kDefaultPassword.toUtf8()};
    QByteArray fOutput;
    QByteArray fErrors;
};

TEST_P(Tr64CommandTest, RunsAgainstTheRouter)
{
    const TTr64Row &row = GetParam();
    if (row.Setup)
        row.Setup(fSim);
    TReservedPort nobody;
    EXPECT_EQ(Run(row.Arguments, row.Password, row.NobodyListens ? nobody.Port() : fSoap.Port()), row.Exit)
        << fErrors.toStdString();
    EXPECT_EQ(fOutput, row.Output);
    if (row.Reason.isEmpty())
        EXPECT_TRUE(fErrors.isEmpty()) << fErrors.toStdString();
    else
        EXPECT_TRUE(fErrors.contains(row.Reason)) << fErrors.toStdString();
    EXPECT_EQ(fSim.DialledNumbers(), row.Dialled);
    // the password never shows, nor any part of a digest login
    const QByteArray written = fOutput + fErrors;
    EXPECT_FALSE(!row.Password.isEmpty() && written.contains(row.Password.toUtf8()));
    EXPECT_FALSE(written.contains("response=") || written.contains("nonce"));
}

const TTr64Row kTr64Rows[] = {
    {"Dial", Args({"--json", "dial", "**610"}), TBoxExit::Done, "{\"Dial\":\"**610\"}\n", {}, {"**610"}, nullptr},
    {"DialInternational", Args({"dial", "+4930123456#"}), TBoxExit::Done, "Dial: +4930123456#\n", {}, {"+4930123456#"},
     nullptr},
    {"Hangup", Args({"--json", "hangup"}), TBoxExit::Done, "{\"Hangup\":true}\n", {}, {}, nullptr},
    {"DiallingHelpOff", Args({"dial", "0301234567"}), TBoxExit::Failed, "",
     "Telefonie > Anrufe > Wählhilfe", {}, [](TTr64Sim &aSim) { aSim.SetDiallingHelp(false); }},
    {"HangupWithDiallingHelpOff", Args({"hangup"}), TBoxExit::Failed, "", "Wählhilfe", {},
     [](TTr64Sim &aSim) { aSim.SetDiallingHelp(false); }},
    {"WrongPassword", Args({"dial", "0301234567"}), TBoxExit::LoginRefused, "", "Anmeldung am Router abgelehnt", {},
     nullptr, QStringLiteral("Zq9-verkehrt")},
    {"NoPassword", Args({"hangup"}), TBoxExit::Usage, "", "TONWACHT_PASSWORD", {}, nullptr, QString()},
    {"DialWithoutNumber", Args({"dial"}), TBoxExit::Usage, "", "dial erwartet eine Nummer", {}, nullptr},
    {"DialLetters", Args({"dial", "0301234567;rm"}), TBoxExit::Usage, "", "dial erwartet eine Nummer", {}, nullptr},
    {"DialTwoNumbers", Args({"dial", "1", "2"}), TBoxExit::Usage, "", "dial erwartet eine Nummer", {}, nullptr},
    {"HangupWithArgument", Args({"hangup", "now"}), TBoxExit::Usage, "", "unerwartete Argumente", {}, nullptr},
    {"Phonebooks", Args({"--json", "phonebooks"}), TBoxExit::Done,
     "{\"Phonebooks\":[{\"Id\":0,\"Name\":\"Telefonbuch\"},{\"Id\":1,\"Name\":\"Firma\"}]}\n", {}, {}, nullptr},
    {"PhonebooksAsLines", Args({"phonebooks"}), TBoxExit::Done,
     "Phonebooks[0].Id:   0\nPhonebooks[0].Name: Telefonbuch\nPhonebooks[1].Id:   1\nPhonebooks[1].Name: Firma\n", {}, {},
     nullptr},
    {"PhonebooksNoneThere", Args({"--json", "phonebooks"}), TBoxExit::Done, "{\"Phonebooks\":[]}\n", {}, {},
     [](TTr64Sim &aSim) { aSim.SetPhonebooks({}); }},
    {"RouterUnreachable", Args({"hangup"}), TBoxExit::Failed, "", "Router nicht erreichbar", {}, nullptr,
     TWebUiSim::kDefaultPassword, true},
};

INSTANTIATE_TEST_SUITE_P(Tr64, Tr64CommandTest, ::testing::ValuesIn(kTr64Rows),
                         [](const auto &aInfo) { return std::string(aInfo.param.Name); });

// the programs themselves: tonwacht-box dials through a running boxsim, which reports it
TEST(Tr64Programs, BoxsimReportsTheNumberTonwachtBoxDialled)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess router;
    router.start(QStringLiteral(BOXSIM_EXE), Args({"--login-password", "Pw-4711"}));
    ASSERT_TRUE(router.waitForStarted(5000));
    ASSERT_TRUE(router.waitForReadyRead(10000)) << router.readAllStandardError().toStdString();
    const QJsonObject ready = QJsonDocument::fromJson(router.readLine()).object();
    ASSERT_TRUE(WriteFileBytes(home.filePath(QStringLiteral("fritz_config.cfg")),
                               "[MAIN]\r\nIP=127.0.0.1\r\nsoapport="
                                   + QByteArray::number(ready[QStringLiteral("soap")].toInt()) + "\r\n"));
    ASSERT_TRUE(WriteFileBytes(home.filePath(QStringLiteral("pw")), "Pw-4711\n"));

    QProcess box;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TONWACHT_HOME"), home.path());
    environment.remove(TBoxCommand::kPasswordVariable);
    box.setProcessEnvironment(environment);
    box.start(QStringLiteral(TONWACHT_BOX_EXE),
              {QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--password-file"),
               home.filePath(QStringLiteral("pw")), QStringLiteral("dial"), QStringLiteral("0891234567")});
    ASSERT_TRUE(box.waitForFinished(30000));
    EXPECT_EQ(box.exitCode(), 0) << box.readAllStandardError().toStdString();

    // the report comes on the router's standard output while the dialling action runs
    QByteArray reported = router.readAll();
    if (!reported.contains('\n'))
        router.waitForReadyRead(10000);
    reported += router.readAll();
    EXPECT_EQ(reported, "{\"dial\":\"0891234567\"}\n");
    router.kill();
    router.waitForFinished(5000);
}

} // namespace
