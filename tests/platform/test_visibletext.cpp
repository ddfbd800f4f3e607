// What the screen shows of outside text: every character that would not be seen as itself,
// or that turns the text around it, becomes one visible mark; the rest stays as it came.

#include <gtest/gtest.h>

#include "TNamedRow.h"
#include "TPlainText.h"

namespace {

struct TVisibleRow : TNamedRow<TVisibleRow>
{
    QString Text;
    QString Shown; ///< "#" stands for the mark
};

QString Marked(QString aText)
{
    return aText.replace(u'#', QChar(platform::kHiddenMark));
}

class VisibleTextTest : public ::testing::TestWithParam<TVisibleRow>
{};

const TVisibleRow kRows[] = {
    // the writing direction: marks, embeddings, overrides, isolates
    {"RightToLeftOverride", QStringLiteral("Rechnung\u202Egnp.exe"), QStringLiteral("Rechnung#gnp.exe")},
    {"EmbeddingsAndPop", QStringLiteral("a\u202Ab\u202Bc\u202Cd\u202De"), QStringLiteral("a#b#c#d#e")},
    {"Isolates", QStringLiteral("\u2066a\u2067b\u2068c\u2069"), QStringLiteral("#a#b#c#")},
    {"DirectionMarks", QStringLiteral("a\u200Eb\u200Fc\u061Cd"), QStringLiteral("a#b#c#d")},
    // zero-width and other invisible format characters
    {"ZeroWidth", QStringLiteral("a\u200Bb\u200Cc\u200Dd"), QStringLiteral("a#b#c#d")},
    {"ByteOrderMark", QStringLiteral("\uFEFFAnna"), QStringLiteral("#Anna")},
    {"WordJoinerAndInvisibleOperators", QStringLiteral("\u2060\u2061\u2062\u2063\u2064"), QStringLiteral("#####")},
    {"MongolianVowelSeparator", QStringLiteral("a\u180Eb"), QStringLiteral("a#b")},
    {"SoftHyphen", QStringLiteral("Ba\u00ADnk"), QStringLiteral("Ba#nk")},
    {"InterlinearAnnotation", QStringLiteral("\uFFF9a\uFFFAb\uFFFB"), QStringLiteral("#a#b#")},
    // a tag character is one mark for its surrogate pair
    {"TagCharacter", QStringLiteral("x\U000E0041\U000E007Fy"), QStringLiteral("x##y")},
    // control characters: C0 but tab and line ends, DEL, C1
    {"C0Controls", QStringLiteral("a\u0000b\u0007c\u001B[2Jd"), QStringLiteral("a#b#c#[2Jd")},
    {"Delete", QStringLiteral("a\u007Fb"), QStringLiteral("a#b")},
    {"C1Controls", QStringLiteral("a\u0085b\u009Bc\u009Dd"), QStringLiteral("a#b#c#d")},
    {"LineAndParagraphSeparators", QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a#b#c")},
    {"LoneSurrogates", QString(QChar(0xD800)) + u'a' + QChar(0xDC00), QStringLiteral("#a#")},
    // what the panes lay out with, and what is seen, stays
    {"TabAndLineEndsStay", QStringLiteral("a\tb\r\nc\nd\re"), QStringLiteral("a\tb\r\nc\nd\re")},
    {"LettersOfEveryScriptStay", QStringLiteral("Müller ß € שלום مرحبا 東京"),
     QStringLiteral("Müller ß € שלום مرحبا 東京")},
    {"EmojiWithVariationSelectorStays", QStringLiteral("\U0001F600\u2764\uFE0F"),
     QStringLiteral("\U0001F600\u2764\uFE0F")},
    {"CombiningMarkAndNoBreakSpaceStay", QStringLiteral("e\u0301\u00A0x"), QStringLiteral("e\u0301\u00A0x")},
    {"TheMarkItselfStays", QStringLiteral("a\uFFFDb"), QStringLiteral("a#b")},
    {"Empty", QString(), QString()},
};

} // namespace

TEST_P(VisibleTextTest, MarksWhatWouldNotBeSeen)
{
    const QString shown = platform::VisibleText(GetParam().Text);
    EXPECT_EQ(shown, Marked(GetParam().Shown));
    // once shown, it stays as it is
    EXPECT_EQ(platform::VisibleText(shown), shown);
}

INSTANTIATE_TEST_SUITE_P(Characters, VisibleTextTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<TVisibleRow> &aInfo) { return aInfo.param.fName; });

// every format and control character and separator of lines or paragraphs below the
// surrogates is marked, whatever
// the table above names: the rule is the characters' kind, not a list
TEST(VisibleText, EveryFormatAndControlCharacterIsMarked)
{
    int marked = 0;
    for (char16_t code = 0; code < 0xD800; ++code) {
        const QChar ch(code);
        const QChar::Category kind = ch.category();
        const bool hidden = (kind == QChar::Other_Format || kind == QChar::Other_Control
                             || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph)
            && code != u'\t' && code != u'\n' && code != u'\r';
        const QString shown = platform::VisibleText(QString(ch));
        EXPECT_EQ(shown == QString(QChar(platform::kHiddenMark)), hidden) << int(code);
        marked += hidden ? 1 : 0;
    }
    EXPECT_GT(marked, 60);
}
