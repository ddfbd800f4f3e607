// tonwacht-box block, unblock and blocklist against the simulated router on loopback, over
// TLS on its security port: what the router's call barring list holds afterwards, the output,
// the exit status, and names that stay data.

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TBoxCommand.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TTestFiles.h"
#include "TTlsRouterFixture.h"
#include "TTr64Sim.h"
#include "TWebUiSim.h"

namespace {

// the local phone book: a number the router's books do not know
const QByteArray kErna = "[NUMMNERN]\r\n0301234567=Tante Erna\r\n";

struct TBarringRow : TNamedRow<TBarringRow>
{
    QStringList Arguments;
    QList<TSimBarredEntry> Before; ///< the barring list before the command
    TBoxExit Exit;
    QByteArray Output; ///< the exact output
    QByteArray Errors; ///< the exact standard error
    QString After;     ///< the barring list afterwards as "name=number,number|…"
    QString Password = TWebUiSim::kDefaultPassword;
};

// the barring list as "name=number,number|name=number"
QString ListText(const QList<TSimBarredEntry> &aEntries)
{
    QStringList entries;
    for (const TSimBarredEntry &entry : aEntries)
        entries.append(entry.Name + u'=' + entry.Numbers.join(u','));
    return entries.join(u'|');
}

class BarringCommandTest : public TTlsRouterTest, public ::testing::WithParamInterface<TBarringRow>
{
protected:
    // runs tonwacht-box with aArguments against the router, the area code 030 and the local
    // phone book kErna in the program folder
    TBoxExit Run(const QStringList &aArguments, const QString &aPassword)
    {
        EXPECT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nsoapport=" + QByteArray::number(fSoap.Port())
                                       + "\r\nvorwahl=030\r\n"));
        EXPECT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")), kErna));
        QProcessEnvironment environment;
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

    QByteArray fOutput;
    QByteArray fErrors;
};

TEST_P(BarringCommandTest, KeepsTheRoutersBarringList)
{
    const TBarringRow &row = GetParam();
    fSim.SetBarredEntries(row.Before);
    EXPECT_EQ(Run(row.Arguments, row.Password), row.Exit) << fErrors.toStdString();
    EXPECT_EQ(fOutput, row.Output);
    EXPECT_EQ(fErrors, row.Errors);
    EXPECT_EQ(ListText(fSim.BarredEntries()), row.After);
}

const QList<TSimBarredEntry> kPremium = {{"7", QStringLiteral("Abzocke"), {QStringLiteral("09001234567")}}};
// one number in two forms and another number
const QList<TSimBarredEntry> kTwoForms = {
    {"1", QStringLiteral("Abzocke"), {QStringLiteral("+49 900 1234567")}},
    {"2", QStringLiteral("Nachbar"), {QStringLiteral("030 555666")}},
    {"3", QStringLiteral("Abzocke alt"), {QStringLiteral("0049-900-1234567"), QStringLiteral("0800 1")}}};
// names that must stay data: a format's place holder, markup, a line break, none at all
const QList<TSimBarredEntry> kOddNames = {
    {"11", QStringLiteral("Ge<b>winn</b> %1\nsofort"), {QStringLiteral("0900 1"), QStringLiteral("0900 2")}},
    {"12", QString(), {QStringLiteral("0800 99")}}};

const TBarringRow kBarringRows[] = {
    {"BlockNamedFromTheLocalBook",
     Args({"block", "0301234567"}),
     {},
     TBoxExit::Done,
     "0301234567 gesperrt: Tante Erna\n",
     "",
     QStringLiteral("Tante Erna=0301234567")},
    // "+49 170 1234567" in the router's book
    {"BlockNamedFromTheRoutersBook",
     Args({"block", "01701234567"}),
     {},
     TBoxExit::Done,
     "01701234567 gesperrt: Anna Schmidt\n",
     "",
     QStringLiteral("Anna Schmidt=01701234567")},
    {"BlockWithTheDefaultName",
     Args({"--json", "block", "09001234567"}),
     {},
     TBoxExit::Done,
     "{\"Number\":\"09001234567\",\"Name\":\"Gesperrt mit Tonwacht\",\"Id\":\"1\",\"Added\":true}\n",
     "",
     QStringLiteral("Gesperrt mit Tonwacht=09001234567")},
    {"BlockWithAGivenName",
     Args({"block", "--name", "Gewinnspiel %1", "0301234567"}),
     {},
     TBoxExit::Done,
     "0301234567 gesperrt: Gewinnspiel %1\n",
     "",
     QStringLiteral("Gewinnspiel %1=0301234567")},
    {"BlockWhatIsBarredAlready", Args({"block", "09001234567"}), kPremium, TBoxExit::Done, "",
     "tonwacht-box: 09001234567 steht schon auf der Sperrliste des Routers: Abzocke\n",
     QStringLiteral("Abzocke=09001234567")},
    {"BlockWhatIsBarredAlreadyAsJson", Args({"--json", "block", "09001234567", "--name", "Neu"}), kPremium,
     TBoxExit::Done, "{\"Number\":\"09001234567\",\"Name\":\"Abzocke\",\"Id\":\"7\",\"Added\":false}\n",
     "tonwacht-box: 09001234567 steht schon auf der Sperrliste des Routers: Abzocke\n",
     QStringLiteral("Abzocke=09001234567")},
    {"BlockNoNumber",
     Args({"block", "0900;rm"}),
     {},
     TBoxExit::Usage,
     "",
     "tonwacht-box: block erwartet eine Nummer aus Ziffern, * und # (h\xc3\xb6"
     "chstens 40 Zeichen)\n",
     QString()},
    {"BlockTwoNumbers",
     Args({"block", "0900", "0800"}),
     {},
     TBoxExit::Usage,
     "",
     "tonwacht-box: block erwartet eine Nummer aus Ziffern, * und # (h\xc3\xb6"
     "chstens 40 Zeichen)\n",
     QString()},
    {"BlockEmptyName",
     Args({"block", "0900", "--name="}),
     {},
     TBoxExit::Usage,
     "",
     "tonwacht-box: --name braucht einen Namen\n",
     QString()},
    {"NameForAnotherCommand",
     Args({"unblock", "0900", "--name", "x"}),
     {},
     TBoxExit::Usage,
     "",
     "tonwacht-box: unerwartete Argumente f\xc3\xbcr unblock\n",
     QString()},
    {"BlockWithTheWrongPassword",
     Args({"block", "0900"}),
     {},
     TBoxExit::LoginRefused,
     "",
     "tonwacht-box: Anmeldung am Router abgelehnt: falscher Benutzername oder falsches Passwort\n",
     QString(),
     QStringLiteral("Zq9-verkehrt")},
    // every entry that holds the number in any form goes, the others stay
    {"UnblockEveryForm", Args({"unblock", "09001234567"}), kTwoForms, TBoxExit::Done,
     "+49 900 1234567 entsperrt: Abzocke\n0049-900-1234567, 0800 1 entsperrt: Abzocke alt\n", "",
     QStringLiteral("Nachbar=030 555666")},
    // vorwahl=030: the local number without it
    {"UnblockALocalNumber", Args({"--json", "unblock", "555666"}), kTwoForms, TBoxExit::Done,
     "{\"Number\":\"555666\",\"Removed\":[{\"Name\":\"Nachbar\",\"Numbers\":[\"030 555666\"],\"Id\":\"2\"}]}\n", "",
     QStringLiteral("Abzocke=+49 900 1234567|Abzocke alt=0049-900-1234567,0800 1")},
    {"UnblockWhatIsNotBarred", Args({"unblock", "0301234567"}), kPremium, TBoxExit::Failed, "",
     "tonwacht-box: 0301234567 steht nicht auf der Sperrliste des Routers\n", QStringLiteral("Abzocke=09001234567")},
    {"UnblockWhatIsNotBarredAsJson",
     Args({"--json", "unblock", "0301234567"}),
     {},
     TBoxExit::Failed,
     "{\"Number\":\"0301234567\",\"Removed\":[]}\n",
     "tonwacht-box: 0301234567 steht nicht auf der Sperrliste des Routers\n",
     QString()},
    {"Blocklist", Args({"blocklist"}), kOddNames, TBoxExit::Done,
     "Ge<b>winn</b> %1 sofort  0900 1, 0900 2  11\n"
     "\xe2\x80\x93                        0800 99         12\n",
     "", QStringLiteral("Ge<b>winn</b> %1\nsofort=0900 1,0900 2|=0800 99")},
    // the router's reader makes a name one line; everything else comes as it is
    {"BlocklistAsJson", Args({"--json", "blocklist"}), kOddNames, TBoxExit::Done,
     "{\"Blocklist\":[{\"Name\":\"Ge<b>winn</b> %1 sofort\",\"Numbers\":[\"0900 1\",\"0900 2\"],\"Id\":\"11\"},"
     "{\"Name\":\"\",\"Numbers\":[\"0800 99\"],\"Id\":\"12\"}]}\n",
     "", QStringLiteral("Ge<b>winn</b> %1\nsofort=0900 1,0900 2|=0800 99")},
    {"BlocklistEmpty", Args({"--json", "blocklist"}), {}, TBoxExit::Done, "{\"Blocklist\":[]}\n", "", QString()},
    {"BlocklistWithArgument",
     Args({"blocklist", "0900"}),
     {},
     TBoxExit::Usage,
     "",
     "tonwacht-box: unerwartete Argumente f\xc3\xbcr blocklist\n",
     QString()},
};

INSTANTIATE_TEST_SUITE_P(Barring, BarringCommandTest, ::testing::ValuesIn(kBarringRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// the usage names every command and the options that go with them, in lines of at most 80
// characters
TEST(BoxUsage, NamesEveryCommandAndOption)
{
    const QString usage = TBoxCommand::Usage();
    for (const char *part :
         {"  info ", "  status ", "  login ", "  phonebook [--export DATEI] [--country CC]", "  ringblock [on",
          "  reconnect ", "  selftest ", "  dial NUMMER ", "  hangup ", "  phonebooks [--contacts] ",
          "  calls [--incoming | --outgoing | --missed] [--days N] [--limit N]", "  calls --save DATEI [--days N] ",
          "  config --save DATEI [--export-password-file F]", "  log ", "  trust ", "  lookup NUMMER [--rating] ",
          "  block NUMMER [--name NAME] ", "  unblock NUMMER ", "  blocklist "})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(part))) << part;
    for (const QString &line : usage.split(u'\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

} // namespace
