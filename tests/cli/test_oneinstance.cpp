// One copy of the real tonwacht per program folder, against one real boxsim on loopback: a
// second start hands over or is refused, only the first copy writes the journal, a copy killed
// with SIGKILL leaves nothing that blocks the next start, and two folders run side by side.

#include <csignal>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TArguments.h"
#include "TNamedRow.h"
#include "TSingleInstance.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// generous bounds, so that a loaded machine does not fail a test; nothing waits for them
constexpr int kStartMs = 30000;
constexpr int kHandOverMs = 20000;

const QString kShow = QStringLiteral("{\"op\":\"show\"}");
const QString kRaised = QStringLiteral("{\"op\":\"window\",\"state\":\"normal\"}");
const QByteArray kRing = "05.03.21 14:07:09;RING;0;0987654321;4930123456;SIP0;\n";

/// A tonwacht --headless that keeps running, and the JSON lines it wrote so far.
struct TRunningCopy
{
    QProcess Process;
    QStringList Lines;

    /// Reads lines until one equals or contains aText; false when none came in time.
    bool ReadUntil(const QString &aText, int aTimeoutMs = kStartMs)
    {
        return WaitFor(
            [this, &aText] {
                while (Process.canReadLine()) {
                    Lines.append(QString::fromUtf8(Process.readLine().trimmed()));
                    if (Lines.last().contains(aText))
                        return true;
                }
                return false;
            },
            aTimeoutMs);
    }
};

/// How a start that ran to its end ended.
struct TEnded
{
    bool Finished = false;
    int Exit = -1;
    QByteArray Errors;
};

class OneCopyPerFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        fRouter.start(QStringLiteral(BOXSIM_EXE), {});
        ASSERT_TRUE(fRouter.waitForStarted(5000));
        ASSERT_TRUE(WaitFor([this] { return fRouter.canReadLine(); }, kStartMs));
        fReady = QJsonDocument::fromJson(fRouter.readLine()).object();
        ASSERT_GT(fReady.value(QStringLiteral("callmonitor")).toInt(), 0);
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(fRuntime.isValid());
        ASSERT_TRUE(WriteSettings(fHome.path()));
    }

    void TearDown() override
    {
        for (auto &copy : fCopies) {
            if (copy->Process.state() != QProcess::NotRunning) {
                copy->Process.kill();
                copy->Process.waitForFinished(5000);
            }
        }
        fRouter.kill();
        fRouter.waitForFinished(5000);
    }

    /// Settings that point every request at boxsim; aHome has no trailing "/".
    bool WriteSettings(const QString &aHome) const
    {
        const QByteArray web = QByteArray::number(fReady.value(QStringLiteral("web")).toInt());
        const QByteArray rating = QByteArray::number(fReady.value(QStringLiteral("rating")).toInt());
        const QByteArray port = QByteArray::number(fReady.value(QStringLiteral("callmonitor")).toInt());
        return WriteFileBytes(aHome + QStringLiteral("/fritz_config.cfg"),
                              "[MAIN]\r\nIP=127.0.0.1\r\nport=" + port + "\r\nwebport=" + web
                                  + "\r\nIP_EXTERN=http://127.0.0.1:" + web
                                  + "/checkip\r\ntellows_host=127.0.0.1:" + rating + "\r\n");
    }

    /// No display; the desktop program draws off screen; the hand-over sockets live in a
    /// runtime folder of the test's own.
    QProcessEnvironment Environment(const QString &aHome) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TONWACHT_HOME"), aHome);
        environment.insert(QStringLiteral("TONWACHT_HANDOVER_MS"), QString::number(kHandOverMs));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), fRuntime.path());
        return environment;
    }

    /// Starts tonwacht --headless in aHome and waits until its window was shown.
    TRunningCopy &StartHeadless(const QString &aHome)
    {
        fCopies.push_back(std::make_unique<TRunningCopy>());
        TRunningCopy &copy = *fCopies.back();
        copy.Process.setProcessEnvironment(Environment(aHome));
        copy.Process.setWorkingDirectory(aHome);
        copy.Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.Process.start(QStringLiteral(TONWACHT_EXE), {QStringLiteral("--headless")});
        EXPECT_TRUE(copy.Process.waitForStarted(5000));
        EXPECT_TRUE(copy.ReadUntil(kShow)) << "no window shown";
        return copy;
    }

    /// Runs one more start of tonwacht in aHome to its end.
    TEnded RunSecond(const QString &aHome, const QStringList &aArguments, const QProcessEnvironment &aEnvironment = {})
    {
        QProcess process;
        process.setProcessEnvironment(aEnvironment.isEmpty() ? Environment(aHome) : aEnvironment);
        process.setWorkingDirectory(aHome);
        process.start(QStringLiteral(TONWACHT_EXE), aArguments);
        TEnded ended;
        if (!process.waitForStarted(5000))
            return ended;
        ended.Finished = process.waitForFinished(kStartMs);
        if (!ended.Finished) {
            process.kill();
            process.waitForFinished(5000);
            return ended;
        }
        ended.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        ended.Errors = process.readAllStandardError();
        return ended;
    }

    /// Ends a copy with SIGTERM; it then writes what is pending and exits with 0.
    static void Stop(TRunningCopy &aCopy)
    {
        aCopy.Process.terminate();
        ASSERT_TRUE(aCopy.Process.waitForFinished(kStartMs));
        EXPECT_EQ(aCopy.Process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(aCopy.Process.exitCode(), 0);
    }

    static QList<QByteArray> JournalLines(const QString &aHome)
    {
        QList<QByteArray> lines = ReadFileBytes(aHome + QStringLiteral("/fritzcalls.txt")).split('\n');
        lines.removeAll(QByteArray());
        lines.removeAll(QByteArray("\r"));
        return lines;
    }

    /// A first copy runs, a second start with aArguments ends with aExit (with aRefused, after
    /// the one line "Tonwacht läuft bereits …"), and a call gets one journal line.
    void SecondStartLeavesTheJournalToTheFirst(const QStringList &aArguments, int aExit, bool aRefused)
    {
        TRunningCopy &first = StartHeadless(fHome.path());
        ASSERT_FALSE(HasFailure());

        const TEnded second = RunSecond(fHome.path(), aArguments);
        ASSERT_TRUE(second.Finished) << "the second start did not end";
        EXPECT_EQ(second.Exit, aExit) << second.Errors.toStdString();
        EXPECT_EQ(second.Errors, aRefused ? RunningLine(fHome.path()) : QByteArray());

        fRouter.write(kRing);
        ASSERT_TRUE(first.ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
        Stop(first);
        const QList<QByteArray> journal = JournalLines(fHome.path());
        ASSERT_EQ(journal.size(), 1) << ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))).toStdString();
        EXPECT_TRUE(journal.first().contains("0987654321")) << journal.first().toStdString();
    }

    static QByteArray RunningLine(const QString &aHome)
    {
        return "tonwacht: Tonwacht läuft bereits für den Programmordner " + aHome.toUtf8() + "/\n";
    }

    QProcess fRouter;
    QJsonObject fReady;
    QTemporaryDir fHome;
    QTemporaryDir fRuntime;
    std::vector<std::unique_ptr<TRunningCopy>> fCopies;
};

struct TSecondStartRow : TNamedRow<TSecondStartRow>
{
    QStringList Arguments;
    int Exit;
    bool Refused; ///< standard error holds the one line "Tonwacht läuft bereits …"
};

class SecondStart : public OneCopyPerFolder, public testing::WithParamInterface<TSecondStartRow>
{};

TEST_P(SecondStart, EndsAndLeavesTheJournalToTheFirst)
{
    const TSecondStartRow &row = GetParam();
    SecondStartLeavesTheJournalToTheFirst(row.Arguments, row.Exit, row.Refused);
}

const TSecondStartRow kSecondStartRows[] = {
    {"DesktopHandsOver", {}, 0, false},
    {"DesktopToTrayHandsOver", Args({"/tray"}), 0, false},
    {"HeadlessIsRefused", Args({"--headless"}), 1, true},
    {"HeadlessToTrayIsRefused", Args({"/tray", "--headless"}), 1, true},
};

INSTANTIATE_TEST_SUITE_P(OneFolder, SecondStart, testing::ValuesIn(kSecondStartRows),
                         [](const testing::TestParamInfo<TSecondStartRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

struct TUnusableLockRow : TNamedRow<TUnusableLockRow>
{
    /// Puts the unusable thing at aLockPath.
    bool (*Make)(const QString &aLockPath);
    QStringList Arguments; ///< of the second start
    int Exit;
    bool Refused;
};

bool MakeFolder(const QString &aLockPath)
{
    return QDir().mkdir(aLockPath);
}

bool MakeFifo(const QString &aLockPath)
{
    return ::mkfifo(QFile::encodeName(aLockPath).constData(), 0644) == 0;
}

bool MakeLinkToNowhere(const QString &aLockPath)
{
    return ::symlink("/nonexistent/tonwacht.lock", QFile::encodeName(aLockPath).constData()) == 0;
}

class UnusableLockFile : public OneCopyPerFolder, public testing::WithParamInterface<TUnusableLockRow>
{};

TEST_P(UnusableLockFile, SecondStartStillEndsAndOneJournalLine)
{
    const TUnusableLockRow &row = GetParam();
    ASSERT_TRUE(row.Make(fHome.filePath(QStringLiteral("tonwacht.lock"))));
    SecondStartLeavesTheJournalToTheFirst(row.Arguments, row.Exit, row.Refused);
}

const TUnusableLockRow kUnusableLockRows[] = {
    {"FolderHeadlessIsRefused", MakeFolder, Args({"--headless"}), 1, true},
    {"FolderDesktopHandsOver", MakeFolder, {}, 0, false},
    {"FifoHeadlessIsRefused", MakeFifo, Args({"--headless"}), 1, true},
    {"LinkDesktopHandsOver", MakeLinkToNowhere, Args({"/tray"}), 0, false},
};

INSTANTIATE_TEST_SUITE_P(LockFile, UnusableLockFile, testing::ValuesIn(kUnusableLockRows),
                         [](const testing::TestParamInfo<TUnusableLockRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

TEST_F(OneCopyPerFolder, NoLockAtAllRefusesToStart)
{
    ASSERT_TRUE(QDir().mkdir(fHome.filePath(QStringLiteral("tonwacht.lock"))));
    // the private folder of the folder lock cannot be made either
    ASSERT_TRUE(WriteFileBytes(shell::InstanceSocketFolder(fRuntime.path()), "in the way"));
    const TEnded start = RunSecond(fHome.path(), {QStringLiteral("--headless")});
    ASSERT_TRUE(start.Finished);
    EXPECT_EQ(start.Exit, 1);
    EXPECT_TRUE(start.Errors.startsWith("tonwacht: Tonwacht startet nicht, denn ein zweiter Start für den "
                                        "Programmordner "))
        << start.Errors.toStdString();
    EXPECT_EQ(start.Errors.count('\n'), 1) << start.Errors.toStdString();
    EXPECT_FALSE(QFile::exists(fHome.filePath(QStringLiteral("fritzcalls.txt"))));
}

TEST_F(OneCopyPerFolder, HandOverRaisesTheWindowUnlessToTheTray)
{
    TRunningCopy &first = StartHeadless(fHome.path());
    ASSERT_FALSE(HasFailure());

    // "/tray" leaves the window as it is: its hand-over is answered only after the first copy
    // acted on it, so a window operation would stand before the call's balloon
    TEnded second = RunSecond(fHome.path(), Args({"/tray"}));
    ASSERT_EQ(second.Exit, 0) << second.Errors.toStdString();
    fRouter.write(kRing);
    ASSERT_TRUE(first.ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    const qsizetype shown = first.Lines.indexOf(kShow);
    for (qsizetype i = shown + 1; i < first.Lines.size(); ++i)
        EXPECT_FALSE(first.Lines.at(i).startsWith(QStringLiteral("{\"op\":\"window\"")))
            << first.Lines.at(i).toStdString();

    // any other first argument, or none, brings the window back
    for (const QStringList &arguments : {QStringList(), Args({"x", "/tray"}), Args({"/TRAY"})}) {
        first.Lines.clear();
        second = RunSecond(fHome.path(), arguments);
        ASSERT_EQ(second.Exit, 0) << second.Errors.toStdString();
        ASSERT_TRUE(first.ReadUntil(QStringLiteral("\"op\":\"window\""))) << arguments.join(u' ').toStdString();
        EXPECT_EQ(first.Lines.last(), kRaised);
    }
    Stop(first);
}

TEST_F(OneCopyPerFolder, HandOverDuringStartUpWaitsForTheFirstShowing)
{
    // a long start-up pause: the hand-over comes while the first copy is still starting
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                               ReadFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg"))) + "WARTE=4\r\n"));
    fCopies.push_back(std::make_unique<TRunningCopy>());
    TRunningCopy &first = *fCopies.back();
    first.Process.setProcessEnvironment(Environment(fHome.path()));
    first.Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.Process.start(QStringLiteral(TONWACHT_EXE), {QStringLiteral("--headless")});
    ASSERT_TRUE(first.Process.waitForStarted(5000));
    // it listens once it holds the lock; a second start before that would be the one to run
    const QString socket = shell::InstanceSocketPath(shell::InstanceSocketFolder(fRuntime.path()), fHome.path());
    ASSERT_TRUE(WaitForFile(socket, kStartMs));

    const TEnded second = RunSecond(fHome.path(), {});
    ASSERT_EQ(second.Exit, 0) << second.Errors.toStdString();
    ASSERT_TRUE(first.ReadUntil(QStringLiteral("\"op\":\"window\"")));
    const qsizetype shown = first.Lines.indexOf(kShow);
    ASSERT_GE(shown, 0) << "raised before the window was shown";
    EXPECT_EQ(first.Lines.last(), kRaised);
    EXPECT_EQ(first.Lines.mid(shown + 1).count(kRaised), 1);
    Stop(first);
}

TEST_F(OneCopyPerFolder, FirstThatDoesNotAnswerStillKeepsTheJournalItsOwn)
{
    TRunningCopy &first = StartHeadless(fHome.path());
    ASSERT_FALSE(HasFailure());
    // a stopped process neither reads nor answers, yet holds its lock
    ASSERT_EQ(::kill(pid_t(first.Process.processId()), SIGSTOP), 0);
    QProcessEnvironment environment = Environment(fHome.path());
    environment.insert(QStringLiteral("TONWACHT_HANDOVER_MS"), QStringLiteral("300"));
    const TEnded second = RunSecond(fHome.path(), {}, environment);
    ::kill(pid_t(first.Process.processId()), SIGCONT);
    ASSERT_TRUE(second.Finished);
    EXPECT_EQ(second.Exit, 1);
    EXPECT_EQ(second.Errors, RunningLine(fHome.path()).chopped(1) + ", antwortet aber nicht\n");

    fRouter.write(kRing);
    ASSERT_TRUE(first.ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    Stop(first);
    EXPECT_EQ(JournalLines(fHome.path()).size(), 1);
}

TEST_F(OneCopyPerFolder, CopyKilledWithSigkillDoesNotBlockTheNextStart)
{
    TRunningCopy &killed = StartHeadless(fHome.path());
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(::kill(pid_t(killed.Process.processId()), SIGKILL), 0);
    ASSERT_TRUE(killed.Process.waitForFinished(kStartMs));
    ASSERT_TRUE(QFile::exists(fHome.filePath(QStringLiteral("tonwacht.lock"))));

    TRunningCopy &next = StartHeadless(fHome.path());
    ASSERT_FALSE(HasFailure());
    // the killed copy's socket file is replaced: the new copy takes hand-overs
    const TEnded second = RunSecond(fHome.path(), {});
    ASSERT_EQ(second.Exit, 0) << second.Errors.toStdString();
    ASSERT_TRUE(next.ReadUntil(QStringLiteral("\"op\":\"window\"")));
    EXPECT_EQ(next.Lines.last(), kRaised);

    fRouter.write(kRing);
    ASSERT_TRUE(next.ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    Stop(next);
    EXPECT_EQ(JournalLines(fHome.path()).size(), 1);
}

TEST_F(OneCopyPerFolder, TwoFoldersRunSideBySide)
{
    QTemporaryDir otherHome;
    ASSERT_TRUE(otherHome.isValid());
    ASSERT_TRUE(WriteSettings(otherHome.path()));
    TRunningCopy &first = StartHeadless(fHome.path());
    TRunningCopy &other = StartHeadless(otherHome.path());
    ASSERT_FALSE(HasFailure());

    // each copy takes the hand-overs of its own folder only
    const TEnded second = RunSecond(otherHome.path(), {});
    ASSERT_EQ(second.Exit, 0) << second.Errors.toStdString();
    ASSERT_TRUE(other.ReadUntil(QStringLiteral("\"op\":\"window\"")));

    fRouter.write(kRing);
    ASSERT_TRUE(first.ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    ASSERT_TRUE(other.ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    Stop(first);
    Stop(other);
    EXPECT_FALSE(first.Lines.contains(kRaised));
    EXPECT_EQ(JournalLines(fHome.path()).size(), 1);
    EXPECT_EQ(JournalLines(otherHome.path()).size(), 1);
}

} // namespace
