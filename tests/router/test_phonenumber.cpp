// Numbers in all the forms people, phone books and the router write them: which of them are
// one number and which give no key at all.

#include <gtest/gtest.h>

#include "TPhoneNumber.h"
#include "TPrintTo.h"

namespace {

// One table row: two written forms of a number, the own area code and country code they are
// compared under, and whether they must count as one number.
struct TSameRow
{
    // The lambda in the suite instantiation turns this into the test name, so each row needs a
    // unique name made only of letters, digits and underscores; the rows here use plain CamelCase.
    const char *Name;
    QString First;
    QString Second;
    // Rows pass this with or without the trunk zero, with "+49", padded with blanks, as letters,
    // as an internal code or empty. Only the digit forms are expected to let the local "1234567"
    // match "0301234567".
    QString AreaCode;
    // The rows expect "44", "+44" and "0044" all to make the national "020 7946 0958" equal "+44
    // 20 7946 0958". An empty or non-digit value is expected to act like "49".
    QString CountryCode;
    // This is the expected result in both argument orders. When it is true, First must also yield
    // a non-empty key.
    bool Same;
};

// This fixture stays empty because TestWithParam already supplies GetParam for each row of
// kSameRows.
class SameNumberTest : public ::testing::TestWithParam<TSameRow>
{};

TEST_P(SameNumberTest, MatchesAsTheRulesSay)
{
    const TSameRow &row = GetParam();
    EXPECT_EQ(router::SameNumber(row.First, row.Second, row.AreaCode, row.CountryCode), row.Same);
    // matching does not depend on which side is the caller
    EXPECT_EQ(router::SameNumber(row.Second, row.First, row.AreaCode, row.CountryCode), row.Same);
    // The key is checked only for matching rows. Rows in the no-key group expect no match even
    // against themselves (for example "unbekannt" against "unbekannt"), so a non-empty key here
    // separates a real match from two empty keys.
    if (row.Same) {
        EXPECT_FALSE(router::NumberKey(row.First, row.AreaCode, row.CountryCode).isEmpty());
    }
}

// These constants give the home setting used by most rows: the area code keeps its trunk zero and
// the country code has no plus.
const QString k030 = QStringLiteral("030");
const QString k49 = QStringLiteral("49");
// This is the reference Berlin number. Under k030 and k49, the rows expect the national
// "0301234567" and the local "1234567" to both equal it.
const QString kBerlin = QStringLiteral("+49 30 1234567");
// The foreign reference number. Under k49, its national form "020 7946 0958" is expected to be
// read as a German number, so it does not match; it matches only when the own country code is 44.
const QString kLondon = QStringLiteral("+44 20 7946 0958");

// The rows are grouped by the comments inside the table. The last two rows fix the length limit:
// 32 ones still form a key and match, while 33 ones give no key.
const TSameRow kSameRows[] = {
    // one Berlin number in all its forms
    {"DoubleZeroInternational", kBerlin, QStringLiteral("0049301234567"), k030, k49, true},
    {"NationalWithSlashAndBlanks", kBerlin, QStringLiteral("030/123 45 67"), k030, k49, true},
    {"NationalPlain", kBerlin, QStringLiteral("0301234567"), k030, k49, true},
    {"NationalWithParenthesesAndDashes", kBerlin, QStringLiteral("(030) 123-45-67"), k030, k49, true},
    {"NationalWithDots", kBerlin, QStringLiteral("030.123.45.67"), k030, k49, true},
    {"LocalGetsTheAreaCode", kBerlin, QStringLiteral("1234567"), k030, k49, true},
    {"AreaCodeWithoutZero", QStringLiteral("1234567"), QStringLiteral("0301234567"), QStringLiteral("30"), k49, true},
    {"AreaCodeInternational", QStringLiteral("1234567"), QStringLiteral("0301234567"), QStringLiteral("+49 30"), k49,
     true},
    {"AreaCodeWithBlanks", QStringLiteral("1234567"), QStringLiteral("0301234567"), QStringLiteral(" 0 30 "), k49,
     true},
    {"TrunkZeroInParentheses", QStringLiteral("+49 (0)30 1234567"), QStringLiteral("0301234567"), k030, k49, true},
    {"TrunkZeroAfterDoubleZero", QStringLiteral("0049 (0)30 1234567"), kBerlin, k030, k49, true},
    {"OtherBlanksIgnored", QStringLiteral("030\u00a0123\t4567 "), kBerlin, k030, k49, true},
    {"LeadingBlanksBeforePlus", QStringLiteral("  +49301234567"), kBerlin, k030, k49, true},
    {"BlankAfterPlus", QStringLiteral("+ 49 30 1234567"), kBerlin, k030, k49, true},

    // numbers that are not the same
    {"OtherLastDigit", QStringLiteral("0301234568"), kBerlin, k030, k49, false},
    {"OneDigitShort", QStringLiteral("030123456"), kBerlin, k030, k49, false},
    {"LocalInOtherAreaCode", QStringLiteral("1234567"), QStringLiteral("0891234567"), k030, k49, false},
    {"LocalWithoutAreaCodeMatchesOnlyLocal", QStringLiteral("1234567"), QStringLiteral("0301234567"), QString(), k49,
     false},
    {"LocalWithoutAreaCodeMatchesLocal", QStringLiteral("1234567"), QStringLiteral("123 45 67"), QString(), k49, true},
    {"AreaCodeOfLettersIsNone", QStringLiteral("1234567"), QStringLiteral("0301234567"), QStringLiteral("abc"), k49,
     false},
    {"InternalAreaCodeIsNone", QStringLiteral("1234567"), QStringLiteral("0301234567"), QStringLiteral("**1"), k49,
     false},
    {"ZeroInParenthesesIsTheTrunkZeroNationally", QStringLiteral("(0)301234567"), kBerlin, k030, k49, true},

    // foreign numbers
    {"ForeignPlusAndDoubleZero", kLondon, QStringLiteral("0044 20 7946 0958"), k030, k49, true},
    {"ForeignNationalFormIsGerman", kLondon, QStringLiteral("020 7946 0958"), k030, k49, false},
    {"ForeignLocalIsNotForeign", kLondon, QStringLiteral("79460958"), QStringLiteral("020"), k49, false},
    {"OwnCountryCodeOtherThanGermany", kLondon, QStringLiteral("020 7946 0958"), k030, QStringLiteral("44"), true},
    {"OwnCountryCodeWithPlus", kLondon, QStringLiteral("020 7946 0958"), k030, QStringLiteral("+44"), true},
    {"OwnCountryCodeWithDoubleZero", kLondon, QStringLiteral("020 7946 0958"), k030, QStringLiteral("0044"), true},
    {"BadCountryCodeMeansGermany", kBerlin, QStringLiteral("0301234567"), k030, QStringLiteral("x"), true},
    {"EmptyCountryCodeMeansGermany", kBerlin, QStringLiteral("0301234567"), k030, QString(), true},

    // internal numbers: only as written, blanks ignored
    {"InternalAsWritten", QStringLiteral("**610"), QStringLiteral("**610"), k030, k49, true},
    {"InternalBlanksIgnored", QStringLiteral("** 610"), QStringLiteral("**610 "), k030, k49, true},
    {"InternalWithHash", QStringLiteral("#96*5*"), QStringLiteral("#96*5*"), k030, k49, true},
    {"InternalIsNotLocal", QStringLiteral("**610"), QStringLiteral("610"), k030, k49, false},
    {"InternalIsNotNational", QStringLiteral("**0301234567"), QStringLiteral("0301234567"), k030, k49, false},
    {"InternalLonger", QStringLiteral("**610"), QStringLiteral("**6100"), k030, k49, false},
    {"InternalSeparatorsAreNotBlanks", QStringLiteral("**6-10"), QStringLiteral("**6-10"), k030, k49, false},
    {"InternalWithLetters", QStringLiteral("**61a"), QStringLiteral("**61a"), k030, k49, false},

    // no key: never matches, not even itself
    {"WithheldEmpty", QString(), QString(), k030, k49, false},
    {"OnlyBlanks", QStringLiteral("   "), QStringLiteral("   "), k030, k49, false},
    {"OnlyLetters", QStringLiteral("unbekannt"), QStringLiteral("unbekannt"), k030, k49, false},
    {"VanityLetters", QStringLiteral("0800-FLOWERS"), QStringLiteral("0800-FLOWERS"), k030, k49, false},
    {"DigitsAndAComment", QStringLiteral("0301234567 privat"), kBerlin, k030, k49, false},
    {"PlusInTheMiddle", QStringLiteral("030+1234567"), QStringLiteral("030+1234567"), k030, k49, false},
    {"OnlyPlus", QStringLiteral("+"), QStringLiteral("+"), k030, k49, false},
    {"OnlyDoubleZero", QStringLiteral("00"), QStringLiteral("00"), k030, k49, false},
    {"OnlyTrunkZero", QStringLiteral("0"), QStringLiteral("0"), k030, k49, false},
    {"OnlySeparators", QStringLiteral("(/-.)"), QStringLiteral("(/-.)"), k030, k49, false},
    {"OtherScriptDigits", QStringLiteral("٠٣٠١٢٣٤٥٦٧"), QStringLiteral("٠٣٠١٢٣٤٥٦٧"), k030, k49, false},
    {"ThirtyTwoDigits", QString(32, u'1'), QString(32, u'1'), k030, k49, true},
    {"ThirtyThreeDigits", QString(33, u'1'), QString(33, u'1'), k030, k49, false},
};

// ValuesIn creates one test per row, reported as Router/SameNumberTest.MatchesAsTheRulesSay/
// followed by the row's Name, so a failure names the row directly.
INSTANTIATE_TEST_SUITE_P(Router, SameNumberTest, ::testing::ValuesIn(kSameRows),
                         [](const ::testing::TestParamInfo<TSameRow> &aInfo) { return std::string(aInfo.param.Name); });

} // namespace
