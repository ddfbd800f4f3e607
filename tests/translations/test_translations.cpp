/*
 * Checks language choice three ways: ChooseLanguage against named table rows, InstallTranslations
 * by looking up known texts after each install, and the built programs by running them under
 * varied language variables and matching the start of their output. Per the rows, a C, POSIX or
 * empty locale gives German; otherwise the first German or English entry in the interface list
 * decides, and German wins when neither appears.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "TNamedRow.h"
#include "TTranslations.h"

using platform::TLanguage;

namespace {

// Inputs and expected answer for one ChooseLanguage call; each row's first value is its name, read
// back as fName.
struct TLanguageRow : TNamedRow<TLanguageRow>
{
    const char *MessagesLocale;
    QStringList UiLanguages;
    TLanguage Language;
};

// Turns C strings into a QStringList so rows can write languages, and program arguments, as brace
// lists.
QStringList Languages(std::initializer_list<const char *> aNames)
{
    QStringList names;
    for (const char *name : aNames)
        names.append(QString::fromUtf8(name));
    return names;
}

// FirstKnownLanguageDecides, for one, passes over fr-FR and fr, meets en-US before de, and so
// expects English.
const TLanguageRow kLanguageRows[] = {
    {"CLocaleSpeaksGerman", "C.UTF-8", Languages({"C"}), TLanguage::German},
    {"CLocaleOutranksLanguage", "C", Languages({"en", "en-Latn-US"}), TLanguage::German},
    {"PosixSpeaksGerman", "POSIX", Languages({"en"}), TLanguage::German},
    {"NoLocaleSpeaksGerman", "", Languages({"en"}), TLanguage::German},
    {"German", "de_DE.UTF-8", Languages({"de-DE", "de-Latn-DE", "de"}), TLanguage::German},
    {"AustrianGerman", "de_AT.UTF-8", Languages({"de-AT"}), TLanguage::German},
    {"AmericanEnglish", "en_US.UTF-8", Languages({"en-US", "en-Latn-US", "en"}), TLanguage::English},
    {"BritishEnglishWithUnderscore", "en_GB@euro", Languages({"en_GB"}), TLanguage::English},
    {"FirstKnownLanguageDecides", "fr_FR.UTF-8", Languages({"fr-FR", "fr", "en-US", "de"}), TLanguage::English},
    {"GermanBeforeEnglish", "en_US.UTF-8", Languages({"de", "en"}), TLanguage::German},
    {"NoKnownLanguageGetsGerman", "fr_FR.UTF-8", Languages({"fr-FR", "nl"}), TLanguage::German},
    {"NoLanguageAtAll", "fr_FR.UTF-8", QStringList(), TLanguage::German},
};

class ChooseLanguageTest : public testing::TestWithParam<TLanguageRow>
{};

TEST_P(ChooseLanguageTest, FollowsTheUsersInterfaceLanguages)
{
    EXPECT_EQ(platform::ChooseLanguage(QString::fromUtf8(GetParam().MessagesLocale), GetParam().UiLanguages),
              GetParam().Language);
}

// The lambda names each instance after its row, so a failure shows a name such as
// GermanBeforeEnglish rather than an index.
INSTANTIATE_TEST_SUITE_P(Translations, ChooseLanguageTest, testing::ValuesIn(kLanguageRows),
                         [](const testing::TestParamInfo<TLanguageRow> &aInfo) { return aInfo.param.fName; });

// the English texts are built in; Qt's own texts come in German from the system's Qt
// translations, and a second installation replaces the first
TEST(Translations, InstallTheProgramsTextsAndQtsOwn)
{
    // Under English the program's German source texts come out in English, while Qt's own Cancel
    // stays untranslated.
    ASSERT_TRUE(platform::InstallTranslations(TLanguage::English));
    EXPECT_EQ(QCoreApplication::translate("TCallListTexts", "unterdrückt"), QStringLiteral("withheld"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // A second install must replace the English one; the message names the package with Qt's
    // German texts for when this fails.
    ASSERT_TRUE(platform::InstallTranslations(TLanguage::German))
        << "Qt's German texts are missing: install qt6-translations-l10n";
    EXPECT_EQ(QCoreApplication::translate("TCallListTexts", "unterdrückt"), QStringLiteral("unterdrückt"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Undo"), QStringLiteral("&Rückgängig"));

    platform::InstallTranslations(TLanguage::German);
}

struct TProgramRow : TNamedRow<TProgramRow>
{
    const char *Program;
    QStringList Arguments;
    const char *German;  ///< the start of the output under German and C
    const char *English; ///< the start of the output under English
};

const TProgramRow kProgramRows[] = {
    {"TonwachtHelp", TONWACHT_EXE, Languages({"--help"}), "Aufruf: tonwacht", "Usage: tonwacht"},
    {"TonwachtUnknownOption", TONWACHT_EXE, Languages({"--bogus"}), "tonwacht: unbekannte Option --bogus",
     "tonwacht: unknown option --bogus"},
    {"BoxHelp", TONWACHT_BOX_EXE, Languages({"--help"}), "Aufruf: tonwacht-box", "Usage: tonwacht-box"},
    {"PegelwerkHelp", PEGELWERK_EXE, Languages({"--help"}), "Aufruf: Pegelwerk", "Usage: Pegelwerk"},
};

/// What aProgram writes, standard output then standard error, with the language variables
/// aLanguage (and none of the caller's).
QByteArray OutputOf(const TProgramRow &aRow, const QList<std::pair<const char *, const char *>> &aLanguage)
{
    // A fresh home per run, passed as TONWACHT_HOME and removed when this function returns.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Drops the caller's language variables so only aLanguage counts, and the display variables so
    // no program reaches the caller's screen.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromUtf8(name));
    for (const auto &[name, value] : aLanguage)
        environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    environment.insert(QStringLiteral("TONWACHT_HOME"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(aRow.Program), aRow.Arguments);
    // A program still running after 30 seconds is killed and the test fails, but what it wrote is
    // still returned.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << aRow.fName << " did not end";
    }
    // Joining the streams lets the expected start match whichever stream the program writes to, as
    // long as the other one stays empty.
    return process.readAllStandardOutput() + process.readAllStandardError();
}

class ProgramLanguageTest : public testing::TestWithParam<TProgramRow>
{};

// the programs speak English to an English user, German under German and the C locale
TEST_P(ProgramLanguageTest, SpeaksTheUsersLanguage)
{
    // Each OutputOf starts the program anew, so this test runs it seven times.
    const TProgramRow &row = GetParam();
    const QByteArray english = OutputOf(row, {{"LANG", "en_US.UTF-8"}});
    EXPECT_TRUE(english.startsWith(row.English)) << english.toStdString();
    // With a French LANG, LANGUAGE fr:en passes over French to English.
    EXPECT_TRUE(OutputOf(row, {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:en"}}).startsWith(row.English));
    // A French LANG with no LANGUAGE names no known language, so it gets German like the German
    // and C locales.
    for (const char *german : {"de_DE.UTF-8", "C.UTF-8", "fr_FR.UTF-8"}) {
        const QByteArray output = OutputOf(row, {{"LANG", german}});
        EXPECT_TRUE(output.startsWith(row.German)) << german << ": " << output.toStdString();
    }
    // the locale for messages outranks LANG, and the C locale outranks LANGUAGE
    EXPECT_TRUE(OutputOf(row, {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}).startsWith(row.German));
    EXPECT_TRUE(OutputOf(row, {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "en"}}).startsWith(row.German));
}

INSTANTIATE_TEST_SUITE_P(Translations, ProgramLanguageTest, testing::ValuesIn(kProgramRows),
                         [](const testing::TestParamInfo<TProgramRow> &aInfo) { return aInfo.param.fName; });

} // namespace
