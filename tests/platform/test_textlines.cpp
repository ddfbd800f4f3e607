/*
 * Tests platform::SplitLines on bytes and on text with one shared table. It also checks the small
 * classifiers and cleaners of TPlainText.
 */
#include <gtest/gtest.h>

#include "TPlainText.h"
#include "TTextLines.h"

namespace {

// Lines holds the expected bytes. The text form is built from them through Latin-1, so each byte
// maps to one character and both splits must agree.
struct TLinesCase
{
    const char *Name;
    QByteArray Text;
    QList<QByteArray> Lines;
};

class TextLinesTest : public ::testing::TestWithParam<TLinesCase>
{};

} // namespace

// the bytes and the text of one block give the same lines
TEST_P(TextLinesTest, BytesAndTextSplitAlike)
{
    EXPECT_EQ(platform::SplitLines(GetParam().Text), GetParam().Lines);
    QStringList lines;
    for (const QByteArray &line : GetParam().Lines)
        lines.append(QString::fromLatin1(line));
    EXPECT_EQ(platform::SplitLines(QString::fromLatin1(GetParam().Text)), lines);
}

// CR, LF and CRLF each end one line, while LF followed by CR counts as two breaks and yields an
// empty line. A break at the end adds no line, and a zero byte ends the text.
INSTANTIATE_TEST_SUITE_P(Rule, TextLinesTest,
                         ::testing::Values(TLinesCase {"Empty", "", {}}, TLinesCase {"NoBreak", "a", {"a"}},
                                           TLinesCase {"BreakAtTheEndAddsNoLine", "a\r\n", {"a"}},
                                           TLinesCase {"LoneBreakIsOneEmptyLine", "\r\n", {""}},
                                           TLinesCase {
                                               "EveryBreakKind", "a\rb\nc\r\nd\n\re", {"a", "b", "c", "d", "", "e"}},
                                           TLinesCase {"ZeroEndsTheText", QByteArray("a\nb\0c\n", 6), {"a", "b"}}),
                         [](const ::testing::TestParamInfo<TLinesCase> &aInfo) { return aInfo.param.Name; });

TEST(PlainText, Checks)
{
    EXPECT_TRUE(platform::IsAllDigits(u"0123456789"));
    EXPECT_FALSE(platform::IsAllDigits(u""));
    EXPECT_FALSE(platform::IsAllDigits(u"12a"));
    // A non-ASCII digit is refused, so only 0 to 9 count.
    EXPECT_FALSE(platform::IsAllDigits(u"\u0661"));
    EXPECT_TRUE(platform::IsDigitsAndDots(u""));
    EXPECT_TRUE(platform::IsDigitsAndDots(QByteArray("192.168.178.1")));
    EXPECT_FALSE(platform::IsDigitsAndDots(u"fritz.box"));
    // OneLine trims the ends and folds each run of blanks and controls into one space.
    // ControlsAsSpaces instead turns each control into a space and keeps the length.
    EXPECT_EQ(platform::OneLine(QStringLiteral(" a\r\n\tb  c ")), QStringLiteral("a b c"));
    EXPECT_EQ(platform::ControlsAsSpaces(QStringLiteral("a\r\n\tb  c ")), QStringLiteral("a   b  c "));
    EXPECT_EQ(platform::TrimBlanks(QStringLiteral("\x01 a b\r\n")), QStringLiteral("a b"));
}
