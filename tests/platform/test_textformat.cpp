/*
 * Pins down platform::FormatOneText, which fills a printf-like template with exactly one string
 * argument. Each TFormatCase row gives a template, the argument, and either the filled text or a
 * fragment of the TFormatError message. FillsOrRaises compares the result or catches the error.
 * The rows accept %s with an optional index 0:, '-', width and precision, and %% as a literal
 * percent. Any other conversion, an index other than 0, '*', a plain %s once the argument has been
 * taken, an oversized width or precision, or a lone trailing '%' raises.
 */
#include <gtest/gtest.h>

#include <QString>

#include "TError.h"
#include "TNamedRow.h"
#include "TTextFormat.h"

namespace {

struct TFormatCase : TNamedRow<TFormatCase>
{
    QString fTemplate;
    QString fArgument;
    QString fExpected; // the filled text, or the text the error message must contain
    // Selects which of the two meanings fExpected carries.
    bool fRaises;
};

class TFormatOneTextTest : public ::testing::TestWithParam<TFormatCase>
{};

TEST_P(TFormatOneTextTest, FillsOrRaises)
{
    const TFormatCase &row = GetParam();
    // Filling rows compare the whole text. Raising rows only need their fragment in the message,
    // which mostly is the offending conversion in quotes.
    if (!row.fRaises) {
        EXPECT_EQ(platform::FormatOneText(row.fTemplate, row.fArgument), row.fExpected);
        return;
    }
    try {
        const QString text = platform::FormatOneText(row.fTemplate, row.fArgument);
        // Reached only if nothing was thrown. An exception of any other type escapes the catch and
        // fails the test as well.
        FAIL() << "no error, got '" << text.toStdString() << "'";
    } catch (const TFormatError &error) {
        EXPECT_TRUE(error.Message().contains(row.fExpected))
            << "message '" << error.Message().toStdString() << "' does not name '" << row.fExpected.toStdString()
            << "'";
    }
}

// A plain number without percent signs, so it can never be mistaken for a conversion in the
// expected results.
const QString kNumber = QStringLiteral("0301234567");

// Some worked examples. x%5sy with abc pads to width 5 on the left, giving x, two blanks, abc, y.
// %0:6.2s takes the first two characters of the number, 03, and right-justifies them in six. %05s
// still pads with blanks, not zeros. %.2s on a, an emoji and b yields only a, because the second
// unit would split the surrogate pair. %% is copied as a single % and never starts a conversion,
// so %%s gives the text %s. After %0:s, a plain %s asks for a second argument and raises.
INSTANTIATE_TEST_SUITE_P(
    Templates, TFormatOneTextTest,
    ::testing::Values(
        TFormatCase {"UrlWithNumber", QStringLiteral("http://127.0.0.1/suche?nr=%s"), kNumber,
                     QStringLiteral("http://127.0.0.1/suche?nr=0301234567"), false},
        TFormatCase {"ConversionAtTheStart", QStringLiteral("%s.txt"), kNumber, QStringLiteral("0301234567.txt"),
                     false},
        TFormatCase {"OnlyTheConversion", QStringLiteral("%s"), kNumber, kNumber, false},
        TFormatCase {"NoConversionComesBackUnchanged", QStringLiteral("/usr/bin/true"), kNumber,
                     QStringLiteral("/usr/bin/true"), false},
        TFormatCase {"EmptyTemplate", QString(), kNumber, QString(), false},
        TFormatCase {"EmptyArgument", QStringLiteral("nr=%s;"), QString(), QStringLiteral("nr=;"), false},
        TFormatCase {"DoublePercentGivesOne", QStringLiteral("100%% %s"), kNumber, QStringLiteral("100% 0301234567"),
                     false},
        TFormatCase {"DoublePercentWithoutConversion", QStringLiteral("a%%b"), kNumber, QStringLiteral("a%b"), false},
        TFormatCase {"DoublePercentBeforeS", QStringLiteral("%%s"), kNumber, QStringLiteral("%s"), false},
        TFormatCase {"ArgumentIsNotInterpreted", QStringLiteral("[%s]"), QStringLiteral("%d %s %%"),
                     QStringLiteral("[%d %s %%]"), false},
        TFormatCase {"ArgumentWithPlusAndLetters", QStringLiteral("tel:%s"), QStringLiteral("+49 (30) 12-34 ext. 5"),
                     QStringLiteral("tel:+49 (30) 12-34 ext. 5"), false},
        TFormatCase {"NonAsciiKeptAsItIs", QStringLiteral("Grüße %s"), QStringLiteral("Müller"),
                     QStringLiteral("Grüße Müller"), false},
        TFormatCase {"WidthRightJustifies", QStringLiteral("x%5sy"), QStringLiteral("abc"), QStringLiteral("x  abcy"),
                     false},
        TFormatCase {"WidthBelowTheLengthCutsNothing", QStringLiteral("%2s"), kNumber, kNumber, false},
        TFormatCase {"LeadingZeroOfAWidthStillPadsWithBlanks", QStringLiteral("%05s"), QStringLiteral("ab"),
                     QStringLiteral("   ab"), false},
        TFormatCase {"MinusLeftJustifies", QStringLiteral("[%-8s]"), QStringLiteral("abc"),
                     QStringLiteral("[abc     ]"), false},
        TFormatCase {"MinusWithoutWidth", QStringLiteral("[%-s]"), QStringLiteral("abc"), QStringLiteral("[abc]"),
                     false},
        TFormatCase {"PrecisionTakesTheFirstCharacters", QStringLiteral("%.3s"), kNumber, QStringLiteral("030"), false},
        TFormatCase {"PrecisionAboveTheLength", QStringLiteral("%.30s"), kNumber, kNumber, false},
        TFormatCase {"PrecisionZeroTakesNothing", QStringLiteral("[%.0s]"), kNumber, QStringLiteral("[]"), false},
        TFormatCase {"PrecisionWithoutDigitsIsZero", QStringLiteral("[%.s]"), kNumber, QStringLiteral("[]"), false},
        TFormatCase {"PrecisionKeepsSurrogatePairsWhole", QStringLiteral("%.2s"), QStringLiteral("a\U0001F600b"),
                     QStringLiteral("a"), false},
        TFormatCase {"IndexZero", QStringLiteral("nr=%0:s"), kNumber, QStringLiteral("nr=0301234567"), false},
        TFormatCase {"IndexZeroRepeated", QStringLiteral("%0:s and %0:s"), QStringLiteral("x"),
                     QStringLiteral("x and x"), false},
        TFormatCase {"PlainThenIndexZero", QStringLiteral("%s/%0:s"), QStringLiteral("x"), QStringLiteral("x/x"),
                     false},
        TFormatCase {"IndexMinusWidthAndPrecision", QStringLiteral("[%0:-8.3s]"), kNumber, QStringLiteral("[030     ]"),
                     false},
        TFormatCase {"IndexWidthAndPrecision", QStringLiteral("[%0:6.2s]"), kNumber, QStringLiteral("[    03]"), false},
        TFormatCase {"WidthAroundAnArgumentWithPercents", QStringLiteral("[%6s]"), QStringLiteral("%d%1"),
                     QStringLiteral("[  %d%1]"), false},
        TFormatCase {"DoublePercentBesideAWidth", QStringLiteral("%%%3s%%"), QStringLiteral("x"),
                     QStringLiteral("%  x%"), false},
        TFormatCase {"IntegerConversionRaises", QStringLiteral("nr=%d"), kNumber,
                     QStringLiteral("Das Format '%d' ist ungültig oder passt nicht zum Argument"), true},
        TFormatCase {"IntegerWithWidthRaisesNamingTheWholeConversion", QStringLiteral("x%5dy"), kNumber,
                     QStringLiteral("'%5d'"), true},
        TFormatCase {"LeftAlignedPrecisionIntegerRaises", QStringLiteral("%-8.2d"), kNumber, QStringLiteral("'%-8.2d'"),
                     true},
        TFormatCase {"IndexOneRaises", QStringLiteral("%1:s"), kNumber, QStringLiteral("'%1:s'"), true},
        TFormatCase {"IndexOneAfterIndexZeroRaises", QStringLiteral("%0:s %1:s"), kNumber, QStringLiteral("'%1:s'"),
                     true},
        TFormatCase {"PlainAfterIndexZeroRaises", QStringLiteral("%0:s %s"), kNumber,
                     QStringLiteral("Kein Argument für das Format '%s'"), true},
        TFormatCase {"StarWidthRaises", QStringLiteral("%*s"), kNumber, QStringLiteral("'%*s'"), true},
        TFormatCase {"StarPrecisionRaises", QStringLiteral("%.*s"), kNumber, QStringLiteral("'%.*s'"), true},
        TFormatCase {"StarIndexRaises", QStringLiteral("%*:s"), kNumber, QStringLiteral("'%*:s'"), true},
        TFormatCase {"WidthAboveTheLimitRaises", QStringLiteral("%65536s"), kNumber, QStringLiteral("'%65536s'"), true},
        TFormatCase {"HugePrecisionRaises", QStringLiteral("%.99999999999999999999s"), kNumber,
                     QStringLiteral("'%.99999999999999999999s'"), true},
        TFormatCase {"WidthWithoutTypeAtTheEndRaises", QStringLiteral("x%5"), kNumber, QStringLiteral("'%5'"), true},
        TFormatCase {"HexRaises", QStringLiteral("%x"), kNumber, QStringLiteral("'%x'"), true},
        TFormatCase {"UpperCaseSRaises", QStringLiteral("%S"), kNumber, QStringLiteral("'%S'"), true},
        TFormatCase {"LonePercentAtTheEndRaises", QStringLiteral("50%"), kNumber, QStringLiteral("'%'"), true},
        TFormatCase {"SecondConversionRaises", QStringLiteral("%s und %s"), kNumber,
                     QStringLiteral("Kein Argument für das Format '%s'"), true},
        TFormatCase {"SecondConversionWithWidthRaises", QStringLiteral("%s und %5s"), kNumber,
                     QStringLiteral("Kein Argument für das Format '%5s'"), true},
        TFormatCase {"BadConversionAfterAGoodOneRaises", QStringLiteral("%s%u"), kNumber, QStringLiteral("'%u'"),
                     true}),
    [](const ::testing::TestParamInfo<TFormatCase> &aInfo) { return std::string(aInfo.param.fName); });

} // namespace
