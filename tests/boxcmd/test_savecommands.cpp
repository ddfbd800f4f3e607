// tonwacht-box's calls --save, config --save and log against the simulated router over TLS:
// the files written (never over one that is there), where the export password comes from and
// what is said when there is none, and the event log as lines and as JSON; then the same
// through the real programs, boxsim and tonwacht-box, the latter without a terminal.

#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TBoxCommand.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TRouterMaintenance.h"
#include "TSaveCommands.h"
#include "TTestFiles.h"
#include "TTlsFront.h"
#include "TTlsRouterFixture.h"
#include "TTr64Sim.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

// "HOME/" in aText as the test's folder; the folder is data, never a format
QByteArray InHome(const QByteArray &aText, const QString &aHome)
{
    // Replaces every "HOME/" with the folder's path and a slash. It works on a copy, so the row's
    // bytes stay unchanged. Example: "HOME/liste.xml" with home "/tmp/t" becomes
    // "/tmp/t/liste.xml".
    QByteArray text = aText;
    return text.replace("HOME/", aHome.toUtf8() + '/');
}

// Applies the byte version to each argument, going through UTF-8 and back so that non-ASCII folder
// names survive.
QStringList InHome(const QStringList &aArguments, const QString &aHome)
{
    QStringList arguments;
    for (const QString &argument : aArguments)
        arguments.append(QString::fromUtf8(InHome(argument.toUtf8(), aHome)));
    return arguments;
}

// the built-in event log as tonwacht-box prints it
QByteArray LogLines()
{
    // The simulator's log has no final line end, but the program ends its output with one, so one
    // is appended here.
    return TTr64Sim::DefaultDeviceLog() + '\n';
}

// Builds the JSON form {"Log":["line1","line2"]} plus a line end, with one string per line of the
// built-in log. The lines are inserted without escaping, so this matches only for a log whose
// lines need none.
QByteArray LogJson()
{
    QByteArray json = "{\"Log\":[";
    const QList<QByteArray> lines = TTr64Sim::DefaultDeviceLog().split('\n');
    // Only the first element goes without a leading comma. Example: "a\nb" gives "a","b" inside
    // the brackets.
    for (qsizetype i = 0; i < lines.size(); ++i)
        json += (i > 0 ? ",\"" : "\"") + lines.at(i) + '"';
    return json + "]}\n";
}

// stands in a table for the built-in call list as CSV, which is made only once the test runs
const QByteArray kDefaultCsv = "<the built-in call list as CSV>";

// aBytes, or the built-in call list as CSV for kDefaultCsv
QByteArray Expected(const QByteArray &aBytes);

// Parses the simulator's call list XML with ReadCallList and renders it as CSV in UTF-8. The table
// can only be built at run time, which is why the tables use kDefaultCsv in its place.
QByteArray DefaultCallsCsv()
{
    return router::CallListCsv(router::ReadCallList(TTr64Sim::DefaultCallList(), QStringLiteral("der Liste")).Calls)
        .toUtf8();
}

// Swaps the placeholder for the real CSV. Any other bytes, including the config file, are compared
// as given.
QByteArray Expected(const QByteArray &aBytes)
{
    return aBytes == kDefaultCsv ? DefaultCallsCsv() : aBytes;
}

struct TSaveRow : TNamedRow<TSaveRow>
{
    QStringList Arguments; ///< "HOME/" names the test's folder
    // The exit that TBoxCommand::Run must return for this row.
    TBoxExit Exit;
    QByteArray Output; ///< the exact output, "HOME/" as above
    QByteArray Reason; ///< text expected within standard error; empty: nothing may be written there
    /// The files in the folder afterwards besides the settings, with their bytes.
    QList<std::pair<QString, QByteArray>> Files {};
    std::optional<QString> ExportVariable {};     ///< TONWACHT_EXPORT_PASSWORD
    std::optional<QByteArray> ExportFileBytes {}; ///< HOME/export-pw, when given
    std::optional<QString> Typed {};              ///< what the prompt answers; none: no prompt
    QByteArray AskedWith {};                      ///< the export password the router was given
    // Changes the simulator before the run, e.g. another host for the config file or another
    // device log.
    std::function<void(TTr64Sim &)> Setup {};
};

// TTlsRouterTest provides the simulator fSim, its TLS SOAP front fSoap and the folder fHome. The
// parameter adds one TSaveRow per case.
class SaveCommandTest : public TTlsRouterTest, public ::testing::WithParamInterface<TSaveRow>
{};

TEST_P(SaveCommandTest, SavesOrShowsWhatTheRouterKeeps)
{
    const TSaveRow &row = GetParam();
    // Setup runs first, so every request from the command meets the changed simulator.
    if (row.Setup)
        row.Setup(fSim);
    const QString home = fHome.path();
    // The settings point the command at the simulator's SOAP port on the loopback address. There
    // is no other entry, so nothing else in the run depends on these settings.
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                               "[MAIN]\r\nIP=127.0.0.1\r\nsoapport=" + QByteArray::number(fSoap.Port()) + "\r\n"));
    // Collects the files that exist before the run; the final listing is compared against this
    // list plus the row's files.
    QStringList before = {QStringLiteral("fritz_config.cfg")};
    if (row.ExportFileBytes) {
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("export-pw")), *row.ExportFileBytes));
        before.append(QStringLiteral("export-pw"));
    }
    // Files marked "there:" (six characters, hence mid(6)) are written before the run, so the
    // command meets a file it must not overwrite.
    for (const auto &[name, bytes] : row.Files)
        if (name.startsWith(QLatin1String("there:"))) {
            ASSERT_TRUE(WriteFileBytes(fHome.filePath(name.mid(6)), bytes));
        }
    // Starts from an empty environment, not the system's, so a TONWACHT_EXPORT_PASSWORD set on the
    // machine running the test cannot change the outcome.
    QProcessEnvironment environment;
    environment.insert(TBoxCommand::kPasswordVariable, TWebUiSim::kDefaultPassword);
    environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
    if (row.ExportVariable)
        environment.insert(TBoxCommand::kExportPasswordVariable, *row.ExportVariable);
    // Short limits, so a failed exchange ends the case within seconds instead of hanging the
    // suite.
    TFritzBoxLimits limits;
    limits.Exchange.ConnectTimeoutMs = 2000;
    limits.Exchange.ExchangeTimeoutMs = 5000;
    TBoxCommand command(fHome.filePath(QStringLiteral("fritz_config.cfg")), environment, limits);
    int prompted = 0;
    // Without Typed no prompt is installed, so the command has nowhere to ask. That is why
    // "ConfigWithoutExportPassword" expects the "keine Eingabe am Terminal" wording.
    if (row.Typed)
        command.SetSecretPrompt([&row, &prompted](const QString &, QString &aSecret, QString &) {
            ++prompted;
            aSecret = *row.Typed;
            return true;
        });
    EXPECT_EQ(command.Run(InHome(row.Arguments, home)), row.Exit) << command.Errors().toStdString();
    EXPECT_EQ(command.Output(), InHome(row.Output, home));
    if (row.Reason.isEmpty())
        EXPECT_TRUE(command.Errors().isEmpty()) << command.Errors().toStdString();
    else
        EXPECT_TRUE(command.Errors().contains(InHome(row.Reason, home))) << command.Errors().toStdString();
    // The simulator records the export password it was sent. Rows that never reach it expect an
    // empty one.
    EXPECT_EQ(fSim.ExportPassword(), row.AskedWith);
    // exactly the files of the row, with their bytes: nothing else written, nothing lost
    QStringList expected = before;
    // "there:" files must still hold the bytes written before the run; all other files must hold
    // what the command saved.
    for (const auto &[name, bytes] : row.Files) {
        const QString file = name.startsWith(QLatin1String("there:")) ? name.mid(6) : name;
        expected.append(file);
        EXPECT_EQ(ReadFileBytes(fHome.filePath(file)), Expected(bytes)) << file.toStdString();
    }
    // the router's certificate is trusted on first use, once it was asked
    if (QFile::exists(fHome.filePath(QStringLiteral("tr64-trust.txt"))))
        expected.append(QStringLiteral("tr64-trust.txt"));
    // The expected list is sorted to match entryList's ordering by name, so rows may list files in
    // any order.
    expected.sort();
    // Hidden is included, so a dot file left behind by the command also makes the case fail.
    EXPECT_EQ(QDir(home).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    // the passwords never show
    const QByteArray written = command.Output() + command.Errors();
    EXPECT_FALSE(written.contains(TWebUiSim::kDefaultPassword.toUtf8()));
    // Checked only for a non-empty export password, because every text contains the empty one.
    EXPECT_FALSE(!row.AskedWith.isEmpty() && written.contains(row.AskedWith));
}

// The common start of the message when no export password is found. Each run adds why it could not
// ask: the in-process command has no prompt, and the real program has no terminal.
const QByteArray kNoExportPassword =
    "tonwacht-box: config braucht ein Exportpasswort: setzen Sie TONWACHT_EXPORT_PASSWORD oder geben Sie "
    "--export-password-file an";

// Rows with fields after Reason fill them in order: Files, ExportVariable, ExportFileBytes, Typed,
// AskedWith, Setup. That is why some rows spell out the nullopt values in between.
const TSaveRow kSaveRows[] = {
    {"CallsSaveXml",
     Args({"calls", "--save", "HOME/liste.xml"}),
     TBoxExit::Done,
     "Xml:   HOME/liste.xml\nCsv:   HOME/liste.csv\nCalls: 6\n",
     "",
     {{QStringLiteral("liste.xml"), TTr64Sim::DefaultCallList()}, {QStringLiteral("liste.csv"), kDefaultCsv}}},
    {"CallsSaveWithoutEnding",
     Args({"calls", "--save=HOME/anrufe"}),
     TBoxExit::Done,
     "Xml:   HOME/anrufe\nCsv:   HOME/anrufe.csv\nCalls: 6\n",
     "",
     {{QStringLiteral("anrufe"), TTr64Sim::DefaultCallList()}, {QStringLiteral("anrufe.csv"), kDefaultCsv}}},
    {"CallsSaveOverTheTable",
     Args({"calls", "--save", "HOME/liste.xml"}),
     TBoxExit::Usage,
     "",
     "tonwacht-box: die Datei HOME/liste.csv gibt es schon; tonwacht-box überschreibt keine Datei",
     {{QStringLiteral("there:liste.csv"), "meine Tabelle"}}},
    {"CallsSaveOnlyMissed", Args({"calls", "--missed", "--save", "HOME/l.xml"}), TBoxExit::Usage, "",
     "tonwacht-box: unerwartete Argumente für calls"},
    {"ConfigFromTheEnvironment",
     Args({"config", "--save", "HOME/box.export"}),
     TBoxExit::Done,
     "Config: HOME/box.export\nBytes:  " + QByteArray::number(TTr64Sim::DefaultConfigFile().size()) + "\n",
     "",
     {{QStringLiteral("box.export"), TTr64Sim::DefaultConfigFile()}},
     QStringLiteral("Umgebungs-Wort"),
     std::nullopt,
     std::nullopt,
     "Umgebungs-Wort"},
    {"ConfigFromTheFileBeforeTheEnvironment",
     Args({"--json", "config", "--save", "HOME/box.export", "--export-password-file", "HOME/export-pw"}),
     TBoxExit::Done,
     "{\"Config\":\"HOME/box.export\",\"Bytes\":" + QByteArray::number(TTr64Sim::DefaultConfigFile().size()) + "}\n",
     "",
     {{QStringLiteral("box.export"), TTr64Sim::DefaultConfigFile()}},
     QStringLiteral("Umgebungs-Wort"),
     QByteArray("Datei-Wort \xC3\xA4\r\nzweite Zeile\n"),
     std::nullopt,
     "Datei-Wort \xC3\xA4"},
    {"ConfigTypedAtTheTerminal",
     Args({"config", "--save", "HOME/box.export"}),
     TBoxExit::Done,
     "Config: HOME/box.export\nBytes:  " + QByteArray::number(TTr64Sim::DefaultConfigFile().size()) + "\n",
     "",
     {{QStringLiteral("box.export"), TTr64Sim::DefaultConfigFile()}},
     std::nullopt,
     std::nullopt,
     QStringLiteral("Getippt"),
     "Getippt"},
    {"ConfigWithoutExportPassword", Args({"config", "--save", "HOME/box.export"}), TBoxExit::Usage, "",
     kNoExportPassword + " (es gibt keine Eingabe am Terminal)"},
    {"ConfigWithAnEmptyExportPassword",
     Args({"config", "--save", "HOME/box.export"}),
     TBoxExit::Usage,
     "",
     "tonwacht-box: das Exportpasswort ist leer",
     {},
     QString()},
    {"ConfigWithAnUnreadableExportPasswordFile",
     Args({"config", "--save", "HOME/box.export", "--export-password-file", "HOME/fehlt"}), TBoxExit::Usage, "",
     "tonwacht-box: die Datei des Exportpassworts HOME/fehlt ist nicht lesbar"},
    {"ConfigWithoutSave",
     Args({"config"}),
     TBoxExit::Usage,
     "",
     "tonwacht-box: config braucht --save DATEI",
     {},
     QStringLiteral("x")},
    {"ConfigOverAFile",
     Args({"config", "--save", "HOME/box.export"}),
     TBoxExit::Usage,
     "",
     "tonwacht-box: die Datei HOME/box.export gibt es schon",
     {{QStringLiteral("there:box.export"), "die alte Sicherung"}},
     QStringLiteral("x")},
    {"ConfigFromAnotherHost",
     Args({"config", "--save", "HOME/box.export"}),
     TBoxExit::Failed,
     "",
     "tonwacht-box: Der Router nennt für die Konfigurationsdatei eine Adresse auf einem anderen Rechner",
     {},
     QStringLiteral("Wort"),
     std::nullopt,
     std::nullopt,
     "Wort",
     [](TTr64Sim &aSim) { aSim.SetConfigFileHost("localhost:9"); }},
    {"ConfigPasswordFileForAnotherCommand", Args({"log", "--export-password-file", "HOME/export-pw"}), TBoxExit::Usage,
     "", "tonwacht-box: unerwartete Argumente für log"},
    {"SaveForAnotherCommand", Args({"phonebooks", "--save", "HOME/b.xml"}), TBoxExit::Usage, "",
     "tonwacht-box: unerwartete Argumente für phonebooks"},
    {"Log", Args({"log"}), TBoxExit::Done, LogLines(), ""},
    {"LogJson", Args({"--json", "log"}), TBoxExit::Done, LogJson(), ""},
    {"LogMarksWhatTheTerminalWouldHide",
     Args({"log"}),
     TBoxExit::Done,
     "Zeile \xEF\xBF\xBDgnp.exe eins zwei\ndrei\n",
     "",
     {},
     std::nullopt,
     std::nullopt,
     std::nullopt,
     "",
     [](TTr64Sim &aSim) { aSim.SetDeviceLog("Zeile \xE2\x80\xAEgnp.exe eins\tzwei\r\n\r\ndrei"); }},
    {"LogJsonKeepsTheText",
     Args({"--json", "log"}),
     TBoxExit::Done,
     "{\"Log\":[\"Zeile \xE2\x80\xAEgnp.exe \\\"eins\\\"\\u0009\",\"zwei\"]}\n",
     "",
     {},
     std::nullopt,
     std::nullopt,
     std::nullopt,
     "",
     [](TTr64Sim &aSim) { aSim.SetDeviceLog("Zeile \xE2\x80\xAEgnp.exe \"eins\"\t\nzwei\n"); }},
};

// Each case is named after its row's fName.
INSTANTIATE_TEST_SUITE_P(Save, SaveCommandTest, ::testing::ValuesIn(kSaveRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// what came from the terminal aMaster until aText, waiting at most ten seconds for each piece
QByteArray TerminalUntil(int aMaster, const QByteArray &aText)
{
    // Collects what the terminal sends until aText appears. It stops early when no byte arrives
    // for ten seconds or read returns zero or an error, and returns what it has, so the caller
    // must check the result itself.
    QByteArray seen;
    while (!seen.contains(aText)) {
        // poll is called before each read, so the ten seconds apply to each piece, not to the
        // whole wait.
        pollfd wait {aMaster, POLLIN, 0};
        if (::poll(&wait, 1, 10000) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(aMaster, buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, n);
    }
    return seen;
}

// tonwacht-box as a real program on a terminal of its own: the export password typed there
// reaches the router, and the terminal never shows it
// the router over TLS for a program that asks on a terminal
using TerminalPrompt = TTlsRouterTest;

TEST_F(TerminalPrompt, TheExportPasswordIsTypedAtTheTerminalUnseen)
{
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                               "[MAIN]\r\nIP=127.0.0.1\r\nsoapport=" + QByteArray::number(fSoap.Port()) + "\r\n"));
    // O_NOCTTY keeps the new terminal from becoming the test process's own controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // grantpt and unlockpt must both succeed before the other end can be opened.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // ptsname returns a static buffer that later calls may overwrite, so the path is copied at
    // once.
    const QByteArray terminal = ::ptsname(master);
    // held open here as well, so that the terminal is never without its other end while the
    // program starts or after it ended
    const int held = ::open(terminal.constData(), O_RDWR | O_NOCTTY);
    // The held end is closed only after the final reads below, so reading the master does not fail
    // with a hangup once the program has exited.
    ASSERT_GE(held, 0);
    QProcess box;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
    environment.insert(TBoxCommand::kPasswordVariable, TWebUiSim::kDefaultPassword);
    environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
    // With neither the variable nor an --export-password-file, the terminal is the only place the
    // export password can come from.
    environment.remove(TBoxCommand::kExportPasswordVariable);
    box.setProcessEnvironment(environment);
    // a session of its own whose controlling terminal is the one this test holds
    box.setChildProcessModifier([&terminal] {
        ::setsid();
        // After setsid the child is a session leader without a terminal. Opening the terminal
        // without O_NOCTTY makes it the session's controlling terminal. Closing the descriptor
        // keeps that, and the child's standard streams stay with QProcess.
        const int fd = ::open(terminal.constData(), O_RDWR);
        if (fd >= 0)
            ::close(fd);
    });
    // The save path is appended unchanged, outside Args, so the folder name is passed as it is.
    box.start(QStringLiteral(TONWACHT_BOX_EXE),
              Args({"config", "--save"}) + QStringList {fHome.filePath(QStringLiteral("box.export"))});
    ASSERT_TRUE(box.waitForStarted(10000));
    // The answer is typed only after the whole prompt has arrived, so the program has set up its
    // terminal before any character reaches it.
    const QByteArray prompt = TerminalUntil(master, "Exportpasswort für die Einstellungen des Routers: ");
    EXPECT_TRUE(prompt.endsWith("Exportpasswort für die Einstellungen des Routers: ")) << prompt.toStdString();
    // "Tipp-Wort\n" is nine characters and the line end, ten bytes; the line end finishes the
    // input.
    ASSERT_EQ(::write(master, "Tipp-Wort\n", 10), 10);
    ASSERT_TRUE(box.waitForFinished(30000));
    EXPECT_EQ(box.exitCode(), 0) << box.readAllStandardError().toStdString();
    // what the terminal showed after the prompt: the line end alone, no typed character
    pollfd rest {master, POLLIN, 0};
    QByteArray after;
    char buffer[256];
    ssize_t n = 0;
    // A timeout of 0 reads only what is already waiting. The program has finished, so all it wrote
    // to the terminal is there.
    while (::poll(&rest, 1, 0) > 0 && (n = ::read(master, buffer, sizeof buffer)) > 0)
        after.append(buffer, n);
    ::close(held);
    ::close(master);
    // Neither the prompt nor anything after it may contain the typed word, so the terminal never
    // echoed it.
    EXPECT_FALSE((prompt + after).contains("Tipp")) << (prompt + after).toStdString();
    // The word reached the router without its line end.
    EXPECT_EQ(fSim.ExportPassword(), "Tipp-Wort");
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("box.export"))), TTr64Sim::DefaultConfigFile());
    EXPECT_EQ(box.readAllStandardOutput(),
              "Config: " + fHome.filePath(QStringLiteral("box.export")).toUtf8()
                  + "\nBytes:  " + QByteArray::number(TTr64Sim::DefaultConfigFile().size()) + '\n');
}

// A file name given to --save and the path where the CSV table must go.
struct TCsvPathRow : TNamedRow<TCsvPathRow>
{
    const char *File;
    const char *Csv;
};

// Only a final ".xml", in any case, is replaced by ".csv"; any other name gets ".csv" appended.
const TCsvPathRow kCsvPathRows[] = {
    {"XmlEnding", "/tmp/liste.xml", "/tmp/liste.csv"},
    {"XmlInCapitals", "liste.XML", "liste.csv"},
    {"NoEnding", "liste", "liste.csv"},
    {"OtherEnding", "liste.txt", "liste.txt.csv"},
    {"XmlInTheMiddle", "liste.xml.bak", "liste.xml.bak.csv"},
};

class CsvPathTest : public ::testing::TestWithParam<TCsvPathRow>
{};

TEST_P(CsvPathTest, TheTableGoesBesideTheList)
{
    // CsvPathFor is tested on its own, without a router.
    EXPECT_EQ(boxcmd::CsvPathFor(QString::fromUtf8(GetParam().File)), QString::fromUtf8(GetParam().Csv));
}

INSTANTIATE_TEST_SUITE_P(Save, CsvPathTest, ::testing::ValuesIn(kCsvPathRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// ---- the real programs ------------------------------------------------------------------

struct TProgramRow : TNamedRow<TProgramRow>
{
    QStringList Arguments; ///< "HOME/" names the test's folder
    int Exit;
    QByteArray Output;    ///< the exact output, "HOME/" as above
    QByteArray Reason;    ///< text expected within standard error; empty: nothing may be written there
    // RunBox checks that box.export is missing when this is empty.
    QString SavedName {}; ///< the file written, empty when none
    QByteArray Saved {};  ///< its bytes
    std::optional<QString> ExportVariable {};
};

class SavePrograms : public ::testing::TestWithParam<TProgramRow>
{
protected:
    // Starts boxsim with the login password. Its first line on standard output is a JSON object
    // whose "soap" field is the port the settings then name. "pw" holds the matching login
    // password, and "export-pw" holds an export password for the rows that name it.
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        fRouter.start(QStringLiteral(BOXSIM_EXE), Args({"--login-password", "Pw-4711"}));
        ASSERT_TRUE(fRouter.waitForStarted(5000));
        ASSERT_TRUE(fRouter.waitForReadyRead(10000)) << fRouter.readAllStandardError().toStdString();
        const QJsonObject ready = QJsonDocument::fromJson(fRouter.readLine()).object();
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nsoapport="
                                       + QByteArray::number(ready[QStringLiteral("soap")].toInt()) + "\r\n"));
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("pw")), "Pw-4711\n"));
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("export-pw")), "Export-Datei\n"));
    }

    void TearDown() override
    {
        fRouter.kill();
        fRouter.waitForFinished(5000);
    }

    // runs tonwacht-box in a session of its own, so that it has no terminal to ask at
    int RunBox(const QStringList &aArguments, const std::optional<QString> &aExportPassword)
    {
        QProcess box;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
        // Both password variables are removed, so the login comes only from --password-file and
        // the export password only from the row.
        environment.remove(TBoxCommand::kPasswordVariable);
        environment.remove(TBoxCommand::kExportPasswordVariable);
        if (aExportPassword)
            environment.insert(TBoxCommand::kExportPasswordVariable, *aExportPassword);
        box.setProcessEnvironment(environment);
        // Without a session of its own, the child would inherit the test's terminal and could ask
        // there; "ConfigWithoutTerminal" needs it to have none.
        box.setChildProcessModifier([] { ::setsid(); });
        box.start(QStringLiteral(TONWACHT_BOX_EXE),
                  Args({"--user", "admin", "--password-file"}) + QStringList {fHome.filePath(QStringLiteral("pw"))}
                      + aArguments);
        // Standard input is closed at once, so a read from it ends at once instead of waiting.
        box.closeWriteChannel();
        if (!box.waitForFinished(30000))
            return -1;
        fOutput = box.readAllStandardOutput();
        fErrors = box.readAllStandardError();
        return box.exitCode();
    }

    QTemporaryDir fHome;
    QProcess fRouter;
    QByteArray fOutput;
    QByteArray fErrors;
};

TEST_P(SavePrograms, TonwachtBoxSavesFromBoxsim)
{
    const TProgramRow &row = GetParam();
    // The folder is substituted into the arguments before the run and into the expected output
    // after it.
    EXPECT_EQ(RunBox(InHome(row.Arguments, fHome.path()), row.ExportVariable), row.Exit) << fErrors.toStdString();
    EXPECT_EQ(fOutput, InHome(row.Output, fHome.path()));
    if (row.Reason.isEmpty())
        EXPECT_TRUE(fErrors.isEmpty()) << fErrors.toStdString();
    else
        EXPECT_TRUE(fErrors.contains(row.Reason)) << fErrors.toStdString();
    // Only the named file's bytes are checked. "CallsSave" names only the CSV, which Expected
    // turns into the built-in table.
    if (!row.SavedName.isEmpty()) {
        EXPECT_EQ(ReadFileBytes(fHome.filePath(row.SavedName)), Expected(row.Saved));
    }
    // box.export must not exist unless the row names a saved file, so "ConfigWithoutTerminal" must
    // write nothing.
    EXPECT_FALSE(QFile::exists(fHome.filePath(QStringLiteral("box.export"))) && row.SavedName.isEmpty());
}

// The byte count printed equals the size of the simulator's default config file.
const QByteArray kConfigOutput =
    "Config: HOME/box.export\nBytes:  " + QByteArray::number(TTr64Sim::DefaultConfigFile().size()) + "\n";

// In "ConfigWithTheFile" no variable is set, so the export password comes from HOME/export-pw
// alone.
const TProgramRow kProgramRows[] = {
    {"CallsSave", Args({"calls", "--save", "HOME/liste.xml"}), 0,
     "Xml:   HOME/liste.xml\nCsv:   HOME/liste.csv\nCalls: 6\n", "", QStringLiteral("liste.csv"), kDefaultCsv},
    {"ConfigWithTheVariable", Args({"config", "--save", "HOME/box.export"}), 0, kConfigOutput, "",
     QStringLiteral("box.export"), TTr64Sim::DefaultConfigFile(), QStringLiteral("Export-Umgebung")},
    {"ConfigWithTheFile", Args({"config", "--save", "HOME/box.export", "--export-password-file", "HOME/export-pw"}), 0,
     kConfigOutput, "", QStringLiteral("box.export"), TTr64Sim::DefaultConfigFile()},
    {"ConfigWithoutTerminal", Args({"config", "--save", "HOME/box.export"}), 2, "",
     kNoExportPassword + " (es gibt kein Terminal, an dem es eingegeben werden könnte)\n"},
    {"Log", Args({"log"}), 0, LogLines(), ""},
    {"LogJson", Args({"--json", "log"}), 0, LogJson(), ""},
};

// Names each program case after its row.
INSTANTIATE_TEST_SUITE_P(Save, SavePrograms, ::testing::ValuesIn(kProgramRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

} // namespace
