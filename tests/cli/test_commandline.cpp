// Reading tonwacht's command line and environment: the action, the headless flag, the
// arguments left to the window logic, and whether a display can be reached.

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TCommandLine.h"
#include "TPrintTo.h"

namespace {

using shell::TCommandAction;

// One case for ReadCommandLine: the raw arguments, then the action, headless flag, left-over
// arguments and offending option the reader must report. Unknown defaults to empty, so rows that
// read cleanly can leave it out.
struct TReadRow
{
    const char *Name;
    QStringList Arguments;
    TCommandAction Action;
    bool Headless;
    QStringList Remaining; ///< the arguments the window logic gets
    // Holds the offending argument exactly as given, with any "=value" kept (for example
    // "--help=all"). It stays empty unless the action is UsageError.
    QString Unknown = {};
};

class ReadCommandLineTest : public ::testing::TestWithParam<TReadRow>
{};

TEST_P(ReadCommandLineTest, ReadsAsDocumented)
{
    // Both actions are cast to int before comparing, so a mismatch is reported as two numbers.
    const TReadRow &row = GetParam();
    const shell::TCommandLine line = shell::ReadCommandLine(row.Arguments);
    EXPECT_EQ(int(line.Action), int(row.Action));
    EXPECT_EQ(line.Headless, row.Headless);
    // Left-over arguments are checked only for Run rows. For Help, Version and UsageError the rows
    // say nothing about what remains.
    if (row.Action == TCommandAction::Run) {
        EXPECT_EQ(line.Arguments, row.Remaining);
    }
    // Unknown is checked on every row, so each non-error row also proves it stays empty.
    EXPECT_EQ(line.Unknown, row.Unknown);
}

// The rules these rows fix: "--headless" is removed wherever it stands and may repeat. Single-dash
// words and "/tray" pass through unchanged and in place, whatever their case or position. Of
// --help and --version the first decides, but an unknown option before them wins:
// {"--bogus","--help"} gives UsageError with "--bogus", while {"--help","--bogus"} gives Help. A
// --headless seen before --help still sets Headless. Option names match only exactly, take no
// value, and a bare "--" is an error.
const TReadRow kReadRows[] = {
    {"NoArguments", {}, TCommandAction::Run, false, {}},
    {"Tray", Args({"/tray"}), TCommandAction::Run, false, Args({"/tray"})},
    {"UpperCaseTrayIsLeftToTheWindowLogic", Args({"/TRAY"}), TCommandAction::Run, false, Args({"/TRAY"})},
    {"SecondPlaceTrayIsLeftToTheWindowLogic", Args({"x", "/tray"}), TCommandAction::Run, false, Args({"x", "/tray"})},
    {"HeadlessAloneLeavesNothing", Args({"--headless"}), TCommandAction::Run, true, {}},
    {"HeadlessBeforeTrayMakesTrayFirst", Args({"--headless", "/tray"}), TCommandAction::Run, true, Args({"/tray"})},
    {"HeadlessBetweenArguments", Args({"/tray", "--headless", "x"}), TCommandAction::Run, true, Args({"/tray", "x"})},
    {"HeadlessTwice", Args({"--headless", "--headless"}), TCommandAction::Run, true, {}},
    {"SingleDashWordsAreLeftToTheWindowLogic", Args({"-h", "-headless"}), TCommandAction::Run, false,
     Args({"-h", "-headless"})},
    {"Help", Args({"--help"}), TCommandAction::Help, false, {}},
    {"HelpAfterOtherArguments", Args({"/tray", "--headless", "--help"}), TCommandAction::Help, true, {}},
    {"Version", Args({"--version"}), TCommandAction::Version, false, {}},
    {"FirstOfHelpAndVersionDecides", Args({"--version", "--help"}), TCommandAction::Version, false, {}},
    {"UnknownOption", Args({"--bogus"}), TCommandAction::UsageError, false, {}, QStringLiteral("--bogus")},
    {"UnknownOptionBeforeHelp",
     Args({"--bogus", "--help"}),
     TCommandAction::UsageError,
     false,
     {},
     QStringLiteral("--bogus")},
    {"HelpBeforeUnknownOption", Args({"--help", "--bogus"}), TCommandAction::Help, false, {}},
    {"UnknownOptionAfterHeadless",
     Args({"--headless", "--tray"}),
     TCommandAction::UsageError,
     true,
     {},
     QStringLiteral("--tray")},
    {"OptionNamesAreExact", Args({"--HEADLESS"}), TCommandAction::UsageError, false, {}, QStringLiteral("--HEADLESS")},
    {"HelpTakesNoValue", Args({"--help=all"}), TCommandAction::UsageError, false, {}, QStringLiteral("--help=all")},
    {"DoubleDashAlone", Args({"--"}), TCommandAction::UsageError, false, {}, QStringLiteral("--")},
};

// Each instance is named after its row, so every Name must be unique and consist only of letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(CommandLine, ReadCommandLineTest, ::testing::ValuesIn(kReadRows),
                         [](const ::testing::TestParamInfo<TReadRow> &aInfo) { return std::string(aInfo.param.Name); });

// The environment variables to set, the expected answer, and the window-logic arguments that
// DisplayAvailable also reads. Arguments defaults to empty.
struct TDisplayRow
{
    const char *Name;
    std::vector<std::pair<const char *, const char *>> Variables;
    bool Available;
    QStringList Arguments = {};
};

class DisplayAvailableTest : public ::testing::TestWithParam<TDisplayRow>
{};

TEST_P(DisplayAvailableTest, DecidesFromTheEnvironment)
{
    // A default-constructed QProcessEnvironment is empty, so only the row's variables are seen,
    // never the machine's own DISPLAY.
    QProcessEnvironment environment;
    for (const auto &[name, value] : GetParam().Variables)
        environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    EXPECT_EQ(shell::DisplayAvailable(environment, GetParam().Arguments), GetParam().Available);
}

// A non-empty DISPLAY or WAYLAND_DISPLAY always suffices. Otherwise the platform decides: a
// "-platform <name>" argument outranks QT_QPA_PLATFORM. Names are matched without regard to case
// and up to a ':', and any entry of a ';' list counts. Offscreen, minimal, vnc, eglfs and linuxfb
// need no display, while xcb and wayland do, and "offscreenx" matches nothing. A trailing
// "-platform" with no name is ignored, so the environment applies again.
const TDisplayRow kDisplayRows[] = {
    {"NothingSet", {}, false},
    {"X11Display", {{"DISPLAY", ":0"}}, true},
    {"EmptyDisplayIsNone", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
    {"WaylandDisplay", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
    {"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
    {"OffscreenWithOptions", {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}, true},
    {"PlatformNameInUpperCase", {{"QT_QPA_PLATFORM", "OFFSCREEN"}}, true},
    {"Minimal", {{"QT_QPA_PLATFORM", "minimal"}}, true},
    {"Vnc", {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, true},
    {"Eglfs", {{"QT_QPA_PLATFORM", "eglfs"}}, true},
    {"Linuxfb", {{"QT_QPA_PLATFORM", "linuxfb:fb=/dev/fb0"}}, true},
    {"FallbackListWithOffscreen", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, true},
    {"XcbNeedsADisplay", {{"QT_QPA_PLATFORM", "xcb"}}, false},
    {"WaylandPlatformNeedsADisplay", {{"QT_QPA_PLATFORM", "wayland"}}, false},
    {"XcbWithDisplay", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true},
    {"PlatformNamePrefixIsNotEnough", {{"QT_QPA_PLATFORM", "offscreenx"}}, false},
    {"PlatformArgument", {}, true, Args({"/tray", "-platform", "offscreen"})},
    {"PlatformArgumentOutranksTheEnvironment", {{"QT_QPA_PLATFORM", "offscreen"}}, false, Args({"-platform", "xcb"})},
    {"PlatformArgumentWithoutName", {{"QT_QPA_PLATFORM", "offscreen"}}, true, Args({"-platform"})},
    {"DisplayOutranksEveryPlatform", {{"DISPLAY", ":0"}}, true, Args({"-platform", "xcb"})},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, DisplayAvailableTest, ::testing::ValuesIn(kDisplayRows),
                         [](const ::testing::TestParamInfo<TDisplayRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// TONWACHT_VERSION is a string literal from the build joined into this literal, so the expected
// line follows whatever version was built.
TEST(CommandLineTexts, VersionComesFromTheBuild)
{
    EXPECT_EQ(shell::VersionLine(), QStringLiteral("Tonwacht " TONWACHT_VERSION "\n"));
}

// Usage must open with the call line, end in a newline, and mention every option and each of the
// exit statuses 0, 1 and 2 with its meaning.
TEST(CommandLineTexts, UsageNamesEveryArgumentAndExitStatus)
{
    const QString usage = shell::Usage();
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Aufruf: tonwacht "))) << usage.toStdString();
    EXPECT_TRUE(usage.endsWith(u'\n'));
    for (const char *word : {"/tray", "--headless", "--verbose", "--log-personal-data", "--help", "--version",
                             "Exit-Status: 0", "1 kein Bildschirm", "2 unbekannte Option"})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(word))) << word;
}

// The exact text is compared, so any rewording of the message must change this test too.
TEST(CommandLineTexts, NoDisplayMessageIsOneSentence)
{
    EXPECT_EQ(shell::NoDisplayMessage(),
              QStringLiteral("Kein Bildschirm gefunden: starten Sie Tonwacht mit --headless oder setzen Sie DISPLAY."));
}

} // namespace

// --verbose and --log-personal-data behave like --headless: they may stand anywhere, set their
// flag, and are removed. The remaining arguments keep their order, so
// {"--log-personal-data","/tray","--verbose","--headless","x"} leaves {"/tray","x"}.
TEST(CommandLineLog, SwitchesMayStandAnywhereAndAreTakenOut)
{
    const shell::TCommandLine line =
        shell::ReadCommandLine(Args({"--log-personal-data", "/tray", "--verbose", "--headless", "x"}));
    EXPECT_EQ(int(line.Action), int(TCommandAction::Run));
    EXPECT_TRUE(line.Verbose);
    EXPECT_TRUE(line.PersonalData);
    EXPECT_TRUE(line.Headless);
    EXPECT_EQ(line.Arguments, Args({"/tray", "x"}));

    // Without the switches both flags stay false. Like the other options, "--verbose" takes no
    // "=value", and adding one makes it a usage error.
    const shell::TCommandLine plain = shell::ReadCommandLine(Args({"/tray"}));
    EXPECT_FALSE(plain.Verbose);
    EXPECT_FALSE(plain.PersonalData);
    EXPECT_EQ(int(shell::ReadCommandLine(Args({"--verbose=all"})).Action), int(TCommandAction::UsageError));
}
