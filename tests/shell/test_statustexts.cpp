/*
 * Pins down the text helpers of the shell's status page handling through table-driven gtest cases.
 * They cover cutting delimited fields, reading running time and restarts from a page, finding an
 * external address, reading a tag's value, formatting byte counts for a locale and quoting the
 * PowerShell traffic helper. Each case struct's first field names its gtest instance through the
 * suite's lambda, so it must be a valid, unique test name. A last test feeds random pages to every
 * parser.
 */
#include <gtest/gtest.h>

#include "TError.h"
#include "TStatusTexts.h"

struct TFieldCase
{
    const char *fName;
    const char *fText;
    const char *fDelimiter;
    // Zero-based: 0 is the text before the first delimiter.
    int fIndex;
    const char *fExpected;
};

class FeldLesen : public testing::TestWithParam<TFieldCase>
{};

TEST_P(FeldLesen, CutsTheNthField)
{
    EXPECT_EQ(shell::feld_lesen(QString::fromUtf8(GetParam().fText), QString::fromUtf8(GetParam().fDelimiter),
                                GetParam().fIndex),
              QString::fromUtf8(GetParam().fExpected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeldLesen,
    testing::Values(TFieldCase {"FirstField", "a-b-c", "-", 0, "a"}, TFieldCase {"MiddleField", "a-b-c", "-", 1, "b"},
                    TFieldCase {"LastFieldRunsToTheEnd", "a-b-c", "-", 2, "c"},
                    TFieldCase {"BeyondTheLast", "a-b-c", "-", 3, ""},
                    TFieldCase {"EmptyBetweenTwo", "a--c", "-", 1, ""}, TFieldCase {"EmptyText", "", "-", 0, ""},
                    TFieldCase {"LongDelimiter", "a<>b<>c", "<>", 2, "c"},
                    TFieldCase {"NoOverlap", "a---b", "--", 1, "-b"}),
    [](const testing::TestParamInfo<TFieldCase> &aInfo) { return std::string(aInfo.param.fName); });

struct TStatusCase
{
    const char *fName;
    const char *fPage;
    // False when the page lacks the fields; then both outputs must keep their old text.
    bool fShown;
    const char *fLaufzeit;
    const char *fBoxstarts;
};

class StatusPage : public testing::TestWithParam<TStatusCase>
{};

TEST_P(StatusPage, GivesRunningTimeAndRestarts)
{
    // The "before" values show whether a call that returns false left its outputs untouched.
    QString laufzeit = QStringLiteral("before");
    QString boxstarts = QStringLiteral("before");
    EXPECT_EQ(shell::StatusPageTexts(QString::fromUtf8(GetParam().fPage), laufzeit, boxstarts), GetParam().fShown);
    EXPECT_EQ(laufzeit, QString::fromUtf8(GetParam().fLaufzeit));
    EXPECT_EQ(boxstarts, QString::fromUtf8(GetParam().fBoxstarts));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusPage,
    testing::Values(TStatusCase {"Typical", "FRITZ!Box 7590-B-040302-010012-450715-630306-787902-1540750-101716-avm-de",
                                 true, "Laufzeit der Box\r\n01 J. 02 Mon. 03 Tage 04 Std ", "Boxneustarts: 12"},
                    TStatusCase {"OneDay", "x-y-100100-000000", true,
                                 "Laufzeit der Box\r\n00 J. 00 Mon. 01 Tag 10 Std ", "Boxneustarts: 0"},
                    TStatusCase {"NoDays", "x-y-230000-020100", true,
                                 "Laufzeit der Box\r\n02 J. 00 Mon. 00 Tag 23 Std ", "Boxneustarts: 100"},
                    TStatusCase {"LaterCharactersIgnored", "x-y-04030299-01001299", true,
                                 "Laufzeit der Box\r\n01 J. 02 Mon. 03 Tage 04 Std ", "Boxneustarts: 12"},
                    TStatusCase {"EmptyPage", "", false, "before", "before"},
                    TStatusCase {"TooFewFields", "x-y-040302", false, "before", "before"},
                    TStatusCase {"ShortField", "x-y-0403-010012", false, "before", "before"},
                    TStatusCase {"ErrorPage", "<html><body>404 Not Found</body></html>", false, "before", "before"}),
    [](const testing::TestParamInfo<TStatusCase> &aInfo) { return std::string(aInfo.param.fName); });

// Digits missing in the hour, year or restart places raise TConvertError rather than returning
// false.
TEST(StatusPageFailure, NumberPlacesWithoutNumbersRaise)
{
    QString laufzeit;
    QString boxstarts;
    for (const char *page : {"x-y-04ab02-010012", "x-y-040302-zz0012", "x-y-040302-01zz12",
                             "x-y-040302-01\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"})
        EXPECT_THROW(shell::StatusPageTexts(QString::fromUtf8(page), laufzeit, boxstarts), TConvertError) << page;
    // A throwing call leaves laufzeit as it was: still empty after all four pages.
    EXPECT_TRUE(laufzeit.isEmpty());
}

struct TAddressCase
{
    const char *fName;
    const char *fPage;
    const char *fExpected;
};

class ExternalAddress : public testing::TestWithParam<TAddressCase>
{};

TEST_P(ExternalAddress, IsTheFirstDottedAddress)
{
    EXPECT_EQ(shell::ExternalAddressIn(QString::fromUtf8(GetParam().fPage)), QString::fromUtf8(GetParam().fExpected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalAddress,
    testing::Values(TAddressCase {"CaptionThenAddress", "<body>Current IP Address: 203.0.113.7</body>", "203.0.113.7"},
                    TAddressCase {"FirstOfSeveral", "a 198.51.100.1 b 203.0.113.7", "198.51.100.1"},
                    TAddressCase {"LongDigitRunBefore", "1234.5.6.7", "234.5.6.7"},
                    TAddressCase {"LongLastGroupIsCut", "1.2.3.4567", "Invalid address: 1.2.3.456"},
                    TAddressCase {"GroupAbove255", "300.1.1.1", "Invalid address: 300.1.1.1"},
                    TAddressCase {"AllZero", "0.0.0.0", "Invalid address: 0.0.0.0"},
                    TAddressCase {"LeadingZerosPrintedBack", "010.001.002.003", "10.1.2.3"},
                    TAddressCase {"Broadcast", "255.255.255.255", "255.255.255.255"},
                    TAddressCase {"NoAddress", "no address here 1.2.3", "IP address not found"},
                    TAddressCase {"EmptyPage", "", "IP address not found"},
                    TAddressCase {"OtherDigitsDoNotCount", "\xd9\xa1.\xd9\xa2.\xd9\xa3.\xd9\xa4 and 192.0.2.5",
                                  "192.0.2.5"},
                    TAddressCase {"HugeDigitRun", "99999999999999999999999999.1.1.1", "Invalid address: 999.1.1.1"}),
    [](const testing::TestParamInfo<TAddressCase> &aInfo) { return std::string(aInfo.param.fName); });

struct TTagCase
{
    const char *fName;
    const char *fText;
    const char *fTag;
    const char *fExpected;
};

class TagAuslesen : public testing::TestWithParam<TTagCase>
{};

TEST_P(TagAuslesen, ReadsTheValueAfterTheTag)
{
    EXPECT_EQ(shell::tag_auslesen(QString::fromUtf8(GetParam().fText), QString::fromUtf8(GetParam().fTag)),
              QString::fromUtf8(GetParam().fExpected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TagAuslesen,
    testing::Values(
        TTagCase {"Value", "<a><NewDNSServer1>192.0.2.1</NewDNSServer1></a>", "<NewDNSServer1>", "192.0.2.1"},
        TTagCase {"FirstOccurrence", "<T>1</T><T>2</T>", "<T>", "1"}, TTagCase {"Missing", "<a/>", "<T>", ""},
        TTagCase {"OtherCase", "<t>1</t>", "<T>", ""}, TTagCase {"SelfClosing", "<T/>", "<T>", ""},
        TTagCase {"EmptyElement", "<T></T>", "<T>", ""},
        TTagCase {"ValueOf48Characters", "<T>123456789012345678901234567890123456789012345678</T>", "<T>",
                  "123456789012345678901234567890123456789012345678"},
        TTagCase {"ValueOf49Characters", "<T>1234567890123456789012345678901234567890123456789</T>", "<T>", ""},
        TTagCase {"EndNotWhollyInside", "<T>12345678901234567890123456789012345678901234567890</T>", "<T>", ""},
        TTagCase {"EndAtTheTextEnd", "<T>12</", "<T>", "12"}),
    [](const testing::TestParamInfo<TTagCase> &aInfo) { return std::string(aInfo.param.fName); });

struct TBytesCase
{
    const char *fName;
    quint64 fValue;
    const char *fEnglish;
    const char *fGerman;
};

class BytesFormatieren : public testing::TestWithParam<TBytesCase>
{};

// Unit 0 picks the unit by size. Only the separators differ between the C locale and German.
TEST_P(BytesFormatieren, UsesTheLocalesSeparators)
{
    EXPECT_EQ(shell::bytes_formatieren(0, GetParam().fValue, QLocale::c()), QString::fromUtf8(GetParam().fEnglish));
    EXPECT_EQ(shell::bytes_formatieren(0, GetParam().fValue, QLocale(QLocale::German, QLocale::Germany)),
              QString::fromUtf8(GetParam().fGerman));
}

INSTANTIATE_TEST_SUITE_P(Cases, BytesFormatieren,
                         testing::Values(TBytesCase {"Zero", 0, "0 bytes", "0 bytes"},
                                         TBytesCase {"Below1024", 1023, "1023 bytes", "1023 bytes"},
                                         TBytesCase {"OneKilobyte", 1024, "1.0 KB", "1,0 KB"},
                                         TBytesCase {"HalfMore", 1536, "1.5 KB", "1,5 KB"},
                                         TBytesCase {"RoundsUpWithGroups", 1048575, "1,024.0 KB", "1.024,0 KB"},
                                         TBytesCase {"OneMegabyte", 1048576, "1.0 MB", "1,0 MB"},
                                         TBytesCase {"FiveGigabytes", 5ULL * 1024 * 1024 * 1024, "5.0 GB", "5,0 GB"},
                                         TBytesCase {"Terabytes", 3ULL << 40, "3.0 TB", "3,0 TB"},
                                         TBytesCase {"Largest", ~0ULL, "16,777,216.0 TB", "16.777.216,0 TB"}),
                         [](const testing::TestParamInfo<TBytesCase> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

TEST(BytesFormatierenUnits, ForcedUnits)
{
    // A forced unit 1 prints plain bytes, even for millions.
    EXPECT_EQ(shell::bytes_formatieren(1, 5000000, QLocale::c()), QStringLiteral("5000000 bytes"));
    // Unit 3 forces MB: 1024 bytes is 0.00098 MB, printed as 0.0.
    EXPECT_EQ(shell::bytes_formatieren(3, 1024, QLocale::c()), QStringLiteral("0.0 MB"));
    // Unit 2 forces KB: 5000000 / 1024 = 4882.8125, printed as 4,882.8 with grouping.
    EXPECT_EQ(shell::bytes_formatieren(2, 5000000, QLocale::c()), QStringLiteral("4,882.8 KB"));
}

TEST(TrafficHelper, CommandTextAndQuoting)
{
    // The command wraps the script in double quotes after a quoted -Command, and the script path
    // sits in single quotes.
    EXPECT_EQ(shell::TrafficHelperCommand(QStringLiteral("/opt/tonwacht/Fritzbox.ps1")),
              QStringLiteral("\"-Command\" \"if((Get-ExecutionPolicy ) -ne 'AllSigned'){ Set-ExecutionPolicy -Scope "
                             "Process Bypass }; & '/opt/tonwacht/Fritzbox.ps1' >fritz_test.txt\""));
    // a quote in a folder's name stays inside the string: PowerShell reads '' as one quote
    EXPECT_EQ(shell::TrafficHelperScript(QStringLiteral("/home/o'neil/x'; rm -rf ~; '/Fritzbox.ps1")),
              QStringLiteral("if((Get-ExecutionPolicy ) -ne 'AllSigned'){ Set-ExecutionPolicy -Scope Process Bypass }; "
                             "& '/home/o''neil/x''; rm -rf ~; ''/Fritzbox.ps1' >fritz_test.txt"));
}

TEST(StatusTextsOnAnyBytes, NeverCrash)
{
    // pages of arbitrary bytes end in a text or a conversion error, never worse
    quint32 seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        QString page;
        // The length comes from the seed left by the previous page, so each round's length varies
        // between 0 and 199.
        const int length = int(seed % 200);
        for (int i = 0; i < length; ++i) {
            // A linear congruential step. Unsigned arithmetic wraps modulo 2^32, which is intended
            // here.
            seed = seed * 1103515245u + 12345u;
            // About one character in three is a dash, so the field parsers get many fields. The
            // others are code units 0 to 255.
            page += QChar(char16_t((seed >> 16) % 3 == 0 ? u'-' : (seed >> 8) & 0xFF));
        }
        QString laufzeit;
        QString boxstarts;
        try {
            shell::StatusPageTexts(page, laufzeit, boxstarts);
        } catch (const TConvertError &) {
        }
        shell::ExternalAddressIn(page);
        shell::tag_auslesen(page, QStringLiteral("-"));
        // Field indexes 0 to 8 reach past the end of most pages.
        shell::feld_lesen(page, QStringLiteral("-"), int(seed % 9));
    }
}
