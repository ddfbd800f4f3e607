#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TNamedRow.h"
#include "TTranslations.h"

using platform::TLanguage;

namespace {

struct TLanguageRow : TNamedRow<TLanguageRow>
{
    QStringList UiLanguages;
    TLanguage Language;
};

QStringList Languages(std::initializer_list<const char *> aNames)
{
    QStringList names;
    for (const char *name : aNames)
        names.append(QString::fromUtf8(name));
    return names;
}

const TLanguageRow kLanguageRows[] = {
    {"CLocaleSpeaksGerman", Languages({"C"}), TLanguage::German},
    {"PosixSpeaksGerman", Languages({"POSIX"}), TLanguage::German},
    {"German", Languages({"de-DE", "de-Latn-DE", "de"}), TLanguage::German},
    {"AustrianGerman", Languages({"de-AT"}), TLanguage::German},
    {"AmericanEnglish", Languages({"en-US", "en-Latn-US", "en"}), TLanguage::English},
    {"BritishEnglishWithUnderscore", Languages({"en_GB"}), TLanguage::English},
    {"FirstKnownLanguageDecides", Languages({"fr-FR", "fr", "en-US", "de"}), TLanguage::English},
    {"GermanBeforeEnglish", Languages({"de", "en"}), TLanguage::German},
    {"NoKnownLanguageGetsGerman", Languages({"fr-FR", "nl"}), TLanguage::German},
    {"NoLanguageAtAll", QStringList(), TLanguage::German},
};

class ChooseLanguageTest : public testing::TestWithParam<TLanguageRow>
{};

TEST_P(ChooseLanguageTest, FollowsTheUsersInterfaceLanguages)
{
    EXPECT_EQ(platform::ChooseLanguage(GetParam().UiLanguages), GetParam().Language);
}

INSTANTIATE_TEST_SUITE_P(Translations, ChooseLanguageTest, testing::ValuesIn(kLanguageRows),
                         [](const testing::TestParamInfo<TLanguageRow> &aInfo) { return aInfo.param.fName; });

// the English texts are built in; Qt's own texts come in German from the system's Qt
// translations, and a second installation replaces the first
TEST(Translations, InstallTheProgramsTextsAndQtsOwn)
{
    ASSERT_TRUE(platform::InstallTranslations(TLanguage::English));
    EXPECT_EQ(QCoreApplication::translate("TCallListTexts", "unterdrückt"), QStringLiteral("withheld"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    ASSERT_TRUE(platform::InstallTranslations(TLanguage::German))
        << "Qt's German texts are missing: install qt6-translations-l10n";
    EXPECT_EQ(QCoreApplication::translate("TCallListTexts", "unterdrückt"), QStringLiteral("unterdrückt"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Undo"), QStringLiteral("&Rückgängig"));

    platform::InstallTranslations(TLanguage::German);
}

} // namespace
