/*
 * Tests the file helpers. AppendLine writes Windows-1252 lines with CRLF endings and keeps old
 * content when it fails. ProgramFolder follows TONWACHT_HOME. The private temporary folder is made
 * fresh, owned by the user and readable by no one else, under XDG_RUNTIME_DIR only when that is
 * absolute and private enough, and otherwise under TMPDIR. Planted folders and links never
 * redirect it. Child processes run the temp folder probe to show that each process has its own
 * folder, removed when it ends. Last come the log timestamp and duration formats.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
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
    // ü is written as the single byte \xfc, so lines are Windows-1252, and each call adds a
    // CRLF-ended line after what is there.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("first M\xfcller\r\nsecond\r\n"));
}

TEST(AppendLine, FailureNamesTheReasonAndLosesNothing)
{
    QTemporaryDir dir;
    // A folder with the file's name makes the append fail; the message must say it is a folder.
    const QString folder = dir.filePath(QStringLiteral("ips.txt"));
    QDir(dir.path()).mkdir(QStringLiteral("ips.txt"));
    try {
        platform::AppendLine(folder, QStringLiteral("x"));
        FAIL() << "a folder cannot take a line";
    } catch (const TIOError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("ein Ordner"))) << error.Message().toStdString();
    }

    // Root ignores the file mode, so the read-only case only proves anything for other users.
    if (::getuid() != 0) {
        const QString readOnly = dir.filePath(QStringLiteral("ro.txt"));
        platform::AppendLine(readOnly, QStringLiteral("kept"));
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);
        EXPECT_THROW(platform::AppendLine(readOnly, QStringLiteral("new")), TIOError);
        // The failed append leaves the earlier line intact.
        EXPECT_EQ(ReadFileBytes(readOnly), QByteArray("kept\r\n"));
    }
}

TEST(ProgramFolder, FollowsTonwachtHome)
{
    QTemporaryDir dir;
    // The variable is process-wide, so it is unset again afterwards to give later tests the
    // default folder.
    qputenv("TONWACHT_HOME", dir.path().toUtf8());
    EXPECT_EQ(platform::ProgramFile(QStringLiteral("fritz_config.cfg")),
              dir.path() + QStringLiteral("/fritz_config.cfg"));
    qunsetenv("TONWACHT_HOME");
    // Without the variable the folder still ends in '/', so file names can be appended directly.
    EXPECT_TRUE(platform::ProgramFolder().endsWith(u'/'));
}

namespace {

/// Sets an environment variable for the life of the object and then puts it back.
class TEnvGuard
{
public:
    // A null aValue unsets the variable, while an empty non-null one sets it to empty. fWasSet is
    // kept apart from fOld because qgetenv returns empty both for unset and for empty.
    TEnvGuard(const char *aName, const QByteArray &aValue)
        : fName(aName)
        , fWasSet(qEnvironmentVariableIsSet(aName))
        , fOld(qgetenv(aName))
    {
        if (aValue.isNull())
            qunsetenv(aName);
        else
            qputenv(aName, aValue);
    }
    // Restores the variable exactly: its old value if it had one, otherwise unset.
    ~TEnvGuard()
    {
        if (fWasSet)
            qputenv(fName, fOld);
        else
            qunsetenv(fName);
    }
    Q_DISABLE_COPY_MOVE(TEnvGuard)

private:
    const char *fName;
    bool fWasSet;
    QByteArray fOld;
};

QString SharedName()
{
    // The per-user shared name, e.g. "tonwacht-1000" for uid 1000.
    return QStringLiteral("tonwacht-%1").arg(::getuid());
}

// what another local user could have left where the folder used to be: the old shared name
// as a folder open to all and as a link, and names that look like ours
void PlantHostileFolders(const QString &aBase)
{
    // The folder is open to all and, when run as root, owned by another uid, since root would
    // otherwise own it.
    const QString shared = QDir(aBase).filePath(SharedName());
    ASSERT_TRUE(QDir().mkdir(shared));
    ::chmod(QFile::encodeName(shared).constData(), 0777);
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
    }
    // A link to / with a name shaped like a generated folder name.
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), shared + QStringLiteral("-XXXXXX")));
}

} // namespace

TEST(TempFolder, EachFolderIsNewPrivateAndNotBlockedByOthers)
{
    QTemporaryDir base;
    PlantHostileFolders(base.path());
    // Both calls must succeed despite the planted entries, each making a new folder.
    const QString first = platform::MakePrivateFolder(base.path());
    const QString second = platform::MakePrivateFolder(base.path());
    EXPECT_NE(first, second);
    for (const QString &folder : {first, second}) {
        // Each folder is the shared name plus '-' and a suffix, so neither the planted folder nor
        // the link is taken over.
        EXPECT_TRUE(folder.startsWith(QDir(base.path()).filePath(SharedName()) + u'-')) << folder.toStdString();
        EXPECT_TRUE(folder.endsWith(u'/'));
        struct stat info = {};
        // lstat on the path without its trailing '/' checks the entry itself, so a link would show
        // as one and fail S_ISDIR.
        ASSERT_EQ(::lstat(QFile::encodeName(folder.chopped(1)).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

TEST(TempFolder, AFolderThatCannotBeMadeRaises)
{
    QTemporaryDir base;
    // A missing base raises instead of falling back somewhere else.
    EXPECT_THROW(platform::MakePrivateFolder(base.filePath(QStringLiteral("missing"))), TIOError);
}

TEST(TempFolder, TheProcessKeepsItsOneFolder)
{
    // The folder is kept for the process, so a second call returns the same one.
    const QString folder = platform::PrivateTempFolder();
    EXPECT_EQ(platform::PrivateTempFolder(), folder);
    EXPECT_EQ(FileMode(folder), 0700);
    // one that vanished is made anew
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // After removal the next call makes a new one, again at 0700.
    const QString again = platform::PrivateTempFolder();
    EXPECT_EQ(FileMode(again), 0700);
}

TEST(TempFolder, WritesNeverFollowALink)
{
    QTemporaryDir base;
    const QString folder = platform::MakePrivateFolder(base.path());
    // a link planted at the file's place is replaced, its target stays untouched
    const QString victim = base.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(WriteFileBytes(victim, QByteArray()));
    const QString path = folder + QStringLiteral("temp.xml");
    // A link planted at the file's place, pointing at a file outside.
    ASSERT_TRUE(QFile::link(victim, path));
    platform::WriteFileAtomic(path, "<x/>");
    EXPECT_EQ(ReadFileBytes(path), QByteArray("<x/>"));
    EXPECT_EQ(ReadFileBytes(victim), QByteArray());
    // The write replaced the link with a regular file; the link's target stays empty.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
}

struct TBaseRow
{
    const char *Name;
    // Owner bits stay set in every row, so the guards and temporary folders can still clean up.
    int RuntimeMode;      ///< mode of the folder $XDG_RUNTIME_DIR names; -1: the variable is not set
    bool Relative;        ///< the variable holds a relative path
    bool RuntimeExpected; ///< the folder is made there, not under $TMPDIR
};

class TempBaseTest : public testing::TestWithParam<TBaseRow>
{};

TEST_P(TempBaseTest, IsTheRuntimeFolderOnlyWhenItIsPrivate)
{
    const TBaseRow &row = GetParam();
    QTemporaryDir temp;
    QTemporaryDir runtime;
    const TEnvGuard tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    QByteArray value;
    if (row.RuntimeMode >= 0) {
        ::chmod(QFile::encodeName(runtime.path()).constData(), mode_t(row.RuntimeMode));
        value = row.Relative ? QFile::encodeName(QDir::current().relativeFilePath(runtime.path()))
                             : QFile::encodeName(runtime.path());
    }
    // An empty value here is null, so for the NoRuntimeFolder row the variable is unset; guards
    // restore both variables in reverse order.
    const TEnvGuard xdg("XDG_RUNTIME_DIR", value);
    // Group or other read is accepted, but write for others, a relative path or a missing variable
    // falls back to TMPDIR.
    EXPECT_EQ(platform::TempBase(), row.RuntimeExpected ? runtime.path() : temp.path());
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
}

INSTANTIATE_TEST_SUITE_P(Cases, TempBaseTest,
                         testing::Values(TBaseRow {"PrivateRuntimeFolder", 0700, false, true},
                                         TBaseRow {"RuntimeFolderOthersMayRead", 0755, false, true},
                                         TBaseRow {"RuntimeFolderOthersMayWrite", 0777, false, false},
                                         TBaseRow {"RelativeRuntimePath", 0700, true, false},
                                         TBaseRow {"NoRuntimeFolder", -1, false, false}),
                         [](const testing::TestParamInfo<TBaseRow> &aInfo) { return std::string(aInfo.param.Name); });

namespace {

// a probe process that has made its folder and waits for the end of its input
struct TProbe
{
    explicit TProbe(const QProcessEnvironment &aEnvironment)
    {
        fProcess.setProcessEnvironment(aEnvironment);
        fProcess.start(QStringLiteral(TEMPFOLDER_PROBE_EXE), QStringList());
        // The probe prints its folder once made; if no line comes within ten seconds, fFolder
        // stays empty and the test's assertion shows the probe's error output.
        if (fProcess.waitForReadyRead(10000) && fProcess.canReadLine())
            fFolder = QFile::decodeName(fProcess.readLine().trimmed());
    }
    ~TProbe()
    {
        // A probe still running after a failed test is killed so it leaves nothing behind.
        if (fProcess.state() != QProcess::NotRunning) {
            fProcess.kill();
            fProcess.waitForFinished(5000);
        }
    }
    Q_DISABLE_COPY_MOVE(TProbe)

    bool End()
    {
        // Closing the probe's input ends its read loop, and so the process. End is true only for a
        // normal exit with code 0.
        fProcess.closeWriteChannel();
        return fProcess.waitForFinished(10000) && fProcess.exitStatus() == QProcess::NormalExit
            && fProcess.exitCode() == 0;
    }

    QProcess fProcess;
    QString fFolder;
};

} // namespace

TEST(TempFolder, TwoProcessesHaveTwoFoldersEachRemovedAtItsEnd)
{
    QTemporaryDir base;
    PlantHostileFolders(base.path());
    // The planted entries are listed before the probes start, so at the end the folder can be
    // compared to exactly this.
    const QStringList planted = QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), base.path());
    // Without XDG_RUNTIME_DIR the probes must use TMPDIR, the base with the planted entries.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

    TProbe first(environment);
    TProbe second(environment);
    ASSERT_FALSE(first.fFolder.isEmpty()) << first.fProcess.readAllStandardError().toStdString();
    ASSERT_FALSE(second.fFolder.isEmpty()) << second.fProcess.readAllStandardError().toStdString();
    EXPECT_NE(first.fFolder, second.fFolder);
    for (const TProbe *probe : {&first, &second}) {
        EXPECT_TRUE(probe->fFolder.startsWith(base.path() + u'/')) << probe->fFolder.toStdString();
        EXPECT_EQ(FileMode(probe->fFolder), 0700);
        EXPECT_EQ(ReadFileBytes(probe->fFolder + QStringLiteral("temp.xml")), QByteArray("<x/>"));
    }

    ASSERT_TRUE(first.End());
    // The first folder is gone when its process ends while the second still exists, so each
    // process removes only its own.
    EXPECT_FALSE(QFileInfo::exists(first.fFolder));
    EXPECT_TRUE(QFileInfo::exists(second.fFolder));
    ASSERT_TRUE(second.End());
    EXPECT_FALSE(QFileInfo::exists(second.fFolder));
    // what others put there stays, and nothing of ours is left
    EXPECT_EQ(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), planted);
}

TEST(TempFolder, AProcessUsesThePrivateRuntimeFolder)
{
    QTemporaryDir temp;
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    TProbe probe(environment);
    EXPECT_TRUE(probe.fFolder.startsWith(runtime.path() + u'/')) << probe.fFolder.toStdString();
    ASSERT_TRUE(probe.End());
    // After the probe ends, neither base holds anything.
    EXPECT_TRUE(QDir(runtime.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
}

TEST(Formats, LogTimestampAndDurations)
{
    // The C locale keeps the expected digits independent of the machine's settings.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(platform::FormatLogTimestamp(QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("05.03.2021, 14:07:09"));
    EXPECT_EQ(platform::FormatDuration(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(platform::FormatDuration(59), QStringLiteral("00:00:59"));
    EXPECT_EQ(platform::FormatDuration(3661), QStringLiteral("01:01:01"));
    // Durations wrap at a day: 86400 seconds shows as 00:00:00 and 90061 as 01:01:01.
    EXPECT_EQ(platform::FormatDuration(86400), QStringLiteral("00:00:00"));
    EXPECT_EQ(platform::FormatDuration(86400 + 3661), QStringLiteral("01:01:01"));
    // The smallest 32-bit value gives the same text as its positive counterpart 2147483648.
    EXPECT_EQ(platform::FormatDuration(-2147483647LL - 1), platform::FormatDuration(2147483648LL));
}
