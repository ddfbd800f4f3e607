#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "TError.h"
#include "TFormats.h"
#include "TProgramFolder.h"
#include "TTempFolder.h"
#include "TTestFiles.h"
#include "TTextFile.h"

TEST(AppendLine, AppendsWindowsLinesAndKeepsWhatWasThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fritzcalls.txt"));
    platform::AppendLine(path, QStringLiteral("first Müller"));
    platform::AppendLine(path, QStringLiteral("second"));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("first M\xfcller\r\nsecond\r\n"));
}

TEST(AppendLine, FailureNamesTheReasonAndLosesNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ips.txt"));
    QDir(dir.path()).mkdir(QStringLiteral("ips.txt"));
    try {
        platform::AppendLine(folder, QStringLiteral("x"));
        FAIL() << "a folder cannot take a line";
    } catch (const TIOError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Is a directory"))) << error.Message().toStdString();
    }

    if (::getuid() != 0) {
        const QString readOnly = dir.filePath(QStringLiteral("ro.txt"));
        platform::AppendLine(readOnly, QStringLiteral("kept"));
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);
        EXPECT_THROW(platform::AppendLine(readOnly, QStringLiteral("new")), TIOError);
        EXPECT_EQ(ReadFileBytes(readOnly), QByteArray("kept\r\n"));
    }
}

TEST(ProgramFolder, FollowsTonwachtHome)
{
    QTemporaryDir dir;
    qputenv("TONWACHT_HOME", dir.path().toUtf8());
    EXPECT_EQ(platform::ProgramFile(QStringLiteral("fritz_config.cfg")), dir.path() + QStringLiteral("/fritz_config.cfg"));
    qunsetenv("TONWACHT_HOME");
    EXPECT_TRUE(platform::ProgramFolder().endsWith(u'/'));
}

TEST(TempFolder, IsPrivateAndWritesNeverFollowALink)
{
    QTemporaryDir base;
    qputenv("TMPDIR", base.path().toUtf8());
    const QString folder = platform::PrivateTempFolder();
    EXPECT_TRUE(folder.startsWith(base.path()));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // a link planted at the file's place is replaced, its target stays untouched
    const QString victim = base.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(WriteFileBytes(victim, QByteArray()));
    const QString path = folder + QStringLiteral("temp.xml");
    ASSERT_TRUE(QFile::link(victim, path));
    platform::WriteFileAtomic(path, "<x/>");
    EXPECT_EQ(ReadFileBytes(path), QByteArray("<x/>"));
    EXPECT_EQ(ReadFileBytes(victim), QByteArray());
    EXPECT_FALSE(QFileInfo(path).isSymLink());

    // a folder planted by someone else under our name is refused
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("elsewhere")), folder.chopped(1)));
    EXPECT_THROW(platform::PrivateTempFolder(), TIOError);
    qunsetenv("TMPDIR");
}

TEST(Formats, LogTimestampAndDurations)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(platform::FormatLogTimestamp(QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9))), QStringLiteral("05.03.2021, 14:07:09"));
    EXPECT_EQ(platform::FormatDuration(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(platform::FormatDuration(59), QStringLiteral("00:00:59"));
    EXPECT_EQ(platform::FormatDuration(3661), QStringLiteral("01:01:01"));
    EXPECT_EQ(platform::FormatDuration(86400), QStringLiteral("00:00:00"));
    EXPECT_EQ(platform::FormatDuration(86400 + 3661), QStringLiteral("01:01:01"));
    EXPECT_EQ(platform::FormatDuration(-2147483647LL - 1), platform::FormatDuration(2147483648LL));
}
