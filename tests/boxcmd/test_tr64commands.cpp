// tonwacht-box's TR-064 commands (dial, hangup, phonebooks, trust) against the simulated
// router on loopback, over TLS on its security port: output, exit status, what the router was
// asked to dial, the certificate trusted on first use and taken anew by trust, and that
// neither the password nor a digest response is ever written.

#include <functional>
#include <optional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TBoxCommand.h"
#include "TClock.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TReservedPort.h"
#include "TTestFiles.h"
#include "TTlsFront.h"
#include "TTlsRouterFixture.h"
#include "TTr64Sim.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

struct TTr64Row : TNamedRow<TTr64Row>
{
    QStringList Arguments;
    TBoxExit Exit;
    QByteArray Output; ///< the exact output
    QByteArray Reason; ///< a part of standard error; empty: nothing may be written there
    QList<QByteArray> Dialled;
    std::function<void(TTr64Sim &)> Setup;
    QString Password = TWebUiSim::kDefaultPassword;
    bool NobodyListens = false; ///< the SOAP port is one where nobody listens
};

// another certificate, for the router set up anew
const TSimCertificate &NewRouterCertificate()
{
    static const TSimCertificate certificate = TSimCertificate::Generate();
    return certificate;
}

// the router with TR-064 over TLS on its security port, and the command run against it
class Tr64CommandBase : public TTlsRouterTest
{
protected:
    QString TrustFile() const { return fHome.filePath(QStringLiteral("tr64-trust.txt")); }

    TBoxExit Run(const QStringList &aArguments, const QString &aPassword, int aSoapPort, const TClock *aClock = nullptr)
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
        if (aClock)
            command.SetClock(*aClock);
        if (fListLimits)
            command.SetListLimits(*fListLimits);
        const TBoxExit status = command.Run(aArguments);
        fOutput = command.Output();
        fErrors = command.Errors();
        return status;
    }

    QByteArray fOutput;
    QByteArray fErrors;
    std::optional<router::TListLimits> fListLimits;
};

class Tr64CommandTest : public Tr64CommandBase, public ::testing::WithParamInterface<TTr64Row>
{};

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

// the phone book list of a router naming 200,000 books, as --json writes the first 64
QByteArray FirstBooksJson()
{
    QByteArray json = "{\"Phonebooks\":[{\"Id\":0,\"Name\":\"Telefonbuch\"},{\"Id\":1,\"Name\":\"Firma\"}";
    for (int id = 2; id < router::TListLimits::kMaxPhoneBooks; ++id)
        json += ",{\"Id\":" + QByteArray::number(id) + ",\"Name\":\"Buch " + QByteArray::number(id) + "\"}";
    return json + "]}\n";
}

// a book the router names "Rechnung<U+202E>gnp.exe", which a screen would show as
// "Rechnungexe.png"
void ReversingBookName(TTr64Sim &aSim)
{
    aSim.SetPhonebooks({{"Rechnung\xE2\x80\xAEgnp.exe", TTr64Sim::DefaultPhonebooks().at(1).Xml}});
}

const TTr64Row kTr64Rows[] = {
    {"Dial", Args({"--json", "dial", "**610"}), TBoxExit::Done, "{\"Dial\":\"**610\"}\n", {}, {"**610"}, nullptr},
    {"DialInternational",
     Args({"dial", "+4930123456#"}),
     TBoxExit::Done,
     "Dial: +4930123456#\n",
     {},
     {"+4930123456#"},
     nullptr},
    {"Hangup", Args({"--json", "hangup"}), TBoxExit::Done, "{\"Hangup\":true}\n", {}, {}, nullptr},
    {"DiallingHelpOff",
     Args({"dial", "0301234567"}),
     TBoxExit::Failed,
     "",
     "Telefonie > Anrufe > Wählhilfe",
     {},
     [](TTr64Sim &aSim) { aSim.SetDiallingHelp(false); }},
    {"HangupWithDiallingHelpOff",
     Args({"hangup"}),
     TBoxExit::Failed,
     "",
     "Wählhilfe",
     {},
     [](TTr64Sim &aSim) { aSim.SetDiallingHelp(false); }},
    {"WrongPassword",
     Args({"dial", "0301234567"}),
     TBoxExit::LoginRefused,
     "",
     "Anmeldung am Router abgelehnt",
     {},
     nullptr,
     QStringLiteral("Zq9-verkehrt")},
    {"NoPassword", Args({"hangup"}), TBoxExit::Usage, "", "TONWACHT_PASSWORD", {}, nullptr, QString()},
    {"DialWithoutNumber", Args({"dial"}), TBoxExit::Usage, "", "dial erwartet eine Nummer", {}, nullptr},
    {"DialLetters", Args({"dial", "0301234567;rm"}), TBoxExit::Usage, "", "dial erwartet eine Nummer", {}, nullptr},
    {"DialTwoNumbers", Args({"dial", "1", "2"}), TBoxExit::Usage, "", "dial erwartet eine Nummer", {}, nullptr},
    {"HangupWithArgument", Args({"hangup", "now"}), TBoxExit::Usage, "", "unerwartete Argumente", {}, nullptr},
    {"Phonebooks",
     Args({"--json", "phonebooks"}),
     TBoxExit::Done,
     "{\"Phonebooks\":[{\"Id\":0,\"Name\":\"Telefonbuch\"},{\"Id\":1,\"Name\":\"Firma\"}]}\n",
     {},
     {},
     nullptr},
    {"PhonebooksAsLines",
     Args({"phonebooks"}),
     TBoxExit::Done,
     "Phonebooks[0].Id:   0\nPhonebooks[0].Name: Telefonbuch\nPhonebooks[1].Id:   1\nPhonebooks[1].Name: Firma\n",
     {},
     {},
     nullptr},
    {"PhonebooksOfAVeryLongList",
     Args({"--json", "phonebooks"}),
     TBoxExit::Done,
     FirstBooksJson(),
     "der Router nennt 200.000 Telefonbücher; nur die ersten 64 werden gelesen",
     {},
     [](TTr64Sim &aSim) { aSim.SetListedPhonebooks(200000); }},
    // the terminal shows a mark where the name hides a character; JSON, for scripts, keeps it
    {"HiddenCharacterOfANameMarked",
     Args({"phonebooks"}),
     TBoxExit::Done,
     "Phonebooks[0].Id:   0\nPhonebooks[0].Name: Rechnung\xEF\xBF\xBDgnp.exe\n",
     {},
     {},
     ReversingBookName},
    {"HiddenCharacterOfANameKeptInJson",
     Args({"--json", "phonebooks"}),
     TBoxExit::Done,
     "{\"Phonebooks\":[{\"Id\":0,\"Name\":\"Rechnung\xE2\x80\xAEgnp.exe\"}]}\n",
     {},
     {},
     ReversingBookName},
    // each book as without --contacts, then its contacts and their numbers, "*" for the main one
    {"PhonebooksWithContacts",
     Args({"phonebooks", "--contacts"}),
     TBoxExit::Done,
     "Phonebooks[0].Id:   0\nPhonebooks[0].Name: Telefonbuch\n"
     "  Anna Schmidt\n"
     "    030 1234567      home      *\n"
     "    +49 170 1234567  mobile\n"
     "  B\xc3\xa4"
     "ckerei M\xc3\xbcller\n"
     "    089/98765-0      work      *\n"
     "  Oma & Opa\n"
     "    0049 40 555123   home      *\n"
     "    040 555124       fax_work\n"
     "  K\xc3\xbc"
     "che\n"
     "    **611            intern    *\n"
     "Phonebooks[1].Id:   1\nPhonebooks[1].Name: Firma\n"
     "  Zentrale\n"
     "    +49 (0)221 4711-0  work   *\n"
     "  Service-Hotline\n"
     "    0800 3301000       work   *\n"
     "    116117             other\n",
     {},
     {},
     nullptr},
    {"PhonebooksWithContactsAsJson",
     Args({"--json", "--contacts", "phonebooks"}),
     TBoxExit::Done,
     "{\"Phonebooks\":[{\"Id\":0,\"Name\":\"Firma\",\"Contacts\":[{\"Name\":\"Zentrale\",\"UniqueId\":\"1\","
     "\"Numbers\":[{\"Number\":\"+49 (0)221 4711-0\",\"Type\":\"work\",\"Prio\":1}]},{\"Name\":\"Service-Hotline\","
     "\"UniqueId\":\"2\",\"Numbers\":[{\"Number\":\"0800 3301000\",\"Type\":\"work\",\"Prio\":1},{\"Number\":"
     "\"116117\",\"Type\":\"other\",\"Prio\":0}]}]}]}\n",
     {},
     {},
     [](TTr64Sim &aSim) { aSim.SetPhonebooks({TTr64Sim::DefaultPhonebooks().at(1)}); }},
    // the terminal gets a mark where a contact's name hides a character
    {"HiddenCharacterOfAContactMarked",
     Args({"phonebooks", "--contacts"}),
     TBoxExit::Done,
     "Phonebooks[0].Id:   0\nPhonebooks[0].Name: B\n  Rechnung\xEF\xBF\xBDgnp.exe\n    0301  home  *\n",
     {},
     {},
     [](TTr64Sim &aSim) {
         aSim.SetPhonebooks({{"B",
                              "<phonebooks><phonebook name=\"B\"><contact><person><realName>Rechnung\xE2\x80\xAE"
                              "gnp.exe</realName></person><telephony><number type=\"home\" prio=\"1\">0301</number>"
                              "</telephony></contact></phonebook></phonebooks>"}});
     }},
    {"ContactsForAnotherCommand",
     Args({"calls", "--contacts"}),
     TBoxExit::Usage,
     "",
     "unerwartete Argumente",
     {},
     nullptr},
    {"PhonebooksNoneThere",
     Args({"--json", "phonebooks"}),
     TBoxExit::Done,
     "{\"Phonebooks\":[]}\n",
     {},
     {},
     [](TTr64Sim &aSim) { aSim.SetPhonebooks({}); }},
    {"RouterUnreachable",
     Args({"hangup"}),
     TBoxExit::Failed,
     "",
     "Router nicht erreichbar",
     {},
     nullptr,
     TWebUiSim::kDefaultPassword,
     true},
    // said once on standard error: the dialling goes over plain HTTP
    {"RouterWithoutTls",
     Args({"dial", "0301234567"}),
     TBoxExit::Done,
     "Dial: 0301234567\n",
     "tonwacht-box: ohne Verschlüsselung: der Router bietet kein TLS an\n",
     {"0301234567"},
     [](TTr64Sim &aSim) { aSim.SetSecurityPort(0); }},
    {"PhonebooksOfARouterWithoutTls",
     Args({"--json", "phonebooks"}),
     TBoxExit::Done,
     "{\"Phonebooks\":[{\"Id\":0,\"Name\":\"Telefonbuch\"},{\"Id\":1,\"Name\":\"Firma\"}]}\n",
     "tonwacht-box: ohne Verschlüsselung: der Router bietet kein TLS an\n",
     {},
     [](TTr64Sim &aSim) { aSim.SetSecurityPort(0); }},
    // the router wants the login for naming its port: it gets it, and TLS is used
    {"SecurityPortWantsTheLogin",
     Args({"dial", "0301234567"}),
     TBoxExit::Done,
     "Dial: 0301234567\n",
     {},
     {"0301234567"},
     [](TTr64Sim &aSim) { aSim.SetSecurityPortLogin(true); }},
    {"SecurityPortWantsTheLoginAndTheWrongPassword",
     Args({"dial", "0301234567"}),
     TBoxExit::LoginRefused,
     "",
     "Anmeldung am Router abgelehnt",
     {},
     [](TTr64Sim &aSim) { aSim.SetSecurityPortLogin(true); },
     QStringLiteral("Zq9-verkehrt")},
    {"TrustWithoutRouter",
     Args({"trust"}),
     TBoxExit::Failed,
     "",
     "Router nicht erreichbar",
     {},
     nullptr,
     QString(),
     true},
    {"TrustWithoutTls",
     Args({"trust"}),
     TBoxExit::Failed,
     "",
     "keinen Port für TR-064 über TLS",
     {},
     [](TTr64Sim &aSim) { aSim.SetSecurityPort(0); },
     QString()},
    {"TrustWithArgument", Args({"trust", "now"}), TBoxExit::Usage, "", "unerwartete Argumente", {}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Tr64, Tr64CommandTest, ::testing::ValuesIn(kTr64Rows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// ---- calls ------------------------------------------------------------------------------
// The simulator's built-in call list: one call of every kind from 11.12.26 to 13.12.26; the
// command's clock and the router's stand at 13.12.26 12:00 unless a row moves the router's.

QDateTime At(int aDay, int aHour, int aMinute)
{
    return QDateTime(QDate(2026, 12, aDay), QTime(aHour, aMinute));
}

const QByteArray kOnTelPath = "/upnp/control/x_contact";

struct TCallsRow : TNamedRow<TCallsRow>
{
    QStringList Arguments;
    TBoxExit Exit;
    QByteArray Output; ///< the exact output
    QByteArray Reason; ///< a part of standard error; empty: nothing may be written there
    std::function<void(TTr64Sim &, TWebSim &)> Setup;
    QString Password = TWebUiSim::kDefaultPassword;
};

class CallsCommandTest : public Tr64CommandBase, public ::testing::WithParamInterface<TCallsRow>
{
protected:
    void SetUp() override
    {
        Tr64CommandBase::SetUp();
        fSim.SetNow(fClock.Now());
    }

    TBoxExit RunCalls(const QStringList &aArguments, const QString &aPassword = TWebUiSim::kDefaultPassword)
    {
        return Run(aArguments, aPassword, fSoap.Port(), &fClock);
    }

    TTestClock fClock {At(13, 12, 0)};
};

TEST_P(CallsCommandTest, ListsTheRoutersCalls)
{
    const TCallsRow &row = GetParam();
    if (row.Setup)
        row.Setup(fSim, fTls.Inner());
    EXPECT_EQ(RunCalls(row.Arguments, row.Password), row.Exit) << fErrors.toStdString();
    EXPECT_EQ(fOutput, row.Output);
    if (row.Reason.isEmpty())
        EXPECT_TRUE(fErrors.isEmpty()) << fErrors.toStdString();
    else
        EXPECT_TRUE(fErrors.contains(row.Reason)) << fErrors.toStdString();
    // nor the password nor the session id of the list's address ever shows
    EXPECT_FALSE((fOutput + fErrors).contains(TWebUiSim::kDefaultPassword.toUtf8()));
    EXPECT_FALSE((fOutput + fErrors).contains(fSim.SessionId()));
}

const TCallsRow kCallsRows[] = {
    {"AllNewestFirst",
     Args({"calls"}),
     TBoxExit::Done,
     "13.12.2026 11:02  aktiv ausgehend  Anna Schmidt     0301234567   0:00\n"
     "13.12.2026 10:58  aktiv eingehend  Anna Schmidt     01701234567  0:00\n"
     "12.12.2026 19:20  abgewiesen       –                0800123456   0:00\n"
     "12.12.2026 09:15  ausgehend        Bäckerei Müller  08998765 0   0:03\n"
     "11.12.2026 18:40  verpasst         –                unterdrückt  0:00\n"
     "11.12.2026 17:05  eingehend        Anna Schmidt     0301234567   1:12\n",
     {},
     nullptr},
    // the columns are as wide as their widest entry of the lines shown
    {"Missed",
     Args({"calls", "--missed"}),
     TBoxExit::Done,
     "11.12.2026 18:40  verpasst  –  unterdrückt  0:00\n",
     {},
     nullptr},
    {"LastDay",
     Args({"calls", "--days", "1"}),
     TBoxExit::Done,
     "13.12.2026 11:02  aktiv ausgehend  Anna Schmidt  0301234567   0:00\n"
     "13.12.2026 10:58  aktiv eingehend  Anna Schmidt  01701234567  0:00\n"
     "12.12.2026 19:20  abgewiesen       –             0800123456   0:00\n",
     {},
     nullptr},
    {"LastTwoDaysMissed",
     Args({"--days=2", "calls", "--missed"}),
     TBoxExit::Done,
     "11.12.2026 18:40  verpasst  –  unterdrückt  0:00\n",
     {},
     nullptr},
    {"NoMissedOnTheLastDay", Args({"calls", "--missed", "--days", "1"}), TBoxExit::Done, "", {}, nullptr},
    // the router leaves out what it counts as older itself: its clock is later here
    {"RouterHonoursDays",
     Args({"calls", "--days", "1"}),
     TBoxExit::Done,
     "13.12.2026 11:02  aktiv ausgehend  Anna Schmidt  0301234567   0:00\n"
     "13.12.2026 10:58  aktiv eingehend  Anna Schmidt  01701234567  0:00\n",
     {},
     [](TTr64Sim &aSim, TWebSim &) { aSim.SetNow(At(13, 23, 0)); }},
    {"EmptyList",
     Args({"calls"}),
     TBoxExit::Done,
     "",
     {},
     [](TTr64Sim &aSim, TWebSim &) { aSim.SetCallList("<root><timestamp>1</timestamp></root>"); }},
    {"CallsNotUnderstoodAreNoted", Args({"calls"}), TBoxExit::Done, "–                 eingehend  –  unterdrückt  –\n",
     "Anruf Nr. 1 der Liste ausgelassen: die Id fehlt.",
     [](TTr64Sim &aSim, TWebSim &) {
         aSim.SetCallList("<root><Call><Type>1</Type></Call>"
                          "<Call><Id>2</Id><Type>1</Type><Date>gestern</Date><Duration>lang</Duration></Call></root>");
     }},
    // a name that would turn the writing direction or start a terminal's escape sequence (the
    // C1 CSI) is shown with marks in their place
    {"HiddenCharactersMarked",
     Args({"calls"}),
     TBoxExit::Done,
     "13.12.2026 10:00  eingehend  Evil\xEF\xBF\xBD"
     "31m\xEF\xBF\xBD"
     "ab  0301234567  0:01\n",
     {},
     [](TTr64Sim &aSim, TWebSim &) {
         aSim.SetCallList("<root><Call><Id>1</Id><Type>1</Type><Caller>0301234567</Caller><Called>987654</Called>"
                          "<Name>Evil&#x9B;31m\xE2\x80\xAE"
                          "ab</Name><Date>13.12.26 10:00</Date>"
                          "<Duration>0:01</Duration></Call></root>");
     }},
    // incoming: answered, missed, rejected and answered still under way
    {"Incoming",
     Args({"calls", "--incoming"}),
     TBoxExit::Done,
     "13.12.2026 10:58  aktiv eingehend  Anna Schmidt  01701234567  0:00\n"
     "12.12.2026 19:20  abgewiesen       \xe2\x80\x93             0800123456   0:00\n"
     "11.12.2026 18:40  verpasst         \xe2\x80\x93             unterdr\xc3\xbc"
     "ckt  0:00\n"
     "11.12.2026 17:05  eingehend        Anna Schmidt  0301234567   1:12\n",
     {},
     nullptr},
    {"Outgoing",
     Args({"calls", "--outgoing"}),
     TBoxExit::Done,
     "13.12.2026 11:02  aktiv ausgehend  Anna Schmidt     0301234567  0:00\n"
     "12.12.2026 09:15  ausgehend        B\xc3\xa4"
     "ckerei M\xc3\xbcller  08998765 0  0:03\n",
     {},
     nullptr},
    {"NewestTwo",
     Args({"calls", "--limit", "2"}),
     TBoxExit::Done,
     "13.12.2026 11:02  aktiv ausgehend  Anna Schmidt  0301234567   0:00\n"
     "13.12.2026 10:58  aktiv eingehend  Anna Schmidt  01701234567  0:00\n",
     {},
     nullptr},
    {"NewestIncomingOfTheLastDay",
     Args({"calls", "--days=1", "--limit=1", "--incoming"}),
     TBoxExit::Done,
     "13.12.2026 10:58  aktiv eingehend  Anna Schmidt  01701234567  0:00\n",
     {},
     nullptr},
    {"NewestOutgoingAsJson",
     Args({"--json", "calls", "--outgoing", "--limit", "1"}),
     TBoxExit::Done,
     "{\"Calls\":[{\"Id\":6,\"Type\":11,\"Kind\":\"aktiv ausgehend\",\"Date\":\"2026-12-13T11:02:00\",\"Name\":"
     "\"Anna Schmidt\",\"Number\":\"0301234567\",\"OwnNumber\":\"\",\"DurationSeconds\":0,\"Device\":"
     "\"Mobilteil 1\"}]}\n",
     {},
     nullptr},
    {"LimitAboveTheCalls",
     Args({"calls", "--missed", "--limit", "50"}),
     TBoxExit::Done,
     "11.12.2026 18:40  verpasst  \xe2\x80\x93  unterdr\xc3\xbc"
     "ckt  0:00\n",
     {},
     nullptr},
    {"IncomingAndOutgoing", Args({"calls", "--incoming", "--outgoing"}), TBoxExit::Usage, "",
     "calls nimmt nur eine von --incoming, --outgoing und --missed", nullptr},
    {"MissedAndIncoming", Args({"calls", "--missed", "--incoming"}), TBoxExit::Usage, "",
     "calls nimmt nur eine von --incoming, --outgoing und --missed", nullptr},
    {"LimitZero", Args({"calls", "--limit", "0"}), TBoxExit::Usage, "",
     "--limit erwartet eine ganze Zahl gr\xc3\xb6\xc3\x9f"
     "er als 0, nicht \xe2\x80\x9e"
     "0\xe2\x80\x9c",
     nullptr},
    {"LimitNoNumber", Args({"calls", "--limit=zwei"}), TBoxExit::Usage, "", "nicht \xe2\x80\x9ezwei\xe2\x80\x9c",
     nullptr},
    {"LimitWithoutValue", Args({"calls", "--limit"}), TBoxExit::Usage, "", "--limit braucht einen Wert", nullptr},
    {"LimitForAnotherCommand", Args({"log", "--limit", "3"}), TBoxExit::Usage, "",
     "unerwartete Argumente f\xc3\xbcr log", nullptr},
    {"OutgoingForAnotherCommand", Args({"blocklist", "--outgoing"}), TBoxExit::Usage, "", "unerwartete Argumente",
     nullptr},
    // --save writes the whole list as the router gives it
    {"LimitWithSave", Args({"calls", "--limit", "2", "--save", "/nonexistent/l.xml"}), TBoxExit::Usage, "",
     "unerwartete Argumente f\xc3\xbcr calls", nullptr},
    {"IncomingWithSave", Args({"calls", "--save", "/nonexistent/l.xml", "--incoming"}), TBoxExit::Usage, "",
     "unerwartete Argumente f\xc3\xbcr calls", nullptr},
    {"DaysZero", Args({"calls", "--days", "0"}), TBoxExit::Usage, "",
     "--days erwartet eine ganze Zahl größer als 0, nicht „0“", nullptr},
    {"DaysNegative", Args({"calls", "--days=-3"}), TBoxExit::Usage, "", "--days erwartet eine ganze Zahl größer als 0",
     nullptr},
    {"DaysNoNumber", Args({"calls", "--days", "drei"}), TBoxExit::Usage, "", "nicht „drei“", nullptr},
    {"DaysTooLarge", Args({"calls", "--days", "99999999999"}), TBoxExit::Usage, "", "größer als 0", nullptr},
    {"DaysWithoutValue", Args({"calls", "--days"}), TBoxExit::Usage, "", "--days braucht einen Wert", nullptr},
    {"MissedForAnotherCommand", Args({"phonebooks", "--missed"}), TBoxExit::Usage, "", "unerwartete Argumente",
     nullptr},
    {"RouterFault", Args({"calls"}), TBoxExit::Failed, "", "501",
     [](TTr64Sim &, TWebSim &aSoap) {
         aSoap.RouteSoap(kOnTelPath, TTr64Sim::kOnTel, "GetCallList",
                         [](const TWebRequest &) { return TWebResponse::SoapFault(501, "Action Failed"); });
     }},
    {"ListNotXml", Args({"calls"}), TBoxExit::Failed, "", "XML-Fehler in der Anrufliste des Routers",
     [](TTr64Sim &aSim, TWebSim &) { aSim.SetCallList("<html><body>Fehler"); }},
    {"WrongPassword", Args({"calls"}), TBoxExit::LoginRefused, "", "Anmeldung am Router abgelehnt", nullptr,
     QStringLiteral("Zq9-verkehrt")},
    {"NoPassword", Args({"calls"}), TBoxExit::Usage, "", "calls braucht ein Passwort", nullptr, QString()},
};

INSTANTIATE_TEST_SUITE_P(Tr64, CallsCommandTest, ::testing::ValuesIn(kCallsRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(CallsCommandTest, JsonHoldsEveryFieldOfEveryCall)
{
    fSim.SetCallList(TTr64Sim::DefaultCallList().replace("<Duration>1:12</Duration>", "<Duration>lang</Duration>"));
    ASSERT_EQ(RunCalls(Args({"--json", "calls"})), TBoxExit::Done) << fErrors.toStdString();
    // one object like every command's, the calls under "Calls"
    const QJsonObject document = QJsonDocument::fromJson(fOutput).object();
    EXPECT_EQ(document.keys(), QStringList {QStringLiteral("Calls")}) << fOutput.toStdString();
    const QJsonArray calls = document[QStringLiteral("Calls")].toArray();
    ASSERT_EQ(calls.size(), 6) << fOutput.toStdString();
    QList<int> ids;
    for (const QJsonValue &call : calls)
        ids.append(call[QStringLiteral("Id")].toInt());
    EXPECT_EQ(ids, (QList<int> {6, 5, 4, 3, 2, 1}));

    const QJsonObject missed = calls[4].toObject();
    EXPECT_EQ(missed.keys(),
              (QStringList {QStringLiteral("Date"), QStringLiteral("Device"), QStringLiteral("DurationSeconds"),
                            QStringLiteral("Id"), QStringLiteral("Kind"), QStringLiteral("Name"),
                            QStringLiteral("Number"), QStringLiteral("OwnNumber"), QStringLiteral("Type")}));
    EXPECT_EQ(missed[QStringLiteral("Type")].toInt(), 2);
    EXPECT_EQ(missed[QStringLiteral("Kind")].toString(), QStringLiteral("verpasst"));
    EXPECT_EQ(missed[QStringLiteral("Date")].toString(), QStringLiteral("2026-12-11T18:40:00"));
    EXPECT_EQ(missed[QStringLiteral("Number")].toString(), QString());
    EXPECT_EQ(missed[QStringLiteral("OwnNumber")].toString(), QStringLiteral("987654"));
    EXPECT_EQ(missed[QStringLiteral("DurationSeconds")].toInt(), 0);
    EXPECT_EQ(missed[QStringLiteral("Device")].toString(), QStringLiteral("Mobilteil 1"));

    const QJsonObject outgoing = calls[3].toObject();
    EXPECT_EQ(outgoing[QStringLiteral("Name")].toString(), QStringLiteral("Bäckerei Müller"));
    EXPECT_EQ(outgoing[QStringLiteral("Number")].toString(), QStringLiteral("08998765 0"));
    EXPECT_EQ(outgoing[QStringLiteral("DurationSeconds")].toInt(), 180);
    // a length the reader did not understand is null, with its note on standard error
    EXPECT_TRUE(calls[5][QStringLiteral("DurationSeconds")].isNull());
    EXPECT_TRUE(fErrors.contains("die Dauer „lang“")) << fErrors.toStdString();
}

// the programs themselves: tonwacht-box dials through a running boxsim, which reports it

// the router set up anew shows another certificate: refused with the German reason and no
// word to the router over TLS, until trust takes the new one
// no time left for a reading: the call list is refused with the reason, the phone books
// are left out with a note
TEST_F(Tr64CommandBase, ListsEndAtTheOverallTime)
{
    fListLimits = router::TListLimits();
    fListLimits->TotalTimeMs = 0;
    EXPECT_EQ(Run(Args({"calls"}), TWebUiSim::kDefaultPassword, fSoap.Port()), TBoxExit::Failed);
    EXPECT_EQ(fOutput, "");
    EXPECT_EQ(fErrors,
              "tonwacht-box: Das Lesen der Anrufliste wurde nach 0 s abgebrochen; der Router hat sie nicht "
              "rechtzeitig geliefert\n");

    EXPECT_EQ(Run(Args({"--json", "phonebooks"}), TWebUiSim::kDefaultPassword, fSoap.Port()), TBoxExit::Done);
    EXPECT_EQ(fOutput, "{\"Phonebooks\":[]}\n");
    EXPECT_EQ(fErrors, "tonwacht-box: nach 0 s abgebrochen: 2 von 2 Telefonbüchern nicht gelesen\n");
    EXPECT_EQ(fSim.PhonebookQuestions(), 0);
}

TEST_F(Tr64CommandBase, AChangedCertificateIsRefusedUntilTrustTakesIt)
{
    const QString password = TWebUiSim::kDefaultPassword;
    ASSERT_EQ(Run(Args({"dial", "1"}), password, fSoap.Port()), TBoxExit::Done) << fErrors.toStdString();
    const QString peer = QStringLiteral("127.0.0.1:") + QString::number(fTls.Port());
    EXPECT_TRUE(
        ReadFileBytes(TrustFile()).endsWith(peer.toUtf8() + ' ' + RouterCertificate().Fingerprint().toUtf8() + '\n'));
    EXPECT_EQ(fTls.Inner().Requests().last().Path, "/upnp/control/x_voip");

    QString reason;
    ASSERT_TRUE(fTls.SetCertificate(NewRouterCertificate(), reason)) << reason.toStdString();
    fTls.Inner().ClearRequests();
    EXPECT_EQ(Run(Args({"dial", "2"}), password, fSoap.Port()), TBoxExit::Failed);
    EXPECT_EQ(fErrors,
              (QStringLiteral("tonwacht-box: Das Zertifikat des Routers ") + peer
               + QStringLiteral(" hat sich geändert (SHA-256 ") + NewRouterCertificate().Fingerprint()
               + QStringLiteral("). Wenn der Router neu eingerichtet wurde, mit „tonwacht-box trust“ das neue "
                                "Zertifikat annehmen.\n"))
                  .toUtf8());
    EXPECT_EQ(fTls.Inner().RequestCount(), 0);

    EXPECT_EQ(Run(Args({"trust"}), QString(), fSoap.Port()), TBoxExit::Done) << fErrors.toStdString();
    EXPECT_EQ(fOutput,
              (QStringLiteral("Router: ") + peer + QStringLiteral("\nSHA256: ") + NewRouterCertificate().Fingerprint()
               + u'\n')
                  .toUtf8());
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.toStdString();
    EXPECT_EQ(Run(Args({"dial", "3"}), password, fSoap.Port()), TBoxExit::Done) << fErrors.toStdString();
    EXPECT_EQ(fSim.DialledNumbers(), (QList<QByteArray> {"1", "3"}));
}

TEST_F(Tr64CommandBase, ADamagedTrustFileIsReportedAndKept)
{
    const QByteArray damaged = "127.0.0.1:49443 nicht-hex\n";
    ASSERT_TRUE(WriteFileBytes(TrustFile(), damaged));
    for (const char *command : {"hangup", "trust"}) {
        EXPECT_EQ(Run(Args({command}), TWebUiSim::kDefaultPassword, fSoap.Port()), TBoxExit::Failed);
        EXPECT_TRUE(fErrors.startsWith("tonwacht-box: Die Datei " + TrustFile().toUtf8()
                                       + " mit den Zertifikaten der Router ist beschädigt (Zeile 1)."))
            << fErrors.toStdString();
        EXPECT_TRUE(fOutput.isEmpty());
    }
    EXPECT_EQ(ReadFileBytes(TrustFile()), damaged);
    EXPECT_EQ(fSim.HangUps(), 0);
}

// a question for the security port that fails is an error with its reason, never plain HTTP
TEST_F(Tr64CommandBase, AFailedQuestionForTheSecurityPortIsAnError)
{
    const std::pair<TWebResponse, QByteArray> rows[] = {
        {TWebResponse::WithStatus(403, "Forbidden", "nein"), "Keine TR-064-Antwort auf GetSecurityPort: HTTP 403"},
        {TWebResponse::Text("<s:Envelope>", "text/xml"), "Keine TR-064-Antwort: "},
        {TWebResponse::CloseWithoutAnswer(), "Router nicht erreichbar (127.0.0.1:"},
    };
    for (const auto &[answer, reason] : rows) {
        fSoap.RouteSoap("/upnp/control/deviceinfo", TTr64Sim::kDeviceInfo, "GetSecurityPort",
                        [answer = answer](const TWebRequest &) { return answer; });
        EXPECT_EQ(Run(Args({"dial", "0301234567"}), TWebUiSim::kDefaultPassword, fSoap.Port()), TBoxExit::Failed);
        EXPECT_TRUE(fErrors.startsWith("tonwacht-box: " + reason)) << fErrors.toStdString();
        EXPECT_EQ(fErrors.count('\n'), 1) << fErrors.toStdString();
    }
    EXPECT_TRUE(fSim.DialledNumbers().isEmpty());
    EXPECT_EQ(fTls.Inner().RequestCount(), 0);
    for (const TWebRequest &request : fSoap.Requests())
        EXPECT_TRUE(request.Header("Authorization").isEmpty()) << request.Raw.toStdString();
}

// the programs themselves: boxsim as a process, tonwacht-box with a program folder of its own
class Tr64Programs : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fHome.isValid()); }

    void TearDown() override
    {
        fRouter.kill();
        fRouter.waitForFinished(5000);
    }

    // starts boxsim with aArguments and points the program folder's settings at it
    void StartRouter(const QStringList &aArguments)
    {
        fRouter.start(QStringLiteral(BOXSIM_EXE), aArguments);
        ASSERT_TRUE(fRouter.waitForStarted(5000));
        ASSERT_TRUE(fRouter.waitForReadyRead(10000)) << fRouter.readAllStandardError().toStdString();
        fReady = QJsonDocument::fromJson(fRouter.readLine()).object();
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nsoapport="
                                       + QByteArray::number(fReady[QStringLiteral("soap")].toInt()) + "\r\n"));
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("pw")), "Pw-4711\n"));
    }

    // runs tonwacht-box with aArguments, logging in as admin from the password file
    int RunBox(const QStringList &aArguments)
    {
        QProcess box;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
        environment.remove(TBoxCommand::kPasswordVariable);
        box.setProcessEnvironment(environment);
        box.start(QStringLiteral(TONWACHT_BOX_EXE),
                  QStringList {QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--password-file"),
                               fHome.filePath(QStringLiteral("pw"))}
                      + aArguments);
        if (!box.waitForFinished(30000))
            return -1;
        fOutput = box.readAllStandardOutput();
        fErrors = box.readAllStandardError();
        return box.exitCode();
    }

    // boxsim's lines on standard output from now on up to and including aLast (each waited
    // for at most ten seconds); what comes after it stays unread
    QList<QByteArray> RouterLinesUntil(const QByteArray &aLast)
    {
        QList<QByteArray> lines;
        while (lines.isEmpty() || lines.last() != aLast) {
            if (!fRouter.canReadLine() && !fRouter.waitForReadyRead(10000))
                break;
            while (fRouter.canReadLine() && (lines.isEmpty() || lines.last() != aLast))
                lines.append(fRouter.readLine().trimmed());
        }
        return lines;
    }

    // writes the certificate aCertificate and its key as aName.pem and aName.key; returns
    // boxsim's options aCertOption, aKeyOption naming them
    QStringList CertificateOptions(const TSimCertificate &aCertificate, const QString &aName, const char *aCertOption,
                                   const char *aKeyOption)
    {
        const QString certificate = fHome.filePath(aName + QStringLiteral(".pem"));
        const QString key = fHome.filePath(aName + QStringLiteral(".key"));
        EXPECT_TRUE(WriteFileBytes(certificate, aCertificate.CertificatePem));
        EXPECT_TRUE(WriteFileBytes(key, aCertificate.KeyPem));
        return {QString::fromLatin1(aCertOption), certificate, QString::fromLatin1(aKeyOption), key};
    }

    // what boxsim reported on its standard output since the last call, after a dial
    QByteArray RouterReport()
    {
        QByteArray reported = fRouter.readAll();
        if (!reported.contains('\n'))
            fRouter.waitForReadyRead(10000);
        return reported + fRouter.readAll();
    }

    /// A line as older versions wrote it, the router's TLS port in it.
    QString PortTrustLine(const TSimCertificate &aCertificate) const
    {
        return QStringLiteral("127.0.0.1:") + QString::number(fReady[QStringLiteral("tls")].toInt()) + u' '
            + aCertificate.Fingerprint();
    }

    /// The line for the router as it is written: its host and the TLS port it showed the
    /// certificate on, read as the pin of the host.
    QString TrustLine(const TSimCertificate &aCertificate) const { return PortTrustLine(aCertificate); }

    QTemporaryDir fHome;
    QProcess fRouter;
    QJsonObject fReady;
    QByteArray fOutput;
    QByteArray fErrors;
};

// boxsim naming 200,000 phone books: tonwacht-box reads the first 64 and says so
TEST_F(Tr64Programs, TonwachtBoxReadsTheFirstBooksOfALongList)
{
    StartRouter(Args({"--login-password", "Pw-4711", "--tr64-phonebook-ids", "200000"}));
    EXPECT_EQ(RunBox(Args({"phonebooks"})), 0) << fErrors.toStdString();
    EXPECT_EQ(fOutput.count("].Name: "), 64);
    EXPECT_TRUE(fOutput.endsWith("Phonebooks[63].Id:   63\nPhonebooks[63].Name: Buch 63\n")) << fOutput.toStdString();
    EXPECT_EQ(fErrors, "tonwacht-box: der Router nennt 200.000 Telefonbücher; nur die ersten 64 werden gelesen\n");
}

// a phone book name that would turn the writing direction reaches the terminal with a mark
// in its place, and --json output with the name as it came
TEST_F(Tr64Programs, TonwachtBoxMarksWhatTheTerminalWouldHide)
{
    const QString book = fHome.filePath(QStringLiteral("book.xml"));
    ASSERT_TRUE(WriteFileBytes(book, TTr64Sim::DefaultPhonebooks().at(1).Xml));
    StartRouter({QStringLiteral("--login-password"), QStringLiteral("Pw-4711"), QStringLiteral("--tr64-phonebook"),
                 QStringLiteral("Rechnung\u202Egnp.exe=") + book});
    EXPECT_EQ(RunBox(Args({"phonebooks"})), 0) << fErrors.toStdString();
    EXPECT_EQ(fOutput, "Phonebooks[0].Id:   0\nPhonebooks[0].Name: Rechnung\xEF\xBF\xBDgnp.exe\n");
    EXPECT_EQ(RunBox(Args({"--json", "phonebooks"})), 0) << fErrors.toStdString();
    EXPECT_EQ(fOutput, "{\"Phonebooks\":[{\"Id\":0,\"Name\":\"Rechnung\xE2\x80\xAEgnp.exe\"}]}\n");
}

// tonwacht-box dials through a running boxsim, over TLS, which reports it
TEST_F(Tr64Programs, BoxsimReportsTheNumberTonwachtBoxDialled)
{
    StartRouter(Args({"--login-password", "Pw-4711"}));
    ASSERT_TRUE(fReady.contains(QStringLiteral("tls")));
    EXPECT_EQ(RunBox(Args({"dial", "0891234567"})), 0) << fErrors.toStdString();
    // the report comes on the router's standard output while the dialling action runs
    EXPECT_EQ(RouterReport(), "{\"dial\":\"0891234567\"}\n");
    EXPECT_TRUE(QFile::exists(fHome.filePath(QStringLiteral("tr64-trust.txt"))));
}

// boxsim shows the certificate of --tls-cert; one trusted before is refused until trust
TEST_F(Tr64Programs, TrustTakesTheCertificateOfTheRouterSetUpAnew)
{
    const TSimCertificate before = TSimCertificate::Generate();
    const TSimCertificate now = TSimCertificate::Generate();
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("cert.pem")), now.CertificatePem));
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("key.pem")), now.KeyPem));
    StartRouter({QStringLiteral("--login-password"), QStringLiteral("Pw-4711"), QStringLiteral("--tls-cert"),
                 fHome.filePath(QStringLiteral("cert.pem")), QStringLiteral("--tls-key"),
                 fHome.filePath(QStringLiteral("key.pem"))});
    const QString trustFile = fHome.filePath(QStringLiteral("tr64-trust.txt"));
    ASSERT_TRUE(WriteFileBytes(trustFile, (PortTrustLine(before) + u'\n').toUtf8()));

    EXPECT_EQ(RunBox(Args({"dial", "0301234567"})), 1);
    EXPECT_TRUE(fErrors.contains("hat sich geändert (SHA-256 " + now.Fingerprint().toUtf8() + ")"))
        << fErrors.toStdString();
    EXPECT_EQ(RunBox(Args({"trust"})), 0) << fErrors.toStdString();
    EXPECT_TRUE(fOutput.contains(now.Fingerprint().toUtf8())) << fOutput.toStdString();
    // the line of the router is replaced
    EXPECT_EQ(ReadFileBytes(trustFile), (TrustLine(now) + u'\n').toUtf8());
    EXPECT_EQ(RunBox(Args({"dial", "0301234568"})), 0) << fErrors.toStdString();
    // only the second dial reached the router
    EXPECT_EQ(RouterReport(), "{\"dial\":\"0301234568\"}\n");
}

// the router trusted over TLS, then a second TLS port with another certificate named by
// GetSecurityPort: refused with the reason before any login reaches it, until trust takes it
TEST_F(Tr64Programs, APinnedRouterNamingAnotherPortWithAnotherCertificateGetsNoLogin)
{
    const TSimCertificate &first = RouterCertificate();
    const TSimCertificate &second = NewRouterCertificate();
    StartRouter(Args({"--login-password", "Pw-4711"})
                + CertificateOptions(first, QStringLiteral("first"), "--tls-cert", "--tls-key")
                + CertificateOptions(second, QStringLiteral("second"), "--second-tls-cert", "--second-tls-key"));
    const int secondPort = fReady[QStringLiteral("tls2")].toInt();
    ASSERT_GT(secondPort, 0);
    const QString trustFile = fHome.filePath(QStringLiteral("tr64-trust.txt"));
    ASSERT_EQ(RunBox(Args({"dial", "0301234567"})), 0) << fErrors.toStdString();
    EXPECT_EQ(RouterLinesUntil("{\"dial\":\"0301234567\"}"), QList<QByteArray> {"{\"dial\":\"0301234567\"}"});
    EXPECT_TRUE(ReadFileBytes(trustFile).endsWith((TrustLine(first) + u'\n').toUtf8()));

    fRouter.write("!security-port tls2\n");
    const QByteArray named = "{\"security-port\":" + QByteArray::number(secondPort) + "}";
    ASSERT_EQ(RouterLinesUntil(named), QList<QByteArray> {named});
    EXPECT_EQ(RunBox(Args({"dial", "0301234568"})), 1);
    EXPECT_EQ(fErrors,
              ("tonwacht-box: Das Zertifikat des Routers 127.0.0.1:" + QByteArray::number(secondPort)
               + " hat sich geändert (SHA-256 " + second.Fingerprint().toUtf8()
               + "). Wenn der Router neu eingerichtet wurde, mit „tonwacht-box trust“ das neue Zertifikat "
                 "annehmen.\n"));
    EXPECT_TRUE(ReadFileBytes(trustFile).endsWith((TrustLine(first) + u'\n').toUtf8()));

    // trust fetches the certificate without a request; the dial after it is the first thing
    // the second port hears: the lines since the refusal show nothing came there before
    EXPECT_EQ(RunBox(Args({"trust"})), 0) << fErrors.toStdString();
    EXPECT_EQ(ReadFileBytes(trustFile).count("127.0.0.1"), 1) << ReadFileBytes(trustFile).toStdString();
    EXPECT_EQ(RunBox(Args({"dial", "0301234569"})), 0) << fErrors.toStdString();
    EXPECT_EQ(RouterLinesUntil("{\"dial\":\"0301234569\"}"),
              (QList<QByteArray> {"{\"tls2\":\"/upnp/control/x_voip\",\"login\":false}",
                                  "{\"tls2\":\"/upnp/control/x_voip\",\"login\":true}", "{\"dial\":\"0301234569\"}"}));
}

// a router that wants the login for naming its security port: tonwacht-box logs in for it
// and dials over TLS, without a word on standard error
TEST_F(Tr64Programs, DialLogsInForTheSecurityPortAndUsesTls)
{
    StartRouter(Args({"--login-password", "Pw-4711", "--security-port-login", "on"}));
    EXPECT_EQ(RunBox(Args({"dial", "0891234567"})), 0) << fErrors.toStdString();
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.toStdString();
    EXPECT_EQ(RouterReport(), "{\"dial\":\"0891234567\"}\n");
    // the certificate was trusted on first use: TLS was chosen
    EXPECT_TRUE(ReadFileBytes(fHome.filePath(QStringLiteral("tr64-trust.txt"))).contains("\n127.0.0.1:"));
    // trust, too, logs in to learn the port, with the password at hand
    EXPECT_EQ(RunBox(Args({"trust"})), 0) << fErrors.toStdString();
    EXPECT_TRUE(fOutput.contains("SHA256: ")) << fOutput.toStdString();
}

// a router without TLS: the command works over plain HTTP and says so once
TEST_F(Tr64Programs, PlainHttpIsSaidOnceOnStandardError)
{
    StartRouter(Args({"--login-password", "Pw-4711", "--tr64-tls", "off"}));
    EXPECT_EQ(RunBox(Args({"phonebooks"})), 0) << fErrors.toStdString();
    EXPECT_EQ(fErrors, "tonwacht-box: ohne Verschlüsselung: der Router bietet kein TLS an\n");
    EXPECT_FALSE(QFile::exists(fHome.filePath(QStringLiteral("tr64-trust.txt"))));
}

} // namespace
