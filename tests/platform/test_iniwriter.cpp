/*
 * Tests WriteIniValues, which sets keys in one section of an INI file. Each case compares the
 * exact bytes before and after, then reads every value back with TIniFile so that writer and
 * reader agree. The main table shows that comments, other sections, key spelling, blanks, line
 * ends, encoding and a missing final line end all survive a write. Other tests cover refused
 * input, which throws TIOError and leaves the file alone, and writes with no effect, which keep
 * the inode. They also cover replacing the file while keeping its mode bits, writing through
 * links, and failures on folders, checked as user nobody.
 */
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TError.h"
#include "TIniFile.h"
#include "TIniWriter.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TTestFiles.h"

namespace {

// The section used by every case that does not name its own.
const QString kMain = QStringLiteral("MAIN");

QString ConfigPath(const QTemporaryDir &aDir)
{
    return aDir.filePath(QStringLiteral("fritz_config.cfg"));
}

// every name in aFolder, hidden ones included
QStringList FolderEntries(const QString &aFolder)
{
    // The sorted listing includes hidden entries, so a temporary file left beside the settings
    // would show.
    return QDir(aFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

ino_t Inode(const QString &aPath)
{
    struct stat info = {};
    // lstat gives the link's own inode rather than its target's. A path that cannot be read gives
    // 0.
    return ::lstat(QFile::encodeName(aPath).constData(), &info) == 0 ? info.st_ino : 0;
}

// Lets the thread's file accesses be checked as those of "nobody" for the guard's lifetime, so
// that a folder's mode bits count even for root (the file system user id leaving 0 drops the
// capability to override them).
class TNobodyFileAccess
{
public:
    // setfsuid returns the previous file system user id, which the destructor restores.
    TNobodyFileAccess()
        : fOld(::setfsuid(65534))
    {
    }
    ~TNobodyFileAccess() { ::setfsuid(fOld); }
    Q_DISABLE_COPY_MOVE(TNobodyFileAccess)

private:
    int fOld;
};

// keys and values as the rows write them, UTF-8
using TUtf8Values = std::vector<std::pair<const char *, const char *>>;

// Converts the rows' UTF-8 pairs into the writer's key/value list, keeping their order.
platform::TIniValues FromUtf8(const TUtf8Values &aValues)
{
    platform::TIniValues result;
    for (const auto &[key, value] : aValues)
        result.append({QString::fromUtf8(key), QString::fromUtf8(value)});
    return result;
}

} // namespace

struct TWriteCase : TNamedRow<TWriteCase>
{
    bool fExists; ///< false: there is no file before the write
    // Bytes on disk before the write. They are ignored when fExists is false.
    QByteArray fBefore;
    TUtf8Values fValues;
    // The exact bytes expected after the write.
    QByteArray fAfter;
};

class IniWriter : public testing::TestWithParam<TWriteCase>
{};

TEST_P(IniWriter, ChangesOnlyWhatTheReaderFindsAndReadsBack)
{
    const TWriteCase &row = GetParam();
    QTemporaryDir dir;
    const QString path = ConfigPath(dir);
    if (row.fExists) {
        ASSERT_TRUE(WriteFileBytes(path, row.fBefore));
    }

    const platform::TIniValues values = FromUtf8(row.fValues);
    const bool written = platform::WriteIniValues(path, kMain, values);

    EXPECT_EQ(ReadFileBytes(path), row.fAfter);
    // The writer reports true exactly when it created the file or changed its bytes.
    EXPECT_EQ(written, !row.fExists || row.fAfter != row.fBefore);
    // A missing file is created only when the write reports true.
    EXPECT_EQ(QFile::exists(path), row.fExists || written);
    const TIniFile settings(path);
    for (const auto &[key, value] : values)
        EXPECT_EQ(settings.ReadString(kMain, key, QStringLiteral("<missing>")), value.trimmed()) << key.toStdString();
}

// Cases for lookup follow the reader's rules: the first section and key of a name, case ignored,
// comments and keys before any section not counting. Added keys go after the section's last line
// that is not blank, and a missing section is appended after a blank line.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriter,
    testing::Values(
        TWriteCase {
            "CommentsUnknownKeysAndOtherSectionsStay",
            true,
            "; Tonwacht\r\n[Other]\r\nIP=elsewhere\r\n\r\n[MAIN]\r\n# Router\r\nIP=fritz.box\r\nfoo = bar ; baz\r\n\r\n"
            "[NUMMNERN]\r\n0301234=Anna\r\n",
            {{"IP", "192.168.178.1"}},
            "; Tonwacht\r\n[Other]\r\nIP=elsewhere\r\n\r\n[MAIN]\r\n# Router\r\nIP=192.168.178.1\r\nfoo = bar ; "
            "baz\r\n\r\n"
            "[NUMMNERN]\r\n0301234=Anna\r\n"},
        TWriteCase {"CaseDifferentKeyKeepsItsSpellingAndBlanks",
                    true,
                    "[ main ]\n  ip   =\t fritz.box  \n",
                    {{"IP", "10.0.0.1"}},
                    "[ main ]\n  ip   =\t 10.0.0.1  \n"},
        TWriteCase {"EmptyValueGetsOne", true, "[MAIN]\nvorwahl = \n", {{"vorwahl", "030"}}, "[MAIN]\nvorwahl = 030\n"},
        TWriteCase {"ValueEmptied", true, "[MAIN]\nvorwahl=030\n", {{"vorwahl", ""}}, "[MAIN]\nvorwahl=\n"},
        TWriteCase {"OnlyTheFirstOfDuplicateKeys",
                    true,
                    "[MAIN]\nport=1012\nPORT=2000\n",
                    {{"port", "1013"}},
                    "[MAIN]\nport=1013\nPORT=2000\n"},
        TWriteCase {"OnlyTheFirstOfDuplicateSections",
                    true,
                    "[MAIN]\nIP=a\n\n[main]\nport=5\n",
                    {{"port", "6"}},
                    "[MAIN]\nIP=a\nport=6\n\n[main]\nport=5\n"},
        TWriteCase {"MissingKeyAfterTheSectionsLastLineThatIsNotBlank",
                    true,
                    "[MAIN]\r\nIP=a\r\n; Ende\r\n\r\n[X]\r\nk=1\r\n",
                    {{"vorwahl", "030"}, {"webport", "8080"}},
                    "[MAIN]\r\nIP=a\r\n; Ende\r\nvorwahl=030\r\nwebport=8080\r\n\r\n[X]\r\nk=1\r\n"},
        TWriteCase {"CommentedKeyIsNotTheKey", true, "[MAIN]\n;IP=old\n", {{"IP", "new"}}, "[MAIN]\n;IP=old\nIP=new\n"},
        TWriteCase {
            "KeyBeforeEverySectionIsNotTheKey", true, "IP=top\n[MAIN]\n", {{"IP", "b"}}, "IP=top\n[MAIN]\nIP=b\n"},
        TWriteCase {"MissingSectionAfterABlankLine", true, "[X]\na=1\n", {{"IP", "b"}}, "[X]\na=1\n\n[MAIN]\nIP=b\n"},
        TWriteCase {
            "MissingSectionAfterTheBlankLineThere", true, "[X]\na=1\n\n", {{"IP", "b"}}, "[X]\na=1\n\n[MAIN]\nIP=b\n"},
        TWriteCase {"EmptyFile", true, "", {{"IP", "b"}}, "[MAIN]\nIP=b\n"},
        TWriteCase {"MissingFileIsUtf8WithLf",
                    false,
                    "",
                    {{"IP", "b"}, {"anrufen", "xdg-open M\u00fcller/%s"}},
                    "[MAIN]\nIP=b\nanrufen=xdg-open M\xc3\xbcller/%s\n"},
        TWriteCase {"LineEndsFollowTheFirstLine",
                    true,
                    "[MAIN]\r\nIP=a\nport=1\n",
                    {{"vorwahl", "030"}},
                    "[MAIN]\r\nIP=a\nport=1\nvorwahl=030\r\n"},
        TWriteCase {"NoFinalLineEndValueChanged", true, "[MAIN]\r\nIP=a", {{"IP", "b"}}, "[MAIN]\r\nIP=b"},
        TWriteCase {"NoFinalLineEndKeyAdded", true, "[MAIN]\r\nIP=a", {{"port", "1"}}, "[MAIN]\r\nIP=a\r\nport=1"},
        TWriteCase {"NoFinalLineEndSectionAdded", true, "[X]\na=1", {{"IP", "b"}}, "[X]\na=1\n\n[MAIN]\nIP=b"},
        // the reader drops a CR at the very end, so the value there is "a", not "a\r"
        TWriteCase {"CarriageReturnAtTheVeryEnd", true, "[MAIN]\nIP=a\r", {{"IP", "b"}}, "[MAIN]\nIP=b\r"},
        TWriteCase {"Utf8ByteOrderMarkKept",
                    true,
                    "\xef\xbb\xbf[MAIN]\r\nname=J\xc3\xbcrgen\r\n",
                    {{"anrufen", "M\u00fcller \u0141"}},
                    "\xef\xbb\xbf[MAIN]\r\nname=J\xc3\xbcrgen\r\nanrufen=M\xc3\xbcller \xc5\x81\r\n"},
        TWriteCase {"Utf8StaysUtf8",
                    true,
                    "[MAIN]\nname=J\xc3\xbcrgen\n",
                    {{"name", "M\u00fcller \u20ac"}},
                    "[MAIN]\nname=M\xc3\xbcller \xe2\x82\xac\n"},
        TWriteCase {"Windows1252StaysWindows1252",
                    true,
                    "[MAIN]\r\nname=J\xfcrgen\r\nIP=a\r\n",
                    {{"anrufen", "M\u00fcller \u20ac"}},
                    "[MAIN]\r\nname=J\xfcrgen\r\nIP=a\r\nanrufen=M\xfcller \x80\r\n"},
        TWriteCase {"ValueOutsideWindows1252MakesTheFileUtf8",
                    true,
                    "[MAIN]\r\nname=J\xfcrgen\r\n",
                    {{"anrufen", "\u0141ukasz"}},
                    "[MAIN]\r\nname=J\xc3\xbcrgen\r\nanrufen=\xc5\x81ukasz\r\n"},
        // without "J\xfc" the bytes "\xc3\xbc" would be read as UTF-8 "ü" instead of "Ã¼"
        TWriteCase {"Windows1252ThatWouldTurnIntoUtf8BecomesUtf8",
                    true,
                    "[MAIN]\nx=\xc3\xbc\nname=J\xfcrgen\n",
                    {{"name", "Juergen"}},
                    "[MAIN]\nx=\xc3\x83\xc2\xbc\nname=Juergen\n"},
        TWriteCase {"SameValueChangesNothing",
                    true,
                    "[MAIN]\r\nIP = a \r\n; M\xfcller\r\n",
                    {{"ip", "a"}},
                    "[MAIN]\r\nIP = a \r\n; M\xfcller\r\n"},
        TWriteCase {"ValueBlanksTrimmedAsTheReaderDoes", true, "[MAIN]\nIP=a\n", {{"IP", "  b\t"}}, "[MAIN]\nIP=b\n"},
        TWriteCase {"ValueWithEqualsSignsAndSemicolons",
                    true,
                    "[MAIN]\n",
                    {{"anrufen", "http://x/?a=%s;b=1 # c"}},
                    "[MAIN]\nanrufen=http://x/?a=%s;b=1 # c\n"}),
    [](const testing::TestParamInfo<TWriteCase> &aInfo) { return std::string(aInfo.param.fName); });

struct TRefusedCase : TNamedRow<TRefusedCase>
{
    QString fSection;
    QString fKey;
    QString fValue;
};

class IniWriterRefuses : public testing::TestWithParam<TRefusedCase>
{};

TEST_P(IniWriterRefuses, WithAGermanMessageAndTheFileUnchanged)
{
    QTemporaryDir dir;
    const QString path = ConfigPath(dir);
    const QByteArray before = "[MAIN]\nIP=a\n";
    ASSERT_TRUE(WriteFileBytes(path, before));
    // No value may be written when any one of them is refused.
    try {
        // the good value before the bad one is not written either
        platform::WriteIniValues(path, GetParam().fSection,
                                 {{QStringLiteral("IP"), QStringLiteral("b")}, {GetParam().fKey, GetParam().fValue}});
        FAIL() << "refused nothing";
    } catch (const TIOError &error) {
        // Every refusal carries a German message; the check only looks at its opening word.
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Der "))) << error.Message().toStdString();
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    // Nothing else was left in the folder, no temporary file either.
    EXPECT_EQ(FolderEntries(dir.path()), QStringList {QStringLiteral("fritz_config.cfg")});
}

// The rows refuse line breaks and zero characters in values, a value of 2048 characters (one more
// than the reader keeps), keys with '=', '[', line breaks, a leading ';' or a trailing blank,
// empty keys, and sections that are empty or contain ']'.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriterRefuses,
    testing::Values(TRefusedCase {"ValueWithLineFeed", kMain, QStringLiteral("anrufen"), QStringLiteral("a\nb")},
                    TRefusedCase {"ValueWithCarriageReturn", kMain, QStringLiteral("anrufen"), QStringLiteral("a\rb")},
                    TRefusedCase {"ValueWithZeroCharacter", kMain, QStringLiteral("anrufen"),
                                  QStringLiteral("a") + QChar(0) + u'b'},
                    TRefusedCase {"ValueTooLong", kMain, QStringLiteral("anrufen"), QString(2048, u'x')},
                    TRefusedCase {"KeyWithEqualsSign", kMain, QStringLiteral("a=b"), QStringLiteral("1")},
                    TRefusedCase {"KeyWithBracket", kMain, QStringLiteral("a[b"), QStringLiteral("1")},
                    TRefusedCase {"KeyWithLineFeed", kMain, QStringLiteral("a\nb"), QStringLiteral("1")},
                    TRefusedCase {"KeyWithCarriageReturn", kMain, QStringLiteral("a\rb"), QStringLiteral("1")},
                    TRefusedCase {"KeyEmpty", kMain, QStringLiteral(""), QStringLiteral("1")},
                    TRefusedCase {"KeyThatIsAComment", kMain, QStringLiteral(";a"), QStringLiteral("1")},
                    TRefusedCase {"KeyWithBlankAtItsEnd", kMain, QStringLiteral("a "), QStringLiteral("1")},
                    TRefusedCase {"SectionWithClosingBracket", QStringLiteral("MA]IN"), QStringLiteral("port"),
                                  QStringLiteral("1")},
                    TRefusedCase {"SectionEmpty", QStringLiteral(""), QStringLiteral("port"), QStringLiteral("1")}),
    [](const testing::TestParamInfo<TRefusedCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST(IniWriterLimits, TheLongestValueTheReaderKeepsIsWritten)
{
    QTemporaryDir dir;
    const QString path = ConfigPath(dir);
    const QString longest(2047, u'x');
    // 2047 is the reader's cut, so this is the longest value that reads back whole.
    platform::WriteIniValues(path, kMain, {{QStringLiteral("anrufen"), longest}});
    EXPECT_EQ(TIniFile(path).ReadString(kMain, QStringLiteral("anrufen"), QString()), longest);
}

TEST(IniWriterFile, NothingChangedLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString path = ConfigPath(dir);
    ASSERT_TRUE(WriteFileBytes(path, "[MAIN]\nport=0x3F4\n"));
    const ino_t before = Inode(path);
    // "0x3F4" is 1012 to the reader, but only the same text counts as the same value
    EXPECT_FALSE(platform::WriteIniValues(path, kMain, {{QStringLiteral("PORT"), QStringLiteral("0x3F4")}}));
    // An empty list is also a write with no effect.
    EXPECT_FALSE(platform::WriteIniValues(path, kMain, {}));
    EXPECT_EQ(Inode(path), before);

    const QString missing = dir.filePath(QStringLiteral("missing.cfg"));
    // A missing file with nothing to write is not created.
    EXPECT_FALSE(platform::WriteIniValues(missing, kMain, {}));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(IniWriterFile, KeepsThePermissionBitsAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = ConfigPath(dir);
    ASSERT_TRUE(WriteFileBytes(path, "[MAIN]\nIP=a\n"));
    // bits the usual umask would take away
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0662), 0);
    const ino_t before = Inode(path);

    EXPECT_TRUE(platform::WriteIniValues(path, kMain, {{QStringLiteral("IP"), QStringLiteral("b")}}));

    // The replacement file carries the old mode bits instead of those the umask would give.
    EXPECT_EQ(FileMode(path), 0662);
    EXPECT_NE(Inode(path), before) << "replaced, not written over";
    EXPECT_EQ(FolderEntries(dir.path()), QStringList {QStringLiteral("fritz_config.cfg")});
}

TEST(IniWriterFile, WritesThroughALinkAndKeepsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dotfiles")));
    const QString target = dir.filePath(QStringLiteral("dotfiles/tonwacht.cfg"));
    const QString link = ConfigPath(dir);
    ASSERT_TRUE(WriteFileBytes(target, "[MAIN]\nIP=a\n"));
    // The link target is relative and resolves against the link's own folder.
    ASSERT_EQ(::symlink("dotfiles/tonwacht.cfg", QFile::encodeName(link).constData()), 0);

    EXPECT_TRUE(platform::WriteIniValues(link, kMain, {{QStringLiteral("IP"), QStringLiteral("b")}}));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(target), QByteArray("[MAIN]\nIP=b\n"));
    // The replacement happened inside the target's folder and left nothing else there.
    EXPECT_EQ(FolderEntries(dir.filePath(QStringLiteral("dotfiles"))), QStringList {QStringLiteral("tonwacht.cfg")});
}

TEST(IniWriterFile, LinkToAMissingFileMakesItsTarget)
{
    QTemporaryDir dir;
    const QString link = ConfigPath(dir);
    // The link points to a file that does not exist yet.
    ASSERT_EQ(::symlink("elsewhere.cfg", QFile::encodeName(link).constData()), 0);

    EXPECT_TRUE(platform::WriteIniValues(link, kMain, {{QStringLiteral("IP"), QStringLiteral("b")}}));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The target is created where the link points, and the link itself stays.
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("elsewhere.cfg"))), QByteArray("[MAIN]\nIP=b\n"));
}

TEST(IniWriterFile, FolderInPlaceOfTheFileRaises)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fritz_config.cfg")));
    EXPECT_THROW(platform::WriteIniValues(ConfigPath(dir), kMain, {{QStringLiteral("IP"), QStringLiteral("b")}}),
                 TIOError);
    // The folder stays where it was.
    EXPECT_TRUE(QFileInfo(ConfigPath(dir)).isDir());
}

TEST(IniWriterFile, UnwritableFolderRaisesAndKeepsTheOldFile)
{
    // a folder that others may enter and read, so "nobody" reads the old file
    QTemporaryDir dir(QStringLiteral("/tmp/tonwacht-iniwriter-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString path = ConfigPath(dir);
    const QByteArray before = "; kept\n[MAIN]\nIP=a\n";
    ASSERT_TRUE(WriteFileBytes(path, before));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    // With mode 0555 the folder can be entered and read by anyone but written by no one.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    bool modeBitsCount = true;
    {
        const TNobodyFileAccess nobody;
        // If nobody can still create a file here, mode bits do not restrict this file system and
        // the real check is skipped.
        if (WriteFileBytes(dir.filePath(QStringLiteral("probe")), "x")) {
            modeBitsCount = false;
            QFile::remove(dir.filePath(QStringLiteral("probe")));
        } else {
            try {
                platform::WriteIniValues(path, kMain, {{QStringLiteral("IP"), QStringLiteral("b")}});
                ADD_FAILURE() << "wrote into a folder that cannot be written";
            } catch (const TIOError &error) {
                EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Die Datei ") + path
                                                       + QStringLiteral(" kann nicht geschrieben werden: ")))
                    << error.Message().toStdString();
            }
        }
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList {QStringLiteral("fritz_config.cfg")});
    // The skip comes only after the file and folder checks have run.
    if (!modeBitsCount)
        GTEST_SKIP() << "this file system lets the folder be written whatever its mode bits";
}
