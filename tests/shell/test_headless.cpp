/*
 * Runs the real tonwacht in headless mode against boxsim as the router, both as child processes.
 * SetUp starts boxsim, reads its first output line as a JSON object of ports, and writes a
 * settings file that points at those ports into a temporary home folder. StartProgram launches
 * tonwacht with a controlled environment. ReadUntil gathers tonwacht's standard output into
 * fLines, each line required to be a JSON object, until one contains the text asked for. Tests
 * write call lines to boxsim's input, then check the window operations, the files in the home
 * folder, the log on standard error and a normal exit after SIGTERM.
 */
#include <gtest/gtest.h>

#include <string>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "TNamedRow.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// the real programs: boxsim as the router, tonwacht --headless as the user's program
class HeadlessProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        // BOXSIM_EXE and TONWACHT_EXE are macros holding the program paths.
        fRouter.start(QStringLiteral(BOXSIM_EXE), {});
        ASSERT_TRUE(fRouter.waitForStarted(5000));
        // Waiting for a whole line keeps readLine from returning part of the JSON object.
        ASSERT_TRUE(WaitFor([this] { return fRouter.canReadLine(); }));
        const QJsonObject ready = QJsonDocument::fromJson(fRouter.readLine()).object();
        // An ASSERT in SetUp stops the test before its body runs, so no test runs without a call
        // monitor port.
        fPort = ready.value(QStringLiteral("callmonitor")).toInt();
        ASSERT_GT(fPort, 0);
        const QByteArray web = QByteArray::number(ready.value(QStringLiteral("web")).toInt());
        const QByteArray rating = QByteArray::number(ready.value(QStringLiteral("rating")).toInt());
        fSoapPort = ready.value(QStringLiteral("soap")).toInt();
        // Lines end in CRLF. IP_EXTERN points at boxsim's web port under /checkip, and
        // tellows_host at its rating port. soapport is left out here; the traffic test appends it.
        fSettings = "[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(fPort) + "\r\nwebport=" + web
            + "\r\nIP_EXTERN=http://127.0.0.1:" + web + "/checkip\r\ntellows_host=127.0.0.1:" + rating + "\r\n";
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")), fSettings));
    }

    void TearDown() override
    {
        // Only still-running processes are killed, and waiting afterwards keeps a QProcess from
        // being destroyed while its program still runs.
        for (QProcess *process : {&fProgram, &fRouter}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    void StartProgram(const QStringList &aArguments, const QString &aLoggingRules = QString(),
                      const QString &aWorkingFolder = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // the programs of a plain Debian system: no PowerShell
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        // TONWACHT_HOME sends the program to the temporary home, where the tests look for
        // fritz_config.cfg, fritzcalls.txt and verbrauch.txt.
        environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
        // Without DISPLAY no X server can be reached. Dropping an inherited QT_LOGGING_RULES keeps
        // the OffByDefault log row from being switched on by the test's own environment.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        // LC_ALL would override LANG, so it goes whenever a language is set.
        if (!fLanguage.isEmpty()) {
            environment.remove(QStringLiteral("LC_ALL"));
            environment.insert(QStringLiteral("LANG"), fLanguage);
        }
        if (!aLoggingRules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), aLoggingRules);
        fProgram.setProcessEnvironment(environment);
        // The working folder defaults to the home folder; the traffic test passes a separate one
        // so the two can be told apart.
        fProgram.setWorkingDirectory(aWorkingFolder.isEmpty() ? fHome.path() : aWorkingFolder);
        fProgram.start(QStringLiteral(TONWACHT_EXE), aArguments);
        ASSERT_TRUE(fProgram.waitForStarted(5000));
    }

    /// Reads output lines until one contains aText; every line must be a JSON object.
    bool ReadUntil(const QString &aText, int aTimeoutMs = 10000)
    {
        // Every line read stays in fLines across calls, so later checks can search all output so
        // far. Lines after the match stay unread until the next call.
        return WaitFor(
            [this, &aText] {
                while (fProgram.canReadLine()) {
                    const QByteArray line = fProgram.readLine().trimmed();
                    QJsonParseError error;
                    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
                    // EXPECT rather than ASSERT, because googletest's ASSERT macros need a
                    // function returning void and this lambda returns bool.
                    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
                    EXPECT_TRUE(document.isObject()) << line.toStdString();
                    fLines.append(QString::fromUtf8(line));
                    if (fLines.last().contains(aText))
                        return true;
                }
                return false;
            },
            aTimeoutMs);
    }

    QTemporaryDir fHome;
    /// The program's LANG, when not the tests' C locale.
    QString fLanguage;
    // Kept so a test can check that the program left the settings file byte for byte as written,
    // or can extend it.
    QByteArray fSettings;
    int fSoapPort = 0;
    QProcess fRouter;
    QProcess fProgram;
    QStringList fLines;
    // The call monitor port boxsim reported; SetUp requires it to be positive.
    int fPort = 0;
};

} // namespace

TEST_F(HeadlessProgram, ShowsCallsAndEndsCleanlyOnSigterm)
{
    StartProgram({QStringLiteral("--headless")});
    // The show operation is the point at which the window is up; the label with the router address
    // must already be among the lines.
    ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));
    EXPECT_TRUE(
        fLines.contains(QStringLiteral("{\"op\":\"label\",\"name\":\"lblRemoteIPValue\",\"text\":\"127.0.0.1\"}")));

    // The called number 4930123456 is expected back as 030123456: the leading 49 becomes 0, both
    // in the balloon and in the calls memo.
    fRouter.write("05.03.21 14:07:09;RING;0;0987654321;4930123456;SIP0;\n");
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    // The balloon text is two CRLF pairs, then the call line with the converted number, shown for
    // 10 seconds.
    EXPECT_EQ(fLines.last(),
              QStringLiteral("{\"op\":\"balloon\",\"title\":\"Telefon Info\",\"text\":\"\\r\\n\\r\\n05.03.21 "
                             "14:07:09;RING;0;0987654321;030123456;SIP0;\",\"icon\":\"info\",\"seconds\":10}"));
    EXPECT_TRUE(fLines.contains(
        QStringLiteral("{\"op\":\"append\",\"name\":\"mmoCalls\",\"text\":\"Anschluss:   030123456\"}")));

    // On Unix, terminate sends SIGTERM; the program must then end with a normal exit and code 0.
    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(5000));
    EXPECT_EQ(fProgram.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fProgram.exitCode(), 0);
}

// the console window speaks the window's language, while its operations, the journal and
// the settings stay as they are for every language
TEST_F(HeadlessProgram, SpeaksEnglishAndKeepsTheJournalAsItIs)
{
    // Set before StartProgram, which reads it to set LANG.
    fLanguage = QStringLiteral("en_US.UTF-8");
    StartProgram({QStringLiteral("--headless")});
    ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));
    fRouter.write("05.03.21 14:07:09;RING;0;0987654321;4930123456;SIP0;\n");
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    EXPECT_TRUE(fLines.last().startsWith(QStringLiteral("{\"op\":\"balloon\",\"title\":\"Phone info\"")))
        << fLines.last().toStdString();
    EXPECT_TRUE(fLines.contains(
        QStringLiteral("{\"op\":\"append\",\"name\":\"mmoCalls\",\"text\":\"Line:        030123456\"}")))
        << fLines.join(u'\n').toStdString();
    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(5000));
    EXPECT_EQ(fProgram.exitCode(), 0);
    // The journal line stays German, ends in CRLF, and holds the converted number even when the
    // window speaks English.
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))),
              "05.03.21 14:07:09  Anruf von: 0987654321 an: 030123456\r\n");
    // The settings file must not be rewritten by a run.
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg"))), fSettings);
}

TEST_F(HeadlessProgram, TrafficComesFromTheSiblingProgramNextToTonwacht)
{
    // no Pegelwerk in the program folder: the one next to tonwacht reads the router's traffic
    ASSERT_FALSE(QFile::exists(fHome.filePath(QStringLiteral("Pegelwerk"))));
    // soapport is appended so the program reaches boxsim's SOAP port for the traffic data.
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                               fSettings + "soapport=" + QByteArray::number(fSoapPort) + "\r\n"));
    QTemporaryDir work;
    // A separate working folder shows that fritz_test.txt lands in the current folder, not in the
    // home folder.
    StartProgram({QStringLiteral("--headless")}, QString(), work.path());
    // Up to 20 seconds, since the traffic reading goes through another program and the SOAP port.
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"name\":\"lbl1\",\"text\":\"WANAccessType: "), 20000))
        << fLines.join(u'\n').toStdString();
    // The label must carry a value after "WANAccessType: ", not stop at the colon.
    EXPECT_FALSE(fLines.last().endsWith(QStringLiteral("WANAccessType: \"}"))) << fLines.last().toStdString();
    // a portable program folder: the traffic file lies in the current folder
    EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("fritz_test.txt"))));
    // verbrauch.txt may appear only after the label, so its existence is waited for rather than
    // checked once.
    EXPECT_TRUE(WaitFor([this] { return QFile::exists(fHome.filePath(QStringLiteral("verbrauch.txt"))); }));
    EXPECT_TRUE(fLines.filter(QStringLiteral("Datenverbrauch nicht gelesen")).isEmpty());
}

TEST_F(HeadlessProgram, PlaceholdersInCallLinesStayTextOnTheConsole)
{
    StartProgram({QStringLiteral("--headless")});
    ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));

    // ReadUntil holds every line to be one JSON object
    const QString ring = QStringLiteral("05.03.21 14:07:09;RING;0;%0 %1 %2 %3 %L1 %% %s %n %99;0302;SIP0;");
    // The line is plain ASCII, so toLatin1 keeps it byte for byte.
    fRouter.write(ring.toLatin1() + "\n");
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    QJsonObject balloon = QJsonDocument::fromJson(fLines.last().toUtf8()).object();
    // Only the ending is compared, because the balloon puts text before the call line. The
    // placeholders must come through unexpanded.
    EXPECT_TRUE(balloon.value(QStringLiteral("text")).toString().endsWith(ring)) << fLines.last().toStdString();
    EXPECT_EQ(balloon.value(QStringLiteral("seconds")).toInt(), 10);

    // A line without a RING field still yields a balloon: "OHNE NUMMER", three CRLF pairs, then
    // the line unchanged.
    const QString unknown = QStringLiteral("05.03.21 14:07:10;%0 %1 %99 %%;0;");
    fRouter.write(unknown.toLatin1() + "\n");
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    balloon = QJsonDocument::fromJson(fLines.last().toUtf8()).object();
    EXPECT_EQ(balloon.value(QStringLiteral("text")).toString(), QStringLiteral("OHNE NUMMER\r\n\r\n\r\n") + unknown);

    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(5000));
    EXPECT_EQ(fProgram.exitCode(), 0);
}

TEST_F(HeadlessProgram, HeadlessSwitchMayStandAnywhere)
{
    StartProgram({QStringLiteral("/tray"), QStringLiteral("--headless")});
    ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));
    // indexOf gives -1 when the minimized state is missing, which fails the ASSERT before mid is
    // used.
    const int tray = fLines.indexOf(QStringLiteral("{\"op\":\"window\",\"state\":\"minimized\"}"));
    ASSERT_GE(tray, 0);
    // The switch comes after /tray, yet the tray start still shows these three operations in this
    // order.
    EXPECT_EQ(fLines.mid(tray, 3),
              (QStringList {QStringLiteral("{\"op\":\"window\",\"state\":\"minimized\"}"),
                            QStringLiteral("{\"op\":\"taskbar\",\"visible\":true}"),
                            QStringLiteral("{\"op\":\"tray\",\"visible\":true}")}));
    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(5000));
    EXPECT_EQ(fProgram.exitCode(), 0);
}

namespace {

struct TLogRunRow : TNamedRow<TLogRunRow>
{
    // The command line for tonwacht, with QT_LOGGING_RULES set only when LoggingRules is not
    // empty.
    QStringList Arguments;
    QString LoggingRules;
    bool Logged;
    bool InFull; ///< phone numbers in full rather than shortened
};

class HeadlessLogTest : public HeadlessProgram, public ::testing::WithParamInterface<TLogRunRow>
{};

} // namespace

TEST_P(HeadlessLogTest, DeveloperLogGoesToStandardErrorAsAsked)
{
    const TLogRunRow &row = GetParam();
    // A phone book that maps the caller's number to a name, so the log has a name to shorten or
    // show. The section name is spelled as the program reads it.
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")),
                               "[NUMMNERN]\r\n0987654321=Erika Mustermann\r\n"));
    StartProgram(row.Arguments, row.LoggingRules);
    ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));
    fRouter.write("05.03.21 14:07:09;RING;0;0987654321;4930123456;SIP0;\n");
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(5000));
    EXPECT_EQ(fProgram.exitCode(), 0);

    // Read after the program has finished. ReadUntil reads only standard output, so all of
    // standard error is still here.
    const QString log = QString::fromUtf8(fProgram.readAllStandardError());
    // Each of the four categories must be in the log exactly when the row expects logging.
    for (const char *category : {"tonwacht.callmonitor: line of", "tonwacht.rating: ",
                                 "tonwacht.shell: journal line written", "tonwacht.platform: GET http://127.0.0.1:"})
        EXPECT_EQ(log.contains(QLatin1String(category)), row.Logged) << category << "\n" << log.toStdString();
    if (row.Logged) {
        // Shortened, a number keeps its first three and last two digits, 0987654321 becoming
        // "098…21", and a name keeps its first letter, "is E…".
        EXPECT_EQ(log.contains(QStringLiteral("0987654321")), row.InFull) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("098…21")), !row.InFull) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("Erika Mustermann")), row.InFull) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("is E…")), !row.InFull) << log.toStdString();
    }
    // the rating service's key rides in the query, which never reaches the log
    EXPECT_FALSE(log.contains(QLatin1String("apikey"))) << log.toStdString();
}

// Logging stays off without a switch; either --verbose or the logging rules alone turn it on; and
// only --log-personal-data shows numbers and names in full.
const TLogRunRow kLogRunRows[] = {
    {"OffByDefault", {QStringLiteral("--headless")}, QString(), false, false},
    {"VerboseShortensNumbers", {QStringLiteral("--headless"), QStringLiteral("--verbose")}, QString(), true, false},
    {"LoggingRulesAloneSwitchItOn",
     {QStringLiteral("--headless")},
     QStringLiteral("tonwacht.*.debug=true"),
     true,
     false},
    {"PersonalDataInFullWhenAskedFor",
     {QStringLiteral("--headless"), QStringLiteral("--verbose"), QStringLiteral("--log-personal-data")},
     QString(),
     true,
     true},
};

// Each row's fName becomes its test name, so it must be a valid googletest name.
INSTANTIATE_TEST_SUITE_P(HeadlessProgram, HeadlessLogTest, ::testing::ValuesIn(kLogRunRows),
                         [](const ::testing::TestParamInfo<TLogRunRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });
