// tonwacht-box lookup end to end: the programs themselves, boxsim playing the router with
// its TR-064 phone books and the rating service, tonwacht-box with a program folder of its
// own holding the local phone book, the kept router books and the rating pictures.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TBoxCommand.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TReservedPort.h"
#include "TRouterTelephony.h"
#include "TTestFiles.h"

namespace {

// what tonwacht-box is given as the router's password
enum class TPassword
{
    None,       ///< neither the environment, a file nor the keyring has one
    Right,      ///< --password-file with boxsim's password
    Wrong,      ///< --password-file with another one
    Unreadable, ///< --password-file naming a file that is not there
};

struct TLookupRow : TNamedRow<TLookupRow>
{
    QStringList Arguments;
    TPassword Password;
    QByteArray Book; ///< fritz_telefon.cfg; empty: none
    bool Kept;       ///< the kept router books hold "Nachbar Kept" (040 999)
    int Exit;
    QByteArray Output; ///< the exact output; %HOME stands for the program folder
    QByteArray Errors; ///< the exact standard error, or with ErrorsHold a text it holds
    bool ErrorsHold = false;
    bool RatingDown = false; ///< the rating service's port refuses
};

const QByteArray kErna = "[NUMMNERN]\r\n0301234567=Tante Erna\r\n";
// "Name:" and "Source:" for nobody
const QByteArray kNobody = "Name:   \xe2\x80\x93\nSource: \xe2\x80\x93\n";

class LookupCommand : public ::testing::TestWithParam<TLookupRow>
{
protected:
    void SetUp() override { ASSERT_TRUE(fHome.isValid()); }

    void TearDown() override
    {
        fRouter.kill();
        fRouter.waitForFinished(5000);
    }

    // boxsim with the login's password, and the settings pointing at it: its SOAP port, the
    // area code 030 and its rating service (or a port that refuses)
    void StartRouter(bool aRatingDown)
    {
        fRouter.start(QStringLiteral(BOXSIM_EXE), Args({"--login-password", "Pw-4711"}));
        ASSERT_TRUE(fRouter.waitForStarted(5000));
        ASSERT_TRUE(fRouter.waitForReadyRead(10000)) << fRouter.readAllStandardError().toStdString();
        const QJsonObject ready = QJsonDocument::fromJson(fRouter.readLine()).object();
        const int rating = aRatingDown ? fRefusing.Port() : ready[QStringLiteral("rating")].toInt();
        ASSERT_TRUE(WriteFileBytes(
            fHome.filePath(QStringLiteral("fritz_config.cfg")),
            "[MAIN]\r\nIP=127.0.0.1\r\nsoapport=" + QByteArray::number(ready[QStringLiteral("soap")].toInt())
                + "\r\nvorwahl=030\r\ntellows_host=127.0.0.1:" + QByteArray::number(rating) + "\r\n"));
    }

    // the router's books as the window kept them at its last reading: a contact the router
    // has no longer
    void WriteKeptBooks()
    {
        TBookNumber number;
        number.Number = QStringLiteral("040 999");
        number.Type = QStringLiteral("home");
        TBookContact contact;
        contact.Name = QStringLiteral("Nachbar Kept");
        contact.Numbers = {number};
        TRouterPhoneBook book;
        book.Name = QStringLiteral("Telefonbuch");
        book.Contacts = {contact};
        ASSERT_TRUE(
            WriteFileBytes(fHome.filePath(QStringLiteral("router_telefonbuecher.xml")), router::PhoneBooksXml({book})));
    }

    // runs tonwacht-box with aArguments; no keyring answers, so only aPassword counts
    int RunBox(const QStringList &aArguments, TPassword aPassword)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
        environment.remove(TBoxCommand::kPasswordVariable);
        environment.remove(TBoxCommand::kUserVariable);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + fHome.filePath(QStringLiteral("kein-bus")));
        QStringList arguments;
        if (aPassword != TPassword::None) {
            const QString file = fHome.filePath(QStringLiteral("pw"));
            if (aPassword != TPassword::Unreadable) {
                EXPECT_TRUE(WriteFileBytes(file, aPassword == TPassword::Right ? "Pw-4711\n" : "Zq9-verkehrt\n"));
            }
            arguments = QStringList {QStringLiteral("--user"), QStringLiteral("admin"),
                                     QStringLiteral("--password-file"), file};
        }
        QProcess box;
        box.setProcessEnvironment(environment);
        box.start(QStringLiteral(TONWACHT_BOX_EXE), arguments + aArguments);
        if (!box.waitForFinished(30000))
            return -1;
        fOutput = box.readAllStandardOutput();
        fErrors = box.readAllStandardError();
        return box.exitStatus() == QProcess::NormalExit ? box.exitCode() : -1;
    }

    QTemporaryDir fHome;
    QProcess fRouter;
    TReservedPort fRefusing;
    QByteArray fOutput;
    QByteArray fErrors;
};

TEST_P(LookupCommand, NamesTheCallerAndTheSourceThatKnewIt)
{
    const TLookupRow &row = GetParam();
    StartRouter(row.RatingDown);
    if (!row.Book.isEmpty()) {
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")), row.Book));
    }
    if (row.Kept)
        WriteKeptBooks();
    // the rating picture of score 5
    ASSERT_TRUE(QDir(fHome.path()).mkdir(QStringLiteral("pic")));
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("pic/app_5.jpg")), "picture"));

    EXPECT_EQ(RunBox(row.Arguments, row.Password), row.Exit) << fErrors.toStdString();
    QByteArray output = row.Output;
    output.replace("%HOME", fHome.path().toUtf8());
    EXPECT_EQ(fOutput, output);
    if (row.ErrorsHold) {
        EXPECT_TRUE(fErrors.contains(row.Errors)) << fErrors.toStdString();
    } else {
        EXPECT_EQ(fErrors, row.Errors);
    }
    // the password never shows
    EXPECT_FALSE((fOutput + fErrors).contains("Pw-4711"));
}

const TLookupRow kLookupRows[] = {
    {"LocalBook", Args({"lookup", "0301234567"}), TPassword::Right, kErna, false, 0,
     "Number: 0301234567\nName:   Tante Erna\nSource: Telefonbuch\n", ""},
    {"LocalBookAsJson", Args({"--json", "lookup", "0301234567"}), TPassword::Right, kErna, false, 0,
     "{\"Number\":\"0301234567\",\"Name\":\"Tante Erna\",\"Source\":\"Telefonbuch\"}\n", ""},
    // the local book knows the number: the password file is never read
    {"LocalBookAsksNoRouter", Args({"lookup", "0301234567"}), TPassword::Unreadable, kErna, false, 0,
     "Number: 0301234567\nName:   Tante Erna\nSource: Telefonbuch\n", ""},
    // "+49 170 1234567" in the router's book
    {"RouterBooksOverTr64",
     Args({"lookup", "01701234567"}),
     TPassword::Right,
     {},
     false,
     0,
     "Number: 01701234567\nName:   Anna Schmidt\nSource: Telefonbuch des Routers\n",
     ""},
    // vorwahl=030: a caller from the same town comes without it
    {"AreaCodeCompletesALocalNumber",
     Args({"lookup", "1234567"}),
     TPassword::Right,
     {},
     false,
     0,
     "Number: 1234567\nName:   Anna Schmidt\nSource: Telefonbuch des Routers\n",
     ""},
    {"LocalBookBeforeTheRouter", Args({"lookup", "01701234567"}), TPassword::Right,
     "[NUMMNERN]\r\n01701234567=Anna mobil\r\n", false, 0,
     "Number: 01701234567\nName:   Anna mobil\nSource: Telefonbuch\n", ""},
    {"KeptBooksWithoutPassword",
     Args({"--json", "lookup", "040999"}),
     TPassword::None,
     {},
     true,
     0,
     "{\"Number\":\"040999\",\"Name\":\"Nachbar Kept\",\"Source\":\"Telefonbuch des Routers\"}\n",
     ""},
    // the router's books as it has them now, not as they were kept
    {"RouterBooksBeforeTheKeptOnes",
     Args({"lookup", "040999"}),
     TPassword::Right,
     {},
     true,
     1,
     "Number: 040999\n" + kNobody,
     "tonwacht-box: keine Quelle kennt die Nummer 040999\n"},
    {"RefusedLoginFallsBackToTheKeptBooks",
     Args({"lookup", "040999"}),
     TPassword::Wrong,
     {},
     true,
     0,
     "Number: 040999\nName:   Nachbar Kept\nSource: Telefonbuch des Routers\n",
     "Telefonb\xc3\xbc"
     "cher des Routers nicht gelesen: ",
     true},
    {"NobodyKnowsIt", Args({"lookup", "0309"}), TPassword::Right, kErna, true, 1, "Number: 0309\n" + kNobody,
     "tonwacht-box: keine Quelle kennt die Nummer 0309\n"},
    {"NeitherPasswordNorKeptBooks",
     Args({"--json", "lookup", "01701234567"}),
     TPassword::None,
     {},
     false,
     1,
     "{\"Number\":\"01701234567\",\"Name\":null,\"Source\":null}\n",
     "tonwacht-box: keine Quelle kennt die Nummer 01701234567\n"},
    {"PasswordFileUnreadable",
     Args({"lookup", "01701234567"}),
     TPassword::Unreadable,
     {},
     false,
     2,
     "",
     "die Passwortdatei ",
     true},
    // the terminal gets a mark for the character that turns the writing; JSON keeps it
    {"NameThatTurnsTheWriting", Args({"lookup", "0301"}), TPassword::Right,
     "[NUMMNERN]\r\n0301=Rechnung\xE2\x80\xAEgnp.exe\r\n", false, 0,
     "Number: 0301\nName:   Rechnung\xEF\xBF\xBDgnp.exe\nSource: Telefonbuch\n", ""},
    {"NameThatTurnsTheWritingAsJson", Args({"--json", "lookup", "0301"}), TPassword::Right,
     "[NUMMNERN]\r\n0301=Rechnung\xE2\x80\xAEgnp.exe\r\n", false, 0,
     "{\"Number\":\"0301\",\"Name\":\"Rechnung\xE2\x80\xAEgnp.exe\",\"Source\":\"Telefonbuch\"}\n", ""},
    // the rating service's caller name counts when no book knows the number
    {"RatingNamesWhomNoBookKnows",
     Args({"--json", "lookup", "0891234567", "--rating"}),
     TPassword::Right,
     {},
     false,
     0,
     "{\"Number\":\"0891234567\",\"Name\":\"Praxis\",\"Source\":\"Bewertung\",\"Rating\":{\"Number\":\"+49 89 "
     "1234567\",\"Score\":\"5\",\"Verdict\":\"neutral\",\"Location\":\"M\xc3\xbcnchen\",\"Country\":\"Deutschland\","
     "\"CallerName\":\"Praxis\",\"Company\":true,\"Info\":\"Telefonummer: +49 89 1234567 SCORE: 5 "
     "neutral\\u000d\\u000a Ort: M\xc3\xbcnchen Land: Deutschland Anrufer Name: Praxis Firma: "
     "Ja\",\"Picture\":\"%HOME/pic/app_5.jpg\"}}\n",
     ""},
    // the book's name goes into the rating's caller information, as in the window
    {"RatingWithTheBooksName", Args({"--json", "--rating", "lookup", "0301234567"}), TPassword::Right, kErna, false, 0,
     "{\"Number\":\"0301234567\",\"Name\":\"Tante Erna\",\"Source\":\"Telefonbuch\",\"Rating\":{\"Number\":\"+49 30 "
     "1234567\",\"Score\":\"2\",\"Verdict\":\"seri\xc3\xb6s\",\"Location\":\"Berlin\",\"Country\":\"Deutschland\","
     "\"CallerName\":\"Privat\",\"Company\":false,\"Info\":\"Telefonummer: +49 30 1234567 SCORE: 2 "
     "seri\xc3\xb6s\\u000d\\u000aTelefonbuch: Tante Erna\\u000d\\u000a Ort: Berlin Land: Deutschland Anrufer Name: "
     "Privat Firma: Nein\",\"Picture\":null}}\n",
     ""},
    {"RatingServiceDown", Args({"--json", "lookup", "0301234567", "--rating"}), TPassword::Right, kErna, false, 0,
     "{\"Number\":\"0301234567\",\"Name\":\"Tante Erna\",\"Source\":\"Telefonbuch\",\"Rating\":null}\n",
     "tonwacht-box: Bewertung nicht abgefragt: Der Server hat die Verbindung abgelehnt\n", false, true},
    {"RatingKnowsNobody",
     Args({"lookup", "--rating", "0309"}),
     TPassword::Right,
     {},
     false,
     1,
     "Number: 0309\n" + kNobody + "Rating: \xe2\x80\x93\n",
     "tonwacht-box: Bewertung nicht abgefragt: HTTP 404\ntonwacht-box: keine Quelle kennt die Nummer 0309\n"},
    {"WithoutNumber", Args({"lookup"}), TPassword::Right, kErna, false, 2, "",
     "tonwacht-box: lookup erwartet eine Nummer aus Ziffern, * und # (h\xc3\xb6"
     "chstens 40 Zeichen)\n"},
    {"NotAPhoneNumber", Args({"lookup", "0301234567;rm"}), TPassword::Right, kErna, false, 2, "",
     "tonwacht-box: lookup erwartet eine Nummer aus Ziffern, * und # (h\xc3\xb6"
     "chstens 40 Zeichen)\n"},
    {"TwoNumbers", Args({"lookup", "0301", "0302"}), TPassword::Right, kErna, false, 2, "",
     "tonwacht-box: lookup erwartet eine Nummer aus Ziffern, * und # (h\xc3\xb6"
     "chstens 40 Zeichen)\n"},
    {"RatingForAnotherCommand", Args({"--rating", "phonebooks"}), TPassword::Right, kErna, false, 2, "",
     "tonwacht-box: unerwartete Argumente f\xc3\xbcr phonebooks\n"},
};

INSTANTIATE_TEST_SUITE_P(Programs, LookupCommand, ::testing::ValuesIn(kLookupRows),
                         [](const ::testing::TestParamInfo<TLookupRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

// a person reads the rating as lines, its caller information on one
TEST_F(LookupCommand, RatingAsLinesForAPerson)
{
    StartRouter(false);
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")), kErna));
    EXPECT_EQ(RunBox(Args({"lookup", "--rating", "0301234567"}), TPassword::Right), 0) << fErrors.toStdString();
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.toStdString();
    const QList<QByteArray> lines = fOutput.split('\n');
    ASSERT_EQ(lines.size(), 13) << fOutput.toStdString();
    EXPECT_EQ(lines.at(1).simplified(), "Name: Tante Erna");
    EXPECT_EQ(lines.at(5).simplified(), "Rating.Verdict: seri\xc3\xb6s");
    EXPECT_EQ(lines.at(10).simplified(),
              "Rating.Info: Telefonummer: +49 30 1234567 SCORE: 2 seri\xc3\xb6s Telefonbuch: "
              "Tante Erna Ort: Berlin Land: Deutschland Anrufer Name: Privat Firma: Nein");
    EXPECT_FALSE(fOutput.contains('\r'));
}

} // namespace
