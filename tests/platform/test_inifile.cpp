/*
 * Tests TIniFile, a reader for INI-style settings files, by writing bytes into a temporary folder
 * and reading them back through ReadString, ReadInteger, HasSection and Exists. The cases pin down
 * the lookup rules: section and key case, blanks, the first match winning, and no inline comments.
 * They also cover choosing between UTF-8 and Windows-1252, the integer forms, and the cut at 2047
 * characters. Missing, misplaced or binary input only ever yields the defaults.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TIniFile.h"
#include "TTestFiles.h"

namespace {

// It always uses the same file name, so a second call in one folder replaces the first file.
// EXPECT is used rather than ASSERT because the helper returns a value.
QString WriteFile(const QTemporaryDir &aDir, const QByteArray &aContent)
{
    const QString path = aDir.filePath(QStringLiteral("fritz_config.cfg"));
    EXPECT_TRUE(WriteFileBytes(path, aContent));
    return path;
}

// The sample mixes CRLF and LF line ends, places IP both in another section and twice in MAIN,
// adds a second section spelled MAIN, and holds one byte outside ASCII for the code-page case.
const QByteArray kSettings = "; settings\r\n"
                             "[other]\r\n"
                             "IP=wrong\r\n"
                             "[ main ]\r\n"
                             "  IP  =  192.168.178.1  \r\n"
                             "Port=0x3F4\n"
                             "bleib_online=$1E\n"
                             "WARTE=abc\n"
                             "IP_EXTERN=\n"
                             "anrufen=http://example.invalid/?q=%s;x # not a comment\n"
                             "IP=second\n"
                             "negative=-3\n"
                             "short=0x\n"
                             "umlaut=M\xfcller\n"
                             "[MAIN]\n"
                             "late=from the second section\n";

} // namespace

struct TIniCase
{
    const char *fName;
    const char *fSection;
    const char *fKey;
    // Holds "<default>" where the lookup should fall back to the default.
    const char *fExpected;
};

class IniString : public testing::TestWithParam<TIniCase>
{};

TEST_P(IniString, ReadsLikeTheProfileFunctions)
{
    QTemporaryDir dir;
    const TIniFile ini(WriteFile(dir, kSettings));
    // The default "<default>" tells a missing key apart from an empty value.
    EXPECT_EQ(ini.ReadString(QString::fromUtf8(GetParam().fSection), QString::fromUtf8(GetParam().fKey),
                             QStringLiteral("<default>")),
              QString::fromUtf8(GetParam().fExpected));
}

INSTANTIATE_TEST_SUITE_P(Cases, IniString,
                         testing::Values(TIniCase {"BlanksTrimmedSectionCaseIgnored", "MAIN", "ip", "192.168.178.1"},
                                         TIniCase {"FirstKeyWins", "main", "IP", "192.168.178.1"},
                                         TIniCase {"OtherSectionKeptApart", "other", "IP", "wrong"},
                                         TIniCase {"EmptyValueIsNotTheDefault", "MAIN", "IP_EXTERN", ""},
                                         TIniCase {"NoInlineComments", "MAIN", "anrufen",
                                                   "http://example.invalid/?q=%s;x # not a comment"},
                                         TIniCase {"MissingKey", "MAIN", "vorwahl", "<default>"},
                                         TIniCase {"MissingSection", "NUMMNERN", "IP", "<default>"},
                                         TIniCase {"OnlyTheFirstSectionOfAName", "MAIN", "late", "<default>"},
                                         TIniCase {"WindowsCodePage", "MAIN", "umlaut", "Müller"}),
                         [](const testing::TestParamInfo<TIniCase> &aInfo) { return std::string(aInfo.param.fName); });

struct TEncodingCase
{
    const char *fName;
    // Raw file bytes, written unchanged.
    QByteArray fFile;
    const char *fIp;    // value of IP in MAIN, UTF-8
    const char *fName2; // value of name in MAIN, UTF-8
};

class IniEncoding : public testing::TestWithParam<TEncodingCase>
{};

TEST_P(IniEncoding, ReadsUtf8WhenValidAndWindows1252Otherwise)
{
    QTemporaryDir dir;
    const TIniFile ini(WriteFile(dir, GetParam().fFile));
    // With an empty default, a row whose fIp is "" means the file has no IP key.
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("IP"), QString()),
              QString::fromUtf8(GetParam().fIp));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("name"), QString()),
              QString::fromUtf8(GetParam().fName2));
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniEncoding,
    testing::Values(
        TEncodingCase {"Utf8", "[MAIN]\nIP=fritz.box\nname=J\xc3\xbcrgen M\xc3\xbcller \xe2\x82\xac \xc5\x81\n",
                       "fritz.box", "Jürgen Müller € Ł"},
        // the mark does not belong to the first section's name
        TEncodingCase {"Utf8WithByteOrderMark", "\xef\xbb\xbf[MAIN]\r\nIP=fritz.box\r\nname=J\xc3\xbcrgen\r\n",
                       "fritz.box", "Jürgen"},
        TEncodingCase {"Windows1252WithUmlauts", "[MAIN]\r\nIP=fritz.box\r\nname=J\xfcrgen M\xfcller \x80\r\n",
                       "fritz.box", "Jürgen Müller €"},
        // a file that is no UTF-8 as a whole is read line by line: a UTF-8 line added from a
        // Linux terminal to a Windows-1252 file reads as UTF-8
        TEncodingCase {"MixedLinesEachInItsEncoding", "[MAIN]\nIP=\xc3\xbc\nname=\xfc\n", "ü", "ü"},
        TEncodingCase {"PureAscii", "[MAIN]\nIP=192.168.178.1\nname=Juergen\n", "192.168.178.1", "Juergen"},
        TEncodingCase {"Utf8CharacterOutsideTheBasicPlane", "[MAIN]\nname=\xf0\x9f\x98\x80\n", "", "😀"},
        TEncodingCase {"OverlongFormIsNoUtf8", "[MAIN]\nname=\xc0\xaf\n", "", "À¯"}),
    [](const testing::TestParamInfo<TEncodingCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST(IniInteger, AppliesTheIntegerRules)
{
    QTemporaryDir dir;
    const TIniFile ini(WriteFile(dir, kSettings));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("port"), 1012), 1012);    // 0x3F4
    // A leading $ also marks hexadecimal, so 1E gives 30.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("bleib_online"), 0), 30); // $1E
    // A present value that is not a number gives 0, not the default.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("WARTE"), 0), 0);         // not a number
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("negative"), 5), -3);
    // "0x" with no digits falls back to the default, unlike "abc", which gives 0.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("short"), 7), 7);     // "0x" alone
    // An empty value falls back to the default as well.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("IP_EXTERN"), 9), 9); // empty
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("missing"), 11), 11);
}

TEST(IniFile, UnreadableInputGivesDefaults)
{
    QTemporaryDir dir;
    // a missing file, a folder of that name and binary junk all read as "no settings"
    const TIniFile missing(dir.filePath(QStringLiteral("nothing.cfg")));
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.ReadString(QStringLiteral("MAIN"), QStringLiteral("IP"), QStringLiteral("fritz.box")),
              QStringLiteral("fritz.box"));

    // A folder carrying a settings-file name must read like a missing file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.cfg"));
    const TIniFile folder(dir.filePath(QStringLiteral("folder.cfg")));
    EXPECT_EQ(folder.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("port"), 1012), 1012);

    QByteArray junk;
    // 5000 bytes from (i * 7919) % 256 run through all byte values, with no line that forms a
    // section.
    for (int i = 0; i < 5000; ++i)
        junk.append(char((i * 7919) % 256));
    const TIniFile binary(WriteFile(dir, junk));
    EXPECT_EQ(binary.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("port"), 1012), 1012);
}

TEST(IniFile, ValuesAreCutAt2047Characters)
{
    QTemporaryDir dir;
    // 5000 characters are cut to 2047.
    const TIniFile ini(WriteFile(dir, "[MAIN]\nlong=" + QByteArray(5000, 'x') + "\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("long"), QString()).size(), 2047);

    // a UTF-8 character outside the basic plane is kept whole or left out, never halved
    const TIniFile utf8(WriteFile(dir, "[MAIN]\nlong=" + QByteArray(2046, 'x') + "\xf0\x9f\x98\x80\n"));
    EXPECT_EQ(utf8.ReadString(QStringLiteral("MAIN"), QStringLiteral("long"), QString()), QString(2046, u'x'));
}

TEST(IniFile, HasSectionWithoutRegardToCaseOrBlanks)
{
    QTemporaryDir dir;
    const TIniFile settings(WriteFile(dir, kSettings));
    EXPECT_TRUE(settings.HasSection(QStringLiteral("MAIN")));
    EXPECT_TRUE(settings.HasSection(QStringLiteral("Other")));
    // "settings" appears only in a comment line, so it is no section.
    EXPECT_FALSE(settings.HasSection(QStringLiteral("settings")));
    // keys before any section, or bytes of another kind, make no section
    EXPECT_FALSE(TIniFile(WriteFile(dir,
                                    "IP=1.2.3.4\r\n\x7F"
                                    "ELF\x02"))
                     .HasSection(QStringLiteral("MAIN")));
}
