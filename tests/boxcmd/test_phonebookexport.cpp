// Merging the router's phone book into the local phone book file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TCodePage.h"
#include "TError.h"
#include "TIniFile.h"
#include "TPhoneBookExport.h"
#include "TPrintTo.h"
#include "TTestFiles.h"

namespace {

// Builds one book entry with the given name and one number per string, each with type "home" and
// "1" as the third field. The number text is kept as written, with blanks and "+", so
// ExportPhoneBook has to normalise it itself.
TPhones Entry(const QString &aName, std::initializer_list<const char *> aNumbers)
{
    TPhones phone;
    phone.Name = aName;
    for (const char *number : aNumbers)
        phone.Number.append(TNumber {QString::fromUtf8(number), QStringLiteral("home"), QStringLiteral("1")});
    return phone;
}

// One case for CallMonitorNumber: a name for the test, the number as the book writes it, the
// country code passed as the second argument, and the exact result expected.
struct TNumberRow
{
    const char *Name;
    const char *Number;
    const char *Country;
    const char *Expected;
};

class CallMonitorNumberTest : public ::testing::TestWithParam<TNumberRow>
{};

// The rows show the rules. Blanks and punctuation drop out ("(030) 123-45/67" becomes
// "0301234567"). "+" or "00" followed by the given country becomes a single 0 ("+49 170 1234567"
// with "49" becomes "01701234567"). Any other country keeps or gets "00" ("+41 44 1234567" becomes
// "0041441234567"). Internal numbers such as "**610" stay as they are.
TEST_P(CallMonitorNumberTest, WritesTheNumberAsTheCallMonitorReportsIt)
{
    EXPECT_EQ(boxcmd::CallMonitorNumber(QString::fromUtf8(GetParam().Number), QString::fromUtf8(GetParam().Country)),
              QString::fromUtf8(GetParam().Expected));
}

const TNumberRow kNumberRows[] = {
    {"Blanks", "030 1234567", "49", "0301234567"},
    {"Punctuation", "(030) 123-45/67", "49", "0301234567"},
    {"PlusCountry", "+49 170 1234567", "49", "01701234567"},
    {"ZeroZeroCountry", "0049 40 123456", "49", "040123456"},
    {"OtherCountryPlusBecomesZeroZero", "+41 44 1234567", "49", "0041441234567"},
    {"OtherCountryKeepsZeroZero", "0041 44 1234567", "49", "0041441234567"},
    {"CountryOption", "+41 44 1234567", "41", "0441234567"},
    {"Internal", "**610", "49", "**610"},
};

// Each case is named after the row's Name, which gtest turns into the test's suffix, so row names
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Export, CallMonitorNumberTest, ::testing::ValuesIn(kNumberRows),
                         [](const ::testing::TestParamInfo<TNumberRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// One merge case. A null Existing means no file is there before the call, and a null Expected
// means no file may be there after it. Added is the count ExportPhoneBook must return, which
// counts only the lines it wrote.
struct TMergeRow
{
    const char *Name;
    QByteArray Existing;
    QList<TPhones> Entries;
    QByteArray Expected;
    int Added;
};

class MergeTest : public ::testing::TestWithParam<TMergeRow>
{};

TEST_P(MergeTest, KeepsEveryLineAndAddsTheNewNumbers)
{
    const TMergeRow &row = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fritz_telefon.cfg"));
    // isNull, not isEmpty, tells "no file" apart from a file that exists but is empty:
    // QByteArray() is null, a "" literal is not.
    if (!row.Existing.isNull()) {
        ASSERT_TRUE(WriteFileBytes(path, row.Existing));
    }
    // With "49" as the country, the German numbers in kBook are written in their national form,
    // e.g. "+49 170 1234567" as "01701234567".
    EXPECT_EQ(boxcmd::ExportPhoneBook(path, row.Entries, QStringLiteral("49")), row.Added);
    // The file must exist exactly when the row expects bytes. "NumberThatCannotBeAKeyIsLeftOut"
    // expects none, because every one of its numbers is rejected.
    ASSERT_EQ(QFile::exists(path), !row.Expected.isNull());
    EXPECT_EQ(ReadFileBytes(path), row.Expected);
}

// Two entries with three numbers in all. Müller's two numbers cover the blank form and the "+49"
// form, and the umlauts show which encoding the written file uses.
const QList<TPhones> kBook = {Entry(QStringLiteral("Müller, Jürgen"), {"030 1234567", "+49 170 1234567"}),
                              Entry(QStringLiteral("Count Basie"), {"0891234567"})};

// "M\xc3\xbcller, J\xc3\xbcrgen" and "B\xc3\xa4" are UTF-8, "M\xfcller, J\xfcrgen" and "B\xe4" Windows-1252
const TMergeRow kMergeRows[] = {
    {"NewFileIsUtf8", QByteArray(), kBook,
     "[NUMMNERN]\r\n0301234567=M\xc3\xbcller, J\xc3\xbcrgen\r\n01701234567=M\xc3\xbcller, J\xc3\xbcrgen\r\n"
     "0891234567=Count Basie\r\n",
     3},
    // plain ASCII is valid UTF-8, and the settings reader reads it so
    {"KnownNumberStaysAsItIs", "[nummnern]\r\n 0301234567 = Tante Erna\r\n", kBook,
     "[nummnern]\r\n 0301234567 = Tante Erna\r\n01701234567=M\xc3\xbcller, J\xc3\xbcrgen\r\n0891234567=Count Basie\r\n",
     2},
    {"InsertedBeforeTheNextSection",
     "[NUMMNERN]\r\n0891234567=Basie\r\n\r\n[OTHER]\r\nx=1\r\n",
     {Entry(QStringLiteral("Neu"), {"040 1"})},
     "[NUMMNERN]\r\n0891234567=Basie\r\n0401=Neu\r\n\r\n[OTHER]\r\nx=1\r\n",
     1},
    {"SectionAddedAtTheEnd",
     "[OTHER]\r\nx=1",
     {Entry(QStringLiteral("Neu"), {"040 1"})},
     "[OTHER]\r\nx=1\r\n[NUMMNERN]\r\n0401=Neu\r\n",
     1},
    {"LastLineWithoutLineEnd",
     "[NUMMNERN]\n0891234567=Basie",
     {Entry(QStringLiteral("Neu"), {"040 1"})},
     "[NUMMNERN]\n0891234567=Basie\n0401=Neu\n",
     1},
    {"NothingNewLeavesTheFileAlone",
     "[NUMMNERN]\r\n0891234567=Basie",
     {Entry(QStringLiteral("Basie"), {"089 123 4567"})},
     "[NUMMNERN]\r\n0891234567=Basie",
     0},
    {"NumberTwiceInTheBookOnce",
     QByteArray(),
     {Entry(QStringLiteral("A"), {"0401", "040 1"}), Entry(QStringLiteral("B"), {"0401"})},
     "[NUMMNERN]\r\n0401=A\r\n",
     1},
    {"LineBreakInNameBecomesBlank",
     QByteArray(),
     {Entry(QStringLiteral("A\r\n[MAIN]\r\nIP=evil"), {"0401"})},
     "[NUMMNERN]\r\n0401=A  [MAIN]  IP=evil\r\n",
     1},
    {"NumberThatCannotBeAKeyIsLeftOut",
     QByteArray(),
     {Entry(QStringLiteral("A"), {"04=01", "[x]", ""})},
     QByteArray(),
     0},
    {"NameOutsideCodePageInANewFile",
     QByteArray(),
     {Entry(QStringLiteral("Zoë 😀"), {"0401"})},
     "[NUMMNERN]\r\n0401=Zo\xc3\xab \xf0\x9f\x98\x80\r\n",
     1},
    {"Windows1252FileStaysWindows1252",
     "[NUMMNERN]\r\n0891234567=B\xe4"
     "cker\r\n",
     {kBook.first()},
     "[NUMMNERN]\r\n0891234567=B\xe4"
     "cker\r\n0301234567=M\xfcller, J\xfcrgen\r\n01701234567=M\xfcller, J\xfcrgen\r\n",
     2},
    {"Windows1252FileKeepsItsLf",
     "[NUMMNERN]\n0891234567=B\xe4"
     "cker\n",
     {Entry(QStringLiteral("Müller"), {"0401"})},
     "[NUMMNERN]\n0891234567=B\xe4"
     "cker\n0401=M\xfcller\n",
     1},
    {"Utf8FileStaysUtf8",
     "[NUMMNERN]\n0891234567=B\xc3\xa4"
     "cker\n",
     {Entry(QStringLiteral("Müller"), {"0401"})},
     "[NUMMNERN]\n0891234567=B\xc3\xa4"
     "cker\n0401=M\xc3\xbcller\n",
     1},
    {"Utf8FileKeepsItsByteOrderMark",
     "\xef\xbb\xbf[NUMMNERN]\r\n0891234567=B\xc3\xa4"
     "cker\r\n",
     {Entry(QStringLiteral("Müller"), {"0401"})},
     "\xef\xbb\xbf[NUMMNERN]\r\n0891234567=B\xc3\xa4"
     "cker\r\n0401=M\xc3\xbcller\r\n",
     1},
    // nothing becomes "?": the whole file is rewritten as UTF-8, its line ends kept
    {"Windows1252FileBecomesUtf8ForANameOutsideIt",
     "; B\xe4"
     "cker\n[NUMMNERN]\n0891234567=B\xe4"
     "cker\n",
     {Entry(QStringLiteral("Zoë 😀"), {"0401"})},
     "; B\xc3\xa4"
     "cker\n[NUMMNERN]\n0891234567=B\xc3\xa4"
     "cker\n0401=Zo\xc3\xab \xf0\x9f\x98\x80\n",
     1},
};

// Names each merge case after its row, as for the number cases above.
INSTANTIATE_TEST_SUITE_P(Export, MergeTest, ::testing::ValuesIn(kMergeRows),
                         [](const ::testing::TestParamInfo<TMergeRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// A fresh file is written as UTF-8, and the program's own settings reader must return the umlauts
// unchanged, so the writer and reader agree on the encoding.
TEST(Export, TheProgramReadsTheNamesItWasGiven)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fritz_telefon.cfg"));
    boxcmd::ExportPhoneBook(path, kBook, QStringLiteral("49"));
    const TIniFile phoneBook(path);
    EXPECT_EQ(phoneBook.ReadString(QStringLiteral("NUMMNERN"), QStringLiteral("01701234567"), QString()),
              QStringLiteral("Müller, Jürgen"));
}

// The existing file is Windows-1252, including byte 0x80, which the test expects to read back as
// "€". "Łukasz" has no Windows-1252 form, so the whole file is rewritten as UTF-8, and the old
// name must still read back as before.
TEST(Export, AWindows1252FileTurnedUtf8ReadsAsBefore)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fritz_telefon.cfg"));
    ASSERT_TRUE(WriteFileBytes(path,
                               "[NUMMNERN]\r\n0891234567=B\xe4"
                               "cker \x80\r\n"));
    // Only the new number counts; the kept line for 0891234567 is not an addition.
    ASSERT_EQ(boxcmd::ExportPhoneBook(path, {Entry(QStringLiteral("Łukasz"), {"0401"})}, QStringLiteral("49")), 1);
    const TIniFile phoneBook(path);
    EXPECT_EQ(phoneBook.ReadString(QStringLiteral("NUMMNERN"), QStringLiteral("0891234567"), QString()),
              QStringLiteral("Bäcker €"));
    EXPECT_EQ(phoneBook.ReadString(QStringLiteral("NUMMNERN"), QStringLiteral("0401"), QString()),
              QStringLiteral("Łukasz"));
}

// A folder at the file's path makes both reading and replacing fail.
TEST(Export, AnUnreadableFileRaisesAndStaysAsItWas)
{
    QTemporaryDir folder;
    // a folder where the file should be can be neither read nor replaced
    const QString path = folder.filePath(QStringLiteral("fritz_telefon.cfg"));
    // The path is absolute, so QDir() with no folder of its own creates exactly this folder.
    ASSERT_TRUE(QDir().mkdir(path));
    // The failure surfaces as a TError exception, not as a count.
    EXPECT_THROW(boxcmd::ExportPhoneBook(path, kBook, QStringLiteral("49")), TError);
    // The folder is neither removed nor replaced by a file when the export fails.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
