#include <gtest/gtest.h>

#include "TCodePage.h"
#include "TIntConvert.h"
#include "TError.h"

TEST(CodePage, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = platform::AnsiToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(platform::StringToAnsi(text), all);
}

TEST(CodePage, MapsTheWindowsCharacters)
{
    EXPECT_EQ(platform::AnsiToString("\x80\xe4\xf6\xfc\xdf\x84"), QStringLiteral("€äöüß„"));
    EXPECT_EQ(platform::StringToAnsi(QStringLiteral("Schließen €")), QByteArray("Schlie\xdf" "en \x80"));
    EXPECT_EQ(platform::StringToAnsi(QStringLiteral("ΩЖ")), QByteArray("??"));
}

struct TIntCase
{
    const char *fName;
    QByteArray fText;
    bool fValid;
    int fValue;
};

class IntConvert : public testing::TestWithParam<TIntCase>
{
};

TEST_P(IntConvert, FollowsThePlatformRules)
{
    int value = -12345;
    EXPECT_EQ(platform::TryStrToInt(GetParam().fText, value), GetParam().fValid);
    EXPECT_EQ(value, GetParam().fValid ? GetParam().fValue : -12345);
    if (!GetParam().fValid) {
        EXPECT_THROW(platform::StrToInt(GetParam().fText), TConvertError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntConvert,
    testing::Values(TIntCase{"Decimal", "125", true, 125}, TIntCase{"Negative", "-3", true, -3},
                    TIntCase{"Plus", "+7", true, 7}, TIntCase{"DollarHex", "$3F4", true, 1012},
                    TIntCase{"ZeroXHex", "0x3F4", true, 1012}, TIntCase{"UpperZeroX", "0X3f4", true, 1012},
                    TIntCase{"LeadingBlanks", "  42", true, 42}, TIntCase{"TrailingBlank", "42 ", false, 0},
                    TIntCase{"Empty", "", false, 0}, TIntCase{"Letters", "abc", false, 0},
                    TIntCase{"ZeroXAlone", "0x", false, 0}, TIntCase{"DollarAlone", "$", false, 0},
                    TIntCase{"SignAlone", "-", false, 0}, TIntCase{"MaxInt", "2147483647", true, 2147483647},
                    TIntCase{"MinInt", "-2147483648", true, int(-2147483647 - 1)},
                    TIntCase{"TooLarge", "2147483648", false, 0},
                    TIntCase{"HugeDigitRun", "99999999999999999999999", false, 0},
                    TIntCase{"DecimalPoint", "1.5", false, 0}),
    [](const testing::TestParamInfo<TIntCase> &aInfo) { return std::string(aInfo.param.fName); });
