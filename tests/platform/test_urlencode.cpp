/*
 * Checks platform::PercentEncodeComponent against a table of rows, one test per row, each named by
 * the row's fName. The rows pin the rules the encoder must keep. Only letters, digits and -._~
 * pass unchanged. Every other character becomes %XX for each of its UTF-8 bytes, with upper-case
 * hex. A blank becomes %20, never a plus. An empty QString stays empty.
 */
#include <gtest/gtest.h>

#include <QString>

#include "TNamedRow.h"
#include "TUrlEncode.h"

namespace {

struct TEncodeCase : TNamedRow<TEncodeCase>
{
    QString fText;
    QString fExpected;
};

class TPercentEncodeTest : public ::testing::TestWithParam<TEncodeCase>
{};

TEST_P(TPercentEncodeTest, EncodesTheComponent)
{
    // The comparison is of whole strings, so a lower-case hex digit or a blank turned into a plus
    // fails the row.
    EXPECT_EQ(platform::PercentEncodeComponent(GetParam().fText), GetParam().fExpected);
}

// The name lambda returns each row's fName, so every name must be a distinct valid gtest
// identifier. The row built with QString::fromUtf8 from four bytes is one surrogate pair in the
// QString. It must come out as the same four bytes, each escaped.
INSTANTIATE_TEST_SUITE_P(
    Components, TPercentEncodeTest,
    ::testing::Values(
        TEncodeCase {"OrdinaryNumberStaysTheSame", QStringLiteral("0301234567"), QStringLiteral("0301234567")},
        TEncodeCase {"UnreservedCharactersStay", QStringLiteral("AZaz09-._~"), QStringLiteral("AZaz09-._~")},
        TEncodeCase {"EmptyStaysEmpty", QString(), QString()},
        TEncodeCase {"SlashIsEncoded", QStringLiteral("a/b"), QStringLiteral("a%2Fb")},
        TEncodeCase {"QueryCharactersAreEncoded", QStringLiteral("?&=#"), QStringLiteral("%3F%26%3D%23")},
        TEncodeCase {"PlusIsEncoded", QStringLiteral("+4930"), QStringLiteral("%2B4930")},
        TEncodeCase {"BlankIsEncodedNotMadeAPlus", QStringLiteral("030 123"), QStringLiteral("030%20123")},
        TEncodeCase {"LineBreakIsEncoded", QStringLiteral("1\r\nHost: x"), QStringLiteral("1%0D%0AHost%3A%20x")},
        TEncodeCase {"PercentIsEncoded", QStringLiteral("100%"), QStringLiteral("100%25")},
        TEncodeCase {"ControlAndDeleteAreEncoded", QString::fromLatin1("\x01\x7F", 2), QStringLiteral("%01%7F")},
        TEncodeCase {"NonAsciiGoesAsUtf8Bytes", QStringLiteral("Müller €"), QStringLiteral("M%C3%BCller%20%E2%82%AC")},
        TEncodeCase {"CharacterOutsideTheBasicPlane", QString::fromUtf8("\xF0\x9F\x93\x9E"),
                     QStringLiteral("%F0%9F%93%9E")},
        TEncodeCase {"HexDigitsAreUpperCase", QStringLiteral("\u00FF"), QStringLiteral("%C3%BF")}),
    [](const ::testing::TestParamInfo<TEncodeCase> &aInfo) { return std::string(aInfo.param.fName); });

} // namespace
