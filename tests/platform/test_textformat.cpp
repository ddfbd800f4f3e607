#include <ostream>

#include <gtest/gtest.h>

#include <QString>

#include "TError.h"
#include "TTextFormat.h"

namespace {

struct TFormatCase
{
    const char *fName;
    QString fTemplate;
    QString fArgument;
    QString fExpected; // the filled text, or the text the error message must contain
    bool fRaises;
};

// printed by GoogleTest when a row fails
void PrintTo(const TFormatCase &aCase, std::ostream *aStream)
{
    *aStream << aCase.fName << ": '" << aCase.fTemplate.toStdString() << "' with '" << aCase.fArgument.toStdString()
             << "'";
}

class TFormatOneTextTest : public ::testing::TestWithParam<TFormatCase>
{
};

TEST_P(TFormatOneTextTest, FillsOrRaises)
{
    const TFormatCase &row = GetParam();
    if (!row.fRaises) {
        EXPECT_EQ(FormatOneText(row.fTemplate, row.fArgument), row.fExpected);
        return;
    }
    try {
        const QString text = FormatOneText(row.fTemplate, row.fArgument);
        FAIL() << "no error, got '" << text.toStdString() << "'";
    } catch (const TFormatError &error) {
        EXPECT_TRUE(error.Message().contains(row.fExpected))
            << "message '" << error.Message().toStdString() << "' does not name '" << row.fExpected.toStdString() << "'";
    }
}

const QString kNumber = QStringLiteral("0301234567");

INSTANTIATE_TEST_SUITE_P(
    Templates, TFormatOneTextTest,
    ::testing::Values(
        TFormatCase{"UrlWithNumber", QStringLiteral("http://127.0.0.1/suche?nr=%s"), kNumber,
                    QStringLiteral("http://127.0.0.1/suche?nr=0301234567"), false},
        TFormatCase{"ConversionAtTheStart", QStringLiteral("%s.txt"), kNumber, QStringLiteral("0301234567.txt"), false},
        TFormatCase{"OnlyTheConversion", QStringLiteral("%s"), kNumber, kNumber, false},
        TFormatCase{"NoConversionComesBackUnchanged", QStringLiteral("/usr/bin/true"), kNumber,
                    QStringLiteral("/usr/bin/true"), false},
        TFormatCase{"EmptyTemplate", QString(), kNumber, QString(), false},
        TFormatCase{"EmptyArgument", QStringLiteral("nr=%s;"), QString(), QStringLiteral("nr=;"), false},
        TFormatCase{"DoublePercentGivesOne", QStringLiteral("100%% %s"), kNumber, QStringLiteral("100% 0301234567"), false},
        TFormatCase{"DoublePercentWithoutConversion", QStringLiteral("a%%b"), kNumber, QStringLiteral("a%b"), false},
        TFormatCase{"DoublePercentBeforeS", QStringLiteral("%%s"), kNumber, QStringLiteral("%s"), false},
        TFormatCase{"ArgumentIsNotInterpreted", QStringLiteral("[%s]"), QStringLiteral("%d %s %%"),
                    QStringLiteral("[%d %s %%]"), false},
        TFormatCase{"ArgumentWithPlusAndLetters", QStringLiteral("tel:%s"), QStringLiteral("+49 (30) 12-34 ext. 5"),
                    QStringLiteral("tel:+49 (30) 12-34 ext. 5"), false},
        TFormatCase{"NonAsciiKeptAsItIs", QStringLiteral("Grüße %s"), QStringLiteral("Müller"),
                    QStringLiteral("Grüße Müller"), false},
        TFormatCase{"IntegerConversionRaises", QStringLiteral("nr=%d"), kNumber,
                    QStringLiteral("Format '%d' invalid or incompatible with argument"), true},
        TFormatCase{"WidthRaisesNamingTheWholeConversion", QStringLiteral("x%5sy"), kNumber, QStringLiteral("'%5s'"), true},
        TFormatCase{"LeftAlignedPrecisionRaises", QStringLiteral("%-8.2s"), kNumber, QStringLiteral("'%-8.2s'"), true},
        TFormatCase{"HexRaises", QStringLiteral("%x"), kNumber, QStringLiteral("'%x'"), true},
        TFormatCase{"UpperCaseSRaises", QStringLiteral("%S"), kNumber, QStringLiteral("'%S'"), true},
        TFormatCase{"LonePercentAtTheEndRaises", QStringLiteral("50%"), kNumber, QStringLiteral("'%'"), true},
        TFormatCase{"SecondConversionRaises", QStringLiteral("%s und %s"), kNumber, QStringLiteral("'%s'"), true},
        TFormatCase{"BadConversionAfterAGoodOneRaises", QStringLiteral("%s%u"), kNumber, QStringLiteral("'%u'"), true}),
    [](const ::testing::TestParamInfo<TFormatCase> &aInfo) { return std::string(aInfo.param.fName); });

} // namespace
