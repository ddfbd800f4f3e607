#include <optional>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TPathGuard.h"
#include "TShellOpen.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// Waits, within a generous bound, for a file a started process writes; its content or a null
// array when it did not come.
QByteArray WrittenFile(const QString &aPath)
{
    // The opener runs as a separate process, so its file appears only some time after ShellOpen
    // returns. The 10-second bound covers that delay.
    return WaitForFile(aPath, 10000) ? ReadFileBytes(aPath) : QByteArray();
}

class TShellOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFolder.isValid());
        ASSERT_TRUE(QDir(fFolder.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QDir(fFolder.path()).mkpath(QStringLiteral("empty-bin")));
        fOpened = fFolder.filePath(QStringLiteral("opened.txt"));
        // the stand-in opener writes its arguments, one per line, and renames the file into
        // place, so the test never sees it half written
        ASSERT_TRUE(WriteScript(fFolder.filePath(QStringLiteral("bin/xdg-open")),
                                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + fOpened.toUtf8()
                                    + ".part'\n"
                                      "/bin/mv '"
                                    + fOpened.toUtf8() + ".part' '" + fOpened.toUtf8() + "'\n"));
    }

    QByteArray StandInPath() const
    {
        return QFile::encodeName(fFolder.filePath(QStringLiteral("bin"))) + ":/usr/bin:/bin";
    }
    // PATH is an existing but empty folder, so no opener can be found.
    QByteArray EmptyPath() const { return QFile::encodeName(fFolder.filePath(QStringLiteral("empty-bin"))); }

    QTemporaryDir fFolder;
    QString fOpened;
};

TEST_F(TShellOpenTest, UrlGoesToTheOpenerAsOneArgument)
{
    TPathGuard path(StandInPath());
    // The URL contains '&', '=' and a blank. The single expected line shows it arrived as one
    // argument, neither split nor quoted.
    const QString url = QStringLiteral("https://example.invalid/suche?nr=0301234567&name=A b");
    ASSERT_TRUE(platform::ShellOpen(url));
    EXPECT_EQ(WrittenFile(fOpened), url.toUtf8() + "\n");
}

TEST_F(TShellOpenTest, ExistingDocumentGoesToTheOpener)
{
    // The blank in the file name must not split the path.
    const QString document = fFolder.filePath(QStringLiteral("notes with blank.txt"));
    ASSERT_TRUE(WriteFileBytes(document, QByteArray()));
    TPathGuard path(StandInPath());
    ASSERT_TRUE(platform::ShellOpen(document));
    EXPECT_EQ(WrittenFile(fOpened), document.toUtf8() + "\n");
}

TEST_F(TShellOpenTest, ExecutableFileIsStartedDirectlyInTheWorkingFolder)
{
    const QString work = fFolder.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QString script = fFolder.filePath(QStringLiteral("job.sh"));
    const QString marker = fFolder.filePath(QStringLiteral("ran.txt"));
    ASSERT_TRUE(WriteScript(script,
                            "pwd > '" + marker.toUtf8() + ".part'\n/bin/mv '" + marker.toUtf8() + ".part' '"
                                + marker.toUtf8() + "'\n"));
    // no opener on the PATH: only a direct start can succeed
    TPathGuard path(EmptyPath());
    // The script's pwd prints the folder it was started in. Comparing against the canonical path
    // of work allows for links inside the temporary folder.
    ASSERT_TRUE(platform::ShellOpen(script, work));
    EXPECT_EQ(WrittenFile(marker).trimmed(), QFile::encodeName(QDir(work).canonicalPath()));
}

TEST_F(TShellOpenTest, ExecutableStartedWithoutWorkingFolderRuns)
{
    const QString script = fFolder.filePath(QStringLiteral("job.sh"));
    const QString marker = fFolder.filePath(QStringLiteral("ran.txt"));
    // written beside and renamed into place (PATH is empty here): the test must not read it
    // half written
    ASSERT_TRUE(WriteScript(script,
                            "echo ran > '" + marker.toUtf8() + ".part' && /bin/mv '" + marker.toUtf8() + ".part' '"
                                + marker.toUtf8() + "'\n"));
    TPathGuard path(EmptyPath());
    ASSERT_TRUE(platform::ShellOpen(script));
    // Only the marker's appearance matters, so the test checks for null instead of comparing
    // content.
    EXPECT_FALSE(WrittenFile(marker).isNull());
}

TEST_F(TShellOpenTest, MissingOpenerFails)
{
    TPathGuard path(EmptyPath());
    EXPECT_FALSE(platform::ShellOpen(QStringLiteral("https://example.invalid/")));
}

TEST_F(TShellOpenTest, TargetNamingNothingFailsWithoutStartingTheOpener)
{
    TPathGuard path(StandInPath());
    // A missing file, a bare number and an empty string name nothing, so each is refused before
    // any opener starts.
    EXPECT_FALSE(platform::ShellOpen(fFolder.filePath(QStringLiteral("no-such-file.txt"))));
    EXPECT_FALSE(platform::ShellOpen(QStringLiteral("0301234567")));
    EXPECT_FALSE(platform::ShellOpen(QString()));
    // a URL started afterwards is the first and only thing the opener receives
    ASSERT_TRUE(platform::ShellOpen(QStringLiteral("tel:0301234567")));
    // A refused target that had reached the opener would have left its own line in opened.txt, and
    // WrittenFile could return that earlier file.
    EXPECT_EQ(WrittenFile(fOpened), QByteArray("tel:0301234567\n"));
}

TEST_F(TShellOpenTest, MissingWorkingFolderFails)
{
    const QString script = fFolder.filePath(QStringLiteral("job.sh"));
    ASSERT_TRUE(WriteScript(script, "exit 0\n"));
    // The script exists and could run, so only the missing folder can make this call fail.
    EXPECT_FALSE(platform::ShellOpen(script, fFolder.filePath(QStringLiteral("no-such-folder"))));
}

TEST_F(TShellOpenTest, WorksWithAnApplicationObjectToo)
{
    int argc = 1;
    char name[] = "platform_tests";
    char *argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    // Qt allows one QCoreApplication per process, so one is made only when none exists. The
    // optional destroys it when the test ends.
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    TPathGuard path(StandInPath());
    ASSERT_TRUE(platform::ShellOpen(QStringLiteral("http://127.0.0.1:9/")));
    EXPECT_EQ(WrittenFile(fOpened), QByteArray("http://127.0.0.1:9/\n"));
}

} // namespace
