#include <gtest/gtest.h>

#include <QString>

#include "TError.h"
#include "TIntConvert.h"
#include "TNamedRow.h"

namespace {

struct TExcerptCase : TNamedRow<TExcerptCase>
{
    QString fText;
    int fMax;
    QString fShown;
};

class ErrorExcerptTest : public ::testing::TestWithParam<TExcerptCase>
{};

TEST_P(ErrorExcerptTest, ShowsTheTextReadably)
{
    // fMax counts UTF-16 units, not characters.
    EXPECT_EQ(platform::ErrorExcerpt(GetParam().fText, GetParam().fMax), GetParam().fShown);
}

// The ellipsis is not counted in the maximum: "0123456789" with 4 shows "0123…". The emoji takes
// two units, so "ab" plus it is 4 long; with a maximum of 3 the pair would be split, so the cut
// falls before it. Hex digits in the codes are upper case.
INSTANTIATE_TEST_SUITE_P(
    Texts, ErrorExcerptTest,
    ::testing::Values(
        TExcerptCase {"PlainTextAsItIs", QStringLiteral("abc"), 60, QStringLiteral("abc")},
        TExcerptCase {"PlaceholdersAsTheyAre", QStringLiteral("%0 %1 %% %s"), 60, QStringLiteral("%0 %1 %% %s")},
        TExcerptCase {"UmlautsAsTheyAre", QStringLiteral("Grüße"), 60, QStringLiteral("Grüße")},
        TExcerptCase {"LineBreaksAsCodes", QStringLiteral("12\r\n3"), 60, QStringLiteral("12\\x0D\\x0A3")},
        TExcerptCase {"NulAndEscapeAsCodes", QString::fromLatin1("a\0b\x1b[2J", 7), 60,
                      QStringLiteral("a\\x00b\\x1B[2J")},
        TExcerptCase {"WritingDirectionMarkAsCode", QStringLiteral("1\u202E2"), 60, QStringLiteral("1\\u202E2")},
        TExcerptCase {"LineSeparatorAsCode", QStringLiteral("1\u20282"), 60, QStringLiteral("1\\u20282")},
        TExcerptCase {"LongTextCut", QStringLiteral("0123456789"), 4, QStringLiteral("0123…")},
        TExcerptCase {"ExactlyTheMaximumIsNotCut", QStringLiteral("0123"), 4, QStringLiteral("0123")},
        TExcerptCase {"PairNotCutInHalf", QStringLiteral("ab\U0001F600"), 3, QStringLiteral("ab…")},
        TExcerptCase {"PairKept", QStringLiteral("ab\U0001F600"), 4, QStringLiteral("ab\U0001F600")},
        TExcerptCase {"LoneSurrogateAsCode", QString(QChar(0xD800)) + u'x', 60, QStringLiteral("\\uD800x")},
        TExcerptCase {"EmptyStaysEmpty", QString(), 60, QString()}),
    [](const ::testing::TestParamInfo<TExcerptCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST(XmlErrorText, NamesDocumentLineAndColumn)
{
    // The reason text goes through the excerpt too, as the \n becoming \x0A below shows.
    EXPECT_EQ(platform::XmlErrorText(QStringLiteral("fritz_test.txt"), 3, 7,
                                     QStringLiteral("Opening and ending tag mismatch.")),
              QStringLiteral("XML-Fehler in fritz_test.txt, Zeile 3, Spalte 7: Opening and ending tag mismatch."));
    // a document name holding placeholders is no format
    EXPECT_EQ(platform::XmlErrorText(QStringLiteral("%1 %2"), 1, 2, QStringLiteral("%0\nx")),
              QStringLiteral("XML-Fehler in %1 %2, Zeile 1, Spalte 2: %0\\x0Ax"));
    // the parser's count of characters read is 0 at the start of an empty document
    EXPECT_EQ(platform::XmlErrorText(QStringLiteral("a"), 0, 0, QStringLiteral("Premature end of document.")),
              QStringLiteral("XML-Fehler in a, Zeile 1, Spalte 1: Premature end of document."));
}

TEST(IntegerConversionText, QuotesTheTextReadably)
{
    // ADD_FAILURE marks the test failed if no exception comes, yet lets the second case run.
    try {
        platform::StrToInt("12\r\nx");
        ADD_FAILURE() << "no error";
    } catch (const TConvertError &error) {
        // The bad text is quoted in single quotes, with its line break shown as codes.
        EXPECT_EQ(error.Message(), QStringLiteral("'12\\x0D\\x0Ax' ist keine gültige ganze Zahl"));
    }
    try {
        platform::StrToInt64("%1 %0");
        ADD_FAILURE() << "no error";
    } catch (const TConvertError &error) {
        // The placeholders stay as written, so the message is not filled in as a format.
        EXPECT_EQ(error.Message(), QStringLiteral("'%1 %0' ist keine gültige ganze Zahl"));
    }
}

} // namespace
