/*
 * Tests the text and number conversions of the platform layer. One group covers the single-byte
 * Windows-1252 code page: the round trip of every byte, the mapping of its special characters and
 * which texts it can hold. The next decides whether a user's file is UTF-8, UTF-8 with a byte
 * order mark or Windows-1252, then decodes it, and which encoding to write back in. Integer
 * parsing is checked against a table of accepted and rejected texts. Whole files that are no valid
 * UTF-8 are decided line by line. Each table names its rows through its last argument, so failures
 * show the row's name.
 */
#include <gtest/gtest.h>

#include "TCodePage.h"
#include "TError.h"
#include "TIntConvert.h"
#include "TNamedRow.h"

TEST(CodePage, EveryByteSurvivesTheRoundTrip)
{
    // All 256 byte values in order, including the control bytes and the high half where
    // Windows-1252 differs from Latin-1.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = platform::AnsiToString(all);
    // One character per byte is required, so the round trip below compares like with like; ASSERT
    // stops before it if a byte was dropped or split.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(platform::StringToAnsi(text), all);
}

TEST(CodePage, MapsTheWindowsCharacters)
{
    // The high bytes map to the Windows-1252 characters, not to the Latin-1 control codes: \x80
    // becomes the euro sign and \x84 the low double quote.
    EXPECT_EQ(platform::AnsiToString("\x80\xe4\xf6\xfc\xdf\x84"), QStringLiteral("€äöüß„"));
    EXPECT_EQ(platform::StringToAnsi(QStringLiteral("Schließen €")),
              QByteArray("Schlie\xdf"
                         "en \x80"));
    // A character the code page cannot hold becomes one '?' each, so two such characters give two
    // bytes.
    EXPECT_EQ(platform::StringToAnsi(QStringLiteral("ΩЖ")), QByteArray("??"));
}

// One detection case: fBytes is the file content, fEncoding what detection must report, fText what
// decoding must yield.
struct TEncodingRow
{
    const char *fName;
    QByteArray fBytes;
    platform::TTextEncoding fEncoding;
    const char *fText; // UTF-8
};

class TextEncoding : public testing::TestWithParam<TEncodingRow>
{};

TEST_P(TextEncoding, IsUtf8WhenValidElseWindows1252)
{
    // Decoding follows detection. Valid UTF-8 is read as UTF-8 with the byte order mark left out.
    // Anything else is read byte by byte as Windows-1252, so "M\xc3" becomes "MÃ".
    EXPECT_EQ(platform::DetectTextEncoding(GetParam().fBytes), GetParam().fEncoding);
    EXPECT_EQ(platform::DecodeUserText(GetParam().fBytes), QString::fromUtf8(GetParam().fText));
}

// Empty input counts as UTF-8. The overlong, surrogate and beyond-the-last-code rows are byte runs
// that a loose decoder might accept; here they must fail as UTF-8. Each of their bytes then
// decodes on its own, and the expected texts spell those characters in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEncoding,
    testing::Values(TEncodingRow {"Empty", QByteArray(), platform::TTextEncoding::Utf8, ""},
                    TEncodingRow {"Ascii", "a=b\r\n", platform::TTextEncoding::Utf8, "a=b\r\n"},
                    TEncodingRow {"Utf8", "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80", platform::TTextEncoding::Utf8,
                                  "Müller € 😀"},
                    TEncodingRow {"ByteOrderMarkIsDropped", "\xef\xbb\xbfM\xc3\xbcller",
                                  platform::TTextEncoding::Utf8Bom, "Müller"},
                    TEncodingRow {"ByteOrderMarkAlone", "\xef\xbb\xbf", platform::TTextEncoding::Utf8Bom, ""},
                    TEncodingRow {"Windows1252", "M\xfcller \x80", platform::TTextEncoding::Ansi, "Müller €"},
                    TEncodingRow {"CutSequence", "M\xc3", platform::TTextEncoding::Ansi, "MÃ"},
                    TEncodingRow {"Overlong", "\xc0\xaf", platform::TTextEncoding::Ansi, "À¯"},
                    TEncodingRow {"OverlongThreeBytes", "\xe0\x80\xaf", platform::TTextEncoding::Ansi, "à€¯"},
                    TEncodingRow {"Surrogate", "\xed\xa0\x80", platform::TTextEncoding::Ansi, "í\xc2\xa0€"},
                    TEncodingRow {"AboveTheLastCode", "\xf4\x90\x80\x80", platform::TTextEncoding::Ansi, "ô\xc2\x90€€"},
                    TEncodingRow {"LoneContinuation",
                                  "a\x80"
                                  "b",
                                  platform::TTextEncoding::Ansi, "a€b"}),
    [](const testing::TestParamInfo<TEncodingRow> &aInfo) { return std::string(aInfo.param.fName); });

TEST(CodePage, KnowsWhatWindows1252CanHold)
{
    // The euro sign, the low and high quotes and Œ lie outside Latin-1 yet inside Windows-1252, so
    // they count as writable; Ł and the emoji do not.
    EXPECT_TRUE(platform::IsAnsiText(QStringLiteral("Jürgen Müller € „ß“ Œ")));
    EXPECT_FALSE(platform::IsAnsiText(QStringLiteral("Łukasz")));
    EXPECT_FALSE(platform::IsAnsiText(QStringLiteral("😀")));
    EXPECT_EQ(platform::EncodeUserText(QStringLiteral("ü€"), platform::TTextEncoding::Ansi), QByteArray("\xfc\x80"));
    // Writing for a file with a byte order mark yields only the UTF-8 bytes, with no mark added.
    EXPECT_EQ(platform::EncodeUserText(QStringLiteral("ü€"), platform::TTextEncoding::Utf8Bom),
              QByteArray("\xc3\xbc\xe2\x82\xac"));
}

TEST(CodePage, WritesUserFilesInTheirOwnEncodingUnlessThatLosesCharacters)
{
    using platform::TTextEncoding;
    const QStringList ansi {QStringLiteral("Müller €")};
    const QStringList beyond {QStringLiteral("Łukasz")};
    // An empty file has no encoding of its own, so UTF-8 is chosen.
    EXPECT_EQ(platform::EncodingForWriting(QByteArray(), beyond), TTextEncoding::Utf8);
    // A Windows-1252 file stays Windows-1252 while every line to write fits; a line that does not
    // fit moves it to UTF-8.
    EXPECT_EQ(platform::EncodingForWriting("a=J\xfcrgen", ansi), TTextEncoding::Ansi);
    EXPECT_EQ(platform::EncodingForWriting("a=J\xfcrgen", beyond), TTextEncoding::Utf8);
    // A file with a byte order mark keeps it, whatever the lines hold.
    EXPECT_EQ(platform::EncodingForWriting("\xef\xbb\xbf"
                                           "a=1",
                                           beyond),
              TTextEncoding::Utf8Bom);
    // A UTF-8 file without a mark stays UTF-8 even when the lines would fit Windows-1252.
    EXPECT_EQ(platform::EncodingForWriting("a=J\xc3\xbcrgen", ansi), TTextEncoding::Utf8);
}

// fValue is only compared when fValid is true.
struct TIntCase
{
    const char *fName;
    QByteArray fText;
    bool fValid;
    int fValue;
};

class IntConvert : public testing::TestWithParam<TIntCase>
{};

TEST_P(IntConvert, FollowsThePlatformRules)
{
    // The sentinel shows that TryStrToInt leaves its output untouched when it fails.
    int value = -12345;
    EXPECT_EQ(platform::TryStrToInt(GetParam().fText, value), GetParam().fValid);
    EXPECT_EQ(value, GetParam().fValid ? GetParam().fValue : -12345);
    if (!GetParam().fValid) {
        // StrToInt throws TConvertError for exactly the texts TryStrToInt rejects.
        EXPECT_THROW(platform::StrToInt(GetParam().fText), TConvertError);
    }
}

// Hex may start with $, 0x or 0X in either letter case: 0x3F4 is 3*256 + 15*16 + 4 = 1012. Leading
// blanks are skipped but trailing ones reject the text. The int range is enforced: 2147483648
// fails, and a long digit run must fail rather than wrap. MinInt is written as -2147483647 - 1
// because the literal 2147483648 is not an int.
INSTANTIATE_TEST_SUITE_P(Cases, IntConvert,
                         testing::Values(TIntCase {"Decimal", "125", true, 125}, TIntCase {"Negative", "-3", true, -3},
                                         TIntCase {"Plus", "+7", true, 7}, TIntCase {"DollarHex", "$3F4", true, 1012},
                                         TIntCase {"ZeroXHex", "0x3F4", true, 1012},
                                         TIntCase {"UpperZeroX", "0X3f4", true, 1012},
                                         TIntCase {"LeadingBlanks", "  42", true, 42},
                                         TIntCase {"TrailingBlank", "42 ", false, 0}, TIntCase {"Empty", "", false, 0},
                                         TIntCase {"Letters", "abc", false, 0}, TIntCase {"ZeroXAlone", "0x", false, 0},
                                         TIntCase {"DollarAlone", "$", false, 0}, TIntCase {"SignAlone", "-", false, 0},
                                         TIntCase {"MaxInt", "2147483647", true, 2147483647},
                                         TIntCase {"MinInt", "-2147483648", true, int(-2147483647 - 1)},
                                         TIntCase {"TooLarge", "2147483648", false, 0},
                                         TIntCase {"HugeDigitRun", "99999999999999999999999", false, 0},
                                         TIntCase {"DecimalPoint", "1.5", false, 0}),
                         [](const testing::TestParamInfo<TIntCase> &aInfo) { return std::string(aInfo.param.fName); });

// The first initializer goes to the TNamedRow base, whose fName the name generator reads; fBytes
// is the file and fText the expected UTF-8 result.
struct TByLineRow : TNamedRow<TByLineRow>
{
    QByteArray fBytes;
    const char *fText; // UTF-8
};

class TextByLine : public testing::TestWithParam<TByLineRow>
{};

// a Windows-1252 phone book with a line appended from a UTF-8 terminal reads right on both
TEST_P(TextByLine, DecidesEachLineWhenTheWholeIsNoUtf8)
{
    // Only when the whole file is no valid UTF-8 is each line detected on its own, so UTF-8 and
    // Windows-1252 lines can sit in one file.
    EXPECT_EQ(platform::DecodeUserTextByLine(GetParam().fBytes), QString::fromUtf8(GetParam().fText));
}

// A valid whole keeps its old whole-file result, with the mark dropped. With a mark in front of
// mixed lines, the mark still goes and each line is decided alone. A cut sequence makes only its
// own line Windows-1252; the next line stays UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextByLine,
    testing::Values(TByLineRow {"Utf8LineAppendedToWindows1252",
                                "[NUMMNERN]\r\n030111=Hans M\xfcller\r\n0301234567=J\xc3\xbcrgen M\xc3\xbcller\n",
                                "[NUMMNERN]\r\n030111=Hans Müller\r\n0301234567=Jürgen Müller\n"},
                    TByLineRow {"Windows1252LineAppendedToUtf8", "a=J\xc3\xbcrgen\nb=G\xfcnter", "a=Jürgen\nb=Günter"},
                    TByLineRow {"WholeUtf8AsBefore",
                                "\xef\xbb\xbf"
                                "a=J\xc3\xbcrgen\nb=\xe2\x82\xac",
                                "a=Jürgen\nb=€"},
                    TByLineRow {"WholeWindows1252AsBefore", "a=\x80\r\nb=\xe4", "a=€\r\nb=ä"},
                    TByLineRow {"ByteOrderMarkBeforeMixedLines",
                                "\xef\xbb\xbf"
                                "a=\xc3\xa4\nb=\xe4",
                                "a=ä\nb=ä"},
                    TByLineRow {"CutSequenceInOneLineOnly", "a=\xc3\nb=\xc3\xa4", "a=Ã\nb=ä"}),
    [](const testing::TestParamInfo<TByLineRow> &aInfo) { return std::string(aInfo.param.fName); });
