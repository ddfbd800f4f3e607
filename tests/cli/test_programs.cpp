// The built programs tonwacht, tonwacht-box and Pegelwerk, started without any display:
// help and version on standard output, usage errors and the missing display on standard
// error, and their exit statuses. Their program folder names 127.0.0.1 and a port nothing
// listens on, so no call leaves the machine. The simulator boxsim: its help names every
// option its command line takes.

#include <cctype>
#include <string>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TBoxCommand.h"
#include "TCommandLine.h"
#include "TPrintTo.h"
#include "TReservedPort.h"
#include "TTestFiles.h"

namespace {

/// What a stream must hold: exactly these bytes, or bytes that start with them.
struct TExpected
{
    // Compared either in full or as a prefix, as Start chooses.
    QByteArray Bytes;
    bool Start = false;
};

// Exactly({}) demands an empty stream.
TExpected Exactly(const QByteArray &aBytes)
{
    return {aBytes, false};
}

TExpected StartingWith(const QByteArray &aBytes)
{
    return {aBytes, true};
}

// One run of a built program: its path, its arguments, the exit code, and what standard output and
// standard error must hold.
struct TProgramRow
{
    const char *Name;
    const char *Program;
    QStringList Arguments;
    int Exit;
    TExpected Output;
    TExpected Errors;
};

class ProgramTest : public ::testing::TestWithParam<TProgramRow>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(fWork.isValid());
        ASSERT_GT(fClosedPort.Port(), 0);
        const QByteArray port = QByteArray::number(fClosedPort.Port());
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nport=" + port + "\r\nwebport=" + port
                                       + "\r\nsoapport=" + port + "\r\n"));
    }

    // fHome is handed over as TONWACHT_HOME, while fWork is the working folder. Keeping them apart
    // lets the test check that nothing lands in the working folder.
    QTemporaryDir fHome;
    QTemporaryDir fWork;
    TReservedPort fClosedPort;
};

// In prefix mode the actual bytes are printed on failure. In exact mode EXPECT_EQ already shows
// both sides.
void ExpectStream(const QByteArray &aActual, const TExpected &aExpected, const char *aStream)
{
    if (aExpected.Start) {
        EXPECT_TRUE(aActual.startsWith(aExpected.Bytes)) << aStream << ": " << aActual.toStdString();
    } else {
        EXPECT_EQ(aActual, aExpected.Bytes) << aStream;
    }
}

TEST_P(ProgramTest, AnswersWithoutADisplay)
{
    const TProgramRow &row = GetParam();
    // The system environment is kept, but every display and platform variable is removed. Without
    // --headless tonwacht then finds no display and must end with exit code 1.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromUtf8(name));
    environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(fWork.path());
    process.start(QString::fromUtf8(row.Program), row.Arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
    // If the run does not end in time, it is killed and reaped so it cannot outlive the test. FAIL
    // then returns from the test body.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        FAIL() << "did not end";
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // Standard error is read before the exit code is compared, so it can be printed when the code
    // differs.
    const QByteArray errors = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), row.Exit) << errors.toStdString();
    ExpectStream(process.readAllStandardOutput(), row.Output, "standard output");
    ExpectStream(errors, row.Errors, "standard error");
    EXPECT_FALSE(QFile::exists(fWork.filePath(QStringLiteral("fritz_test.txt"))));
}

// Expected texts come from the same functions the programs call, so the rows follow any text
// change. kNoDisplay adds the newline that follows the message on standard error.
const QByteArray kUsage = shell::Usage().toUtf8();
const QByteArray kBoxUsage = TBoxCommand::Usage().toUtf8();
const QByteArray kNoDisplay = shell::NoDisplayMessage().toUtf8() + '\n';

// Help and version go to standard output with exit code 0, even after other arguments. Without a
// display, tonwacht exits 1 with only the no-display line, whatever words follow. An unknown
// option exits 2 with "<program>: unbekannte Option X" followed by the full usage, and it is
// checked before the display, even after --headless. For Pegelwerk, words after -Command are not
// read as its options: it exits 1 with a "Pegelwerk: " message instead of help or version.
const TProgramRow kProgramRows[] = {
    {"TonwachtHelp", TONWACHT_EXE, Args({"--help"}), 0, Exactly(kUsage), Exactly({})},
    {"TonwachtHelpAfterTrayAndHeadless", TONWACHT_EXE, Args({"/tray", "--headless", "--help"}), 0, Exactly(kUsage),
     Exactly({})},
    {"TonwachtVersion", TONWACHT_EXE, Args({"--version"}), 0, Exactly("Tonwacht " TONWACHT_VERSION "\n"), Exactly({})},
    {"TonwachtWithoutDisplay", TONWACHT_EXE, {}, 1, Exactly({}), Exactly(kNoDisplay)},
    {"TonwachtTrayWithoutDisplay", TONWACHT_EXE, Args({"/tray"}), 1, Exactly({}), Exactly(kNoDisplay)},
    {"TonwachtUpperCaseTrayWithoutDisplay", TONWACHT_EXE, Args({"/TRAY", "x"}), 1, Exactly({}), Exactly(kNoDisplay)},
    {"TonwachtUnknownOption", TONWACHT_EXE, Args({"--bogus"}), 2, Exactly({}),
     Exactly("tonwacht: unbekannte Option --bogus\n" + kUsage)},
    {"TonwachtHeadlessUnknownOption", TONWACHT_EXE, Args({"--headless", "/tray", "--bogus"}), 2, Exactly({}),
     Exactly("tonwacht: unbekannte Option --bogus\n" + kUsage)},
    {"BoxHelp", TONWACHT_BOX_EXE, Args({"--help"}), 0, Exactly(kBoxUsage), Exactly({})},
    {"BoxVersion", TONWACHT_BOX_EXE, Args({"--version"}), 0, Exactly("tonwacht-box " TONWACHT_VERSION "\n"),
     Exactly({})},
    {"BoxUnknownOption", TONWACHT_BOX_EXE, Args({"--bogus", "info"}), 2, Exactly({}),
     Exactly("tonwacht-box: unbekannte Option --bogus\n" + kBoxUsage)},
    {"PegelwerkHelp", PEGELWERK_EXE, Args({"--help"}), 0, StartingWith("Aufruf: Pegelwerk "), Exactly({})},
    {"PegelwerkVersion", PEGELWERK_EXE, Args({"--version"}), 0, Exactly("Pegelwerk " TONWACHT_VERSION "\n"),
     Exactly({})},
    {"PegelwerkCommandTextIsNotOurs", PEGELWERK_EXE,
     Args({"-Command", "--help", "--version", "--bogus", "& {./Fritzbox.ps1}"}), 1, Exactly({}),
     StartingWith("Pegelwerk: ")},
    {"BoxsimHelp", BOXSIM_EXE, Args({"--help"}), 0, StartingWith("Usage: boxsim "), Exactly({})},
    {"BoxsimShortHelp", BOXSIM_EXE, Args({"-h"}), 0, StartingWith("Usage: boxsim "), Exactly({})},
    {"BoxsimUnknownOption", BOXSIM_EXE, Args({"--web-port", "0", "--bogus"}), 2, Exactly({}),
     StartingWith("boxsim: unknown option --bogus\nUsage: boxsim ")},
};

// Names come from the rows, which keep them unique and free of dashes.
INSTANTIATE_TEST_SUITE_P(CommandLine, ProgramTest, ::testing::ValuesIn(kProgramRows),
                         [](const ::testing::TestParamInfo<TProgramRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

/// An option of boxsim and a value it takes (none for a switch).
struct TSimOption
{
    // Value is nullptr for a switch, in which case no value follows the name.
    const char *Name;
    const char *Value;
};

// every option boxsim's command line takes, besides --help and -h
const TSimOption kSimOptions[] = {
    {"--callmonitor-port", "0"},
    {"--web-port", "0"},
    {"--soap-port", "0"},
    {"--rating-port", "0"},
    {"--web-delivery", "delay=1"},
    {"--soap-delivery", "cut=100"},
    {"--demo", nullptr},
    {"--demo-interval", "100"},
    {"--firmware", "07.57"},
    {"--login-user", "admin"},
    {"--login-password", "geheim"},
    {"--phonebook", "3"},
    {"--pbkdf2-iterations", "10,20"},
    {"--soap-paths", "both"},
    {"--upnp-status", "off"},
    {"--tr64-phonebook", "Buch=/nonexistent/book.xml"},
    {"--tr64-phonebook-ids", "200000"},
    {"--tr64-phonebook-delay", "100"},
    {"--tr64-calllist", "/nonexistent/calls.xml"},
    {"--dialling-help", "off"},
    {"--tr64-tls", "off"},
    {"--security-port", "0"},
    {"--tls-cert", "/nonexistent/cert.pem"},
    {"--tls-key", "/nonexistent/key.pem"},
    {"--security-port-login", "on"},
    {"--second-tls-cert", "/nonexistent/second.pem"},
    {"--second-tls-key", "/nonexistent/second.key"},
};

// Exit stays -1 when boxsim did not start or did not end in time, which fails any later exit-code
// check.
struct TRun
{
    int Exit = -1;
    QByteArray Output;
    QByteArray Errors;
};

// boxsim runs with the test's own environment and working folder. Its output is read only after it
// has ended.
TRun RunBoxsim(const QStringList &aArguments)
{
    QProcess process;
    process.start(QStringLiteral(BOXSIM_EXE), aArguments);
    TRun run;
    if (!process.waitForStarted(10000))
        return run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.Exit = process.exitCode();
    run.Output = process.readAllStandardOutput();
    run.Errors = process.readAllStandardError();
    return run;
}

class BoxsimOptionTest : public ::testing::TestWithParam<TSimOption>
{};

// the option and its value are taken, so the parser goes on to the unknown one after them
TEST_P(BoxsimOptionTest, IsTakenByTheCommandLine)
{
    // The arguments are the option, its value if any, then "--bogus". For example {"--demo",
    // nullptr} gives {"--demo","--bogus"}. If the option were unknown, it would be reported
    // instead of "--bogus", so an error naming "--bogus" shows the parser got past the option and
    // its value.
    const TSimOption &option = GetParam();
    QStringList arguments {QString::fromUtf8(option.Name)};
    if (option.Value)
        arguments.append(QString::fromUtf8(option.Value));
    arguments.append(QStringLiteral("--bogus"));
    const TRun run = RunBoxsim(arguments);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_TRUE(run.Errors.startsWith("boxsim: unknown option --bogus\n")) << run.Errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Boxsim, BoxsimOptionTest, ::testing::ValuesIn(kSimOptions),
                         [](const ::testing::TestParamInfo<TSimOption> &aInfo) {
                             // "--web-port" becomes "WebPort"
                             std::string name;
                             // Each dash sets wordStart and is dropped, and the next letter is
                             // upper-cased. So "--tr64-phonebook-ids" becomes "Tr64PhonebookIds",
                             // which gtest accepts as a name. The cast to unsigned char keeps
                             // std::toupper defined for every byte.
                             bool wordStart = true;
                             for (const char *c = aInfo.param.Name; *c; ++c) {
                                 if (*c == '-') {
                                     wordStart = true;
                                 } else {
                                     name += wordStart ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
                                     wordStart = false;
                                 }
                             }
                             return name;
                         });

// The option names listed in boxsim's help must equal the table's names plus --help. An option the
// help leaves out, or a help line for an option the table lacks, makes the sets differ. Comparing
// sets ignores order and repeats.
TEST(BoxsimHelpTest, ListsEveryOptionOnALineOfItsOwn)
{
    const TRun run = RunBoxsim(Args({"--help"}));
    ASSERT_EQ(run.Exit, 0);
    QSet<QString> listed;
    // Matches lines indented by exactly two spaces, with "-h, " optionally before a long option
    // name. For example, "  -h, --help" captures "--help", while a deeper-indented continuation
    // line matches nothing.
    static const QRegularExpression optionLine(QStringLiteral("^  (?:-h, )?(--[a-z0-9-]+)"));
    for (const QString &line : QString::fromUtf8(run.Output).split(u'\n')) {
        const QRegularExpressionMatch match = optionLine.match(line);
        if (match.hasMatch())
            listed.insert(match.captured(1));
    }
    QSet<QString> taken {QStringLiteral("--help")};
    for (const TSimOption &option : kSimOptions)
        taken.insert(QString::fromUtf8(option.Name));
    EXPECT_EQ(listed, taken) << run.Output.toStdString();
}

} // namespace
