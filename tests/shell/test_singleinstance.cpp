// The lock and the hand-over of TSingleInstance in one process: two objects for one program
// folder stand for two starts (flock() locks of two opens conflict within one process too).
// The socket folder lives under a runtime folder of the test's own.

#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TInstanceMessage.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TSingleInstance.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// Each test gets a runtime folder and a program folder of its own, with XDG_RUNTIME_DIR pointed at
// the former, and a first copy that has already claimed the program folder; a further
// TSingleInstance on the same folder plays a second start.
class SingleInstanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fRuntime.isValid());
        ASSERT_TRUE(fFolder.isValid());
        // Both the old value and whether it was set at all are kept, so that TearDown can tell an
        // empty variable from a missing one and put back exactly what was there.
        fOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        fHadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        // Set before the first copy exists, so that the private socket folder and the folder lock
        // land under the test's own runtime folder, where the tests below look for them.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fRuntime.path()));
        // Derived fixtures put an unusable thing at the lock path here, before the claim below, so
        // the first copy meets it on its very first claim.
        PrepareFolder();
        fFirst = std::make_unique<TSingleInstance>(fFolder.path());
        // With false as its second argument, Claim tries no hand-over; the tests pass true and a
        // time-out in milliseconds when a second start should hand its arguments over.
        ASSERT_EQ(fFirst->Claim({}, false), TInstanceClaim::First);
        // Every hand-over the first copy takes is appended whole, so a test can compare fReceived
        // with the exact list of argument lists it expects.
        QObject::connect(fFirst.get(), &TSingleInstance::ArgumentsReceived,
                         [this](const QStringList &aArguments) { fReceived.append(aArguments); });
    }

    void TearDown() override
    {
        // The first copy goes before the environment is put back, so its locks and socket are
        // released while XDG_RUNTIME_DIR still names the test's runtime folder.
        fFirst.reset();
        if (fHadRuntime)
            qputenv("XDG_RUNTIME_DIR", fOldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    /// Puts what a test needs into the program folder before the first copy claims it.
    virtual void PrepareFolder() {}

    QString LockPath() const { return fFolder.filePath(QStringLiteral("tonwacht.lock")); }

    /// A second start's claim, made on a thread of its own while this one handles the first
    /// copy's events, as two processes would.
    TInstanceClaim ClaimFromSecond(const QStringList &aArguments, int aTimeoutMs = 20000)
    {
        // A claim with a hand-over blocks until the first copy answers or its time runs out; the
        // first copy can only answer from this thread's event loop, which WaitFor keeps turning
        // while the claim runs on the other thread.
        TSingleInstance second(fFolder.path());
        std::atomic<bool> done {false};
        TInstanceClaim claim = TInstanceClaim::First;
        std::thread thread([&] {
            claim = second.Claim(aArguments, true, aTimeoutMs);
            done = true;
        });
        // The bound lies ten seconds above the claim's own time-out, so the claim ends first; the
        // result is not checked because join waits in any case, and claim is read only after the
        // join.
        WaitFor([&done] { return done.load(); }, aTimeoutMs + 10000);
        thread.join();
        return claim;
    }

    QTemporaryDir fRuntime;
    QTemporaryDir fFolder;
    QByteArray fOldRuntime;
    bool fHadRuntime = false;
    std::unique_ptr<TSingleInstance> fFirst;
    QList<QStringList> fReceived;
};

TEST_F(SingleInstanceTest, SecondClaimFindsTheFirstUntilItEnds)
{
    TSingleInstance second(fFolder.path());
    // Without a hand-over the second start only learns that the folder is taken.
    EXPECT_EQ(second.Claim({}, false), TInstanceClaim::Running);
    EXPECT_EQ(second.RunningText(), QStringLiteral("Tonwacht läuft bereits für den Programmordner ") + fFolder.path());
    // the first copy does not listen: the hand-over gives up after its time
    EXPECT_EQ(second.Claim({}, true, 100), TInstanceClaim::Running);
    // A hand-over that timed out adds a clause saying the first copy does not answer.
    EXPECT_TRUE(second.RunningText().endsWith(QStringLiteral(", antwortet aber nicht")));

    // Ending the first copy releases its lock, so the same second object now claims the folder
    // itself, and with no warning.
    fFirst.reset();
    EXPECT_EQ(second.Claim({}, false), TInstanceClaim::First);
    EXPECT_TRUE(second.Warning().isEmpty());
}

// flock() locks belong to the open file description, which a child started while it is open would
// share; the next claim succeeding while sleep still runs shows the child did not keep the lock.
TEST_F(SingleInstanceTest, ProgramsStartedByTheCopyDoNotKeepItsLock)
{
    // an action, a script or the opener may outlive the program
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(child.waitForStarted(5000));
    fFirst.reset();
    TSingleInstance next(fFolder.path());
    EXPECT_EQ(next.Claim({}, false), TInstanceClaim::First);
    child.kill();
    child.waitForFinished(5000);
}

TEST_F(SingleInstanceTest, HandsArgumentsOverToTheListeningCopy)
{
    QString reason;
    // Listen reports failure through its return value and puts the cause into reason.
    ASSERT_TRUE(fFirst->Listen(reason)) << reason.toStdString();
    EXPECT_EQ(FileMode(QFileInfo(fFirst->SocketPath()).path()), 0700);

    // A non-ASCII argument and an empty one must both survive the hand-over, since the comparison
    // below is of the whole list.
    const QStringList arguments {QStringLiteral("/tray"), QStringLiteral("Grüße"), QString()};
    EXPECT_EQ(ClaimFromSecond(arguments), TInstanceClaim::HandedOver);
    EXPECT_EQ(fReceived, QList<QStringList> {arguments});
}

TEST_F(SingleInstanceTest, StaleSocketFileIsReplaced)
{
    // what a copy killed with SIGKILL leaves behind
    const QString folder = QFileInfo(fFirst->SocketPath()).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A regular file holds the socket's path; Listen must replace it, and the hand-over below
    // shows a live socket took its place.
    ASSERT_TRUE(WriteFileBytes(fFirst->SocketPath(), "stale"));
    QString reason;
    ASSERT_TRUE(fFirst->Listen(reason)) << reason.toStdString();
    EXPECT_EQ(ClaimFromSecond({}), TInstanceClaim::HandedOver);
    EXPECT_EQ(fReceived.size(), 1);
}

// A socket folder that others may read and enter makes Listen refuse, give a reason and leave no
// socket behind.
TEST_F(SingleInstanceTest, SocketFolderOthersMayEnterIsNotUsed)
{
    const QString folder = QFileInfo(fFirst->SocketPath()).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(
        folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    QString reason;
    EXPECT_FALSE(fFirst->Listen(reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFile::exists(fFirst->SocketPath()));
}

TEST_F(SingleInstanceTest, HoldsTheFolderLockInThePrivateFolderToo)
{
    EXPECT_TRUE(fFirst->Warning().isEmpty());
    ASSERT_FALSE(fFirst->FolderLockFile().isEmpty());
    // The folder lock sits in the private socket folder under the test's runtime folder, and that
    // folder is closed to others as the socket's is.
    EXPECT_EQ(QFileInfo(fFirst->FolderLockFile()).path(), shell::InstanceSocketFolder(fRuntime.path()));
    EXPECT_EQ(FileMode(QFileInfo(fFirst->FolderLockFile()).path()), 0700);
    // another name of the same folder names the same lock
    const QString link = fRuntime.filePath(QStringLiteral("other-name"));
    ASSERT_EQ(::symlink(QFile::encodeName(fFolder.path()).constData(), QFile::encodeName(link).constData()), 0);
    // Named through a symlink, the same program folder yields the same lock file, so two starts
    // that spell the folder differently still meet.
    EXPECT_EQ(TSingleInstance(link).FolderLockFile(), fFirst->FolderLockFile());
}

TEST_F(SingleInstanceTest, LockFileMadeUnusableAfterTheFirstStartStillFindsIt)
{
    // the first copy holds its lock on the file that was there; a later start finds a folder
    ASSERT_TRUE(QFile::rename(LockPath(), LockPath() + QStringLiteral(".old")));
    ASSERT_TRUE(QDir().mkdir(LockPath()));
    TSingleInstance second(fFolder.path());
    EXPECT_EQ(second.Claim({}, false), TInstanceClaim::Running);
}

TEST_F(SingleInstanceTest, UnusablePrivateFolderLeavesTheLockFileAlone)
{
    // The fixture's copy goes first so the private folder can be replaced by a regular file; a
    // start then has only the lock file, which is enough to claim without a warning and to turn a
    // second start away.
    fFirst.reset();
    const QString sockets = shell::InstanceSocketFolder(fRuntime.path());
    ASSERT_TRUE(QDir(sockets).removeRecursively());
    ASSERT_TRUE(WriteFileBytes(sockets, "in the way"));
    TSingleInstance first(fFolder.path());
    ASSERT_EQ(first.Claim({}, false), TInstanceClaim::First);
    EXPECT_TRUE(first.Warning().isEmpty()) << first.Warning().toStdString();
    TSingleInstance second(fFolder.path());
    EXPECT_EQ(second.Claim({}, false), TInstanceClaim::Running);
}

TEST_F(SingleInstanceTest, NoLockAtAllRefusesTheStart)
{
    fFirst.reset();
    ASSERT_TRUE(QFile::remove(LockPath()));
    ASSERT_TRUE(QDir().mkdir(LockPath()));
    const QString sockets = shell::InstanceSocketFolder(fRuntime.path());
    ASSERT_TRUE(QDir(sockets).removeRecursively());
    ASSERT_TRUE(WriteFileBytes(sockets, "in the way"));

    TSingleInstance start(fFolder.path());
    // With neither the lock file nor the private folder usable, the start is refused as NoLock
    // even though a hand-over was asked for.
    EXPECT_EQ(start.Claim({}, true, 100), TInstanceClaim::NoLock);
    const QString warning = start.Warning();
    EXPECT_TRUE(warning.startsWith(
        QStringLiteral("Tonwacht startet nicht, denn ein zweiter Start für den Programmordner ") + fFolder.path()
        + QStringLiteral(" wäre nicht zu erkennen. Die Sperrdatei ") + LockPath()
        + QStringLiteral(
            " kann nicht benutzt werden: an ihrer Stelle steht ein Ordner, keine gewöhnliche Datei; die Sperre ")))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(sockets)) << warning.toStdString();
    // nothing is held, so nothing listens
    QString reason;
    // Listen still returns true, but makes no socket, since no lock is held.
    EXPECT_TRUE(start.Listen(reason));
    EXPECT_FALSE(QFile::exists(start.SocketPath()));
}

// One kind of unusable lock path; fName, used for the test names, comes from TNamedRow.
struct TLockFileRow : TNamedRow<TLockFileRow>
{
    /// Puts the unusable thing at aLockPath in aFolder.
    bool (*Make)(const QString &aLockPath, const QString &aFolder);
    const char *Reason;  ///< what the warning says of it
    bool ChmodStopsRoot; ///< the row means nothing to root, whom file modes do not stop
};

bool MakeFolder(const QString &aLockPath, const QString &)
{
    return QDir().mkdir(aLockPath);
}

bool MakeLinkToNowhere(const QString &aLockPath, const QString &aFolder)
{
    // The link points at a name in the program folder where nothing is; the test later checks that
    // nothing was created there through it.
    return ::symlink(QFile::encodeName(QDir(aFolder).filePath(QStringLiteral("nowhere"))).constData(),
                     QFile::encodeName(aLockPath).constData())
        == 0;
}

bool MakeLinkToAFile(const QString &aLockPath, const QString &aFolder)
{
    const QString target = QDir(aFolder).filePath(QStringLiteral("target"));
    return WriteFileBytes(target, "")
        && ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(aLockPath).constData()) == 0;
}

bool MakeFifo(const QString &aLockPath, const QString &)
{
    return ::mkfifo(QFile::encodeName(aLockPath).constData(), 0644) == 0;
}

bool MakeUnreadableFile(const QString &aLockPath, const QString &)
{
    // Mode 0 stops every user but root from opening the file, which is why this row sets
    // ChmodStopsRoot.
    return WriteFileBytes(aLockPath, "") && ::chmod(QFile::encodeName(aLockPath).constData(), 0) == 0;
}

mode_t KindOf(const QString &aPath)
{
    struct stat info = {};
    // lstat looks at the path itself, so a link is reported as a link and not as its target; 0
    // stands for a path where nothing is.
    return ::lstat(QFile::encodeName(aPath).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

class UnusableLockFile : public SingleInstanceTest, public testing::WithParamInterface<TLockFileRow>
{
protected:
    void PrepareFolder() override
    {
        if (GetParam().ChmodStopsRoot && ::geteuid() == 0)
            GTEST_SKIP() << "file modes do not stop root";
        ASSERT_TRUE(GetParam().Make(LockPath(), fFolder.path()));
        // Recorded once the thing is made, so the test can check at the end that neither copy
        // changed its kind.
        fKind = KindOf(LockPath());
    }

    mode_t fKind = 0;
};

TEST_P(UnusableLockFile, TwoStartsStillFindEachOtherThroughTheFolderLock)
{
    const TLockFileRow &row = GetParam();
    // The warning names the lock path, the row's reason and the folder lock file used in its
    // place.
    EXPECT_EQ(fFirst->Warning(),
              QStringLiteral("Die Sperrdatei ") + LockPath() + QStringLiteral(" kann nicht benutzt werden: ")
                  + QString::fromUtf8(row.Reason) + QStringLiteral("; gesperrt wird stattdessen über ")
                  + fFirst->FolderLockFile());
    TSingleInstance second(fFolder.path());
    EXPECT_EQ(second.Claim({}, false), TInstanceClaim::Running);

    // the hand-over works as with the lock file
    QString reason;
    ASSERT_TRUE(fFirst->Listen(reason)) << reason.toStdString();
    EXPECT_EQ(ClaimFromSecond({QStringLiteral("/tray")}), TInstanceClaim::HandedOver);
    EXPECT_EQ(fReceived, QList<QStringList> {{QStringLiteral("/tray")}});

    // Once the first copy ends, the folder lock is free and the second start claims it.
    fFirst.reset();
    EXPECT_EQ(second.Claim({}, false), TInstanceClaim::First);
    // what stands at the lock file's place is left as it was, and a link made nothing
    EXPECT_EQ(KindOf(LockPath()), fKind);
    EXPECT_FALSE(QFile::exists(fFolder.filePath(QStringLiteral("nowhere"))));
}

const TLockFileRow kLockFileRows[] = {
    {"Folder", MakeFolder, "an ihrer Stelle steht ein Ordner, keine gewöhnliche Datei", false},
    {"LinkToNowhere", MakeLinkToNowhere, "an ihrer Stelle steht ein symbolischer Verweis, keine gewöhnliche Datei",
     false},
    {"LinkToAFile", MakeLinkToAFile, "an ihrer Stelle steht ein symbolischer Verweis, keine gewöhnliche Datei", false},
    {"Fifo", MakeFifo, "an ihrer Stelle steht eine Pipe (FIFO), keine gewöhnliche Datei", false},
    {"FileTheUserMayNotOpen", MakeUnreadableFile, "Permission denied", true},
};

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableLockFile, testing::ValuesIn(kLockFileRows),
                         [](const testing::TestParamInfo<TLockFileRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

struct TBadSenderRow : TNamedRow<TBadSenderRow>
{
    QByteArray Bytes;
    bool KeepOpen; ///< the sender stays connected: the receive time-out ends it
};

class BadSender : public SingleInstanceTest, public testing::WithParamInterface<TBadSenderRow>
{};

TEST_P(BadSender, GetsNoAnswerAndChangesNothing)
{
    const TBadSenderRow &row = GetParam();
    QString reason;
    // A short receive time-out lets the rows whose sender stays connected end well within the
    // WaitFor bound.
    fFirst->SetReceiveTimeoutMs(200);
    ASSERT_TRUE(fFirst->Listen(reason)) << reason.toStdString();

    // as many as the copy reads from at once: each must give its place back
    for (int i = 0; i < TSingleInstance::kMaxConnections; ++i) {
        QLocalSocket sender;
        sender.connectToServer(fFirst->SocketPath());
        ASSERT_TRUE(WaitFor([&sender] { return sender.state() == QLocalSocket::ConnectedState; }));
        sender.write(row.Bytes);
        if (row.KeepOpen) {
            // The sender stays connected, so only the copy's receive time-out can end the
            // connection.
            ASSERT_TRUE(WaitFor([&sender] { return sender.state() == QLocalSocket::UnconnectedState; }, 20000))
                << "the receiving copy kept the connection";
        } else {
            ASSERT_TRUE(WaitFor([&sender] { return sender.bytesToWrite() == 0; }));
            sender.disconnectFromServer();
        }
        // The copy sends no bytes back to any bad sender.
        EXPECT_TRUE(sender.readAll().isEmpty());
    }

    // the copy still takes a good hand-over, and acts on that one only
    EXPECT_EQ(ClaimFromSecond({QStringLiteral("ok")}), TInstanceClaim::HandedOver);
    EXPECT_EQ(fReceived, QList<QStringList> {{QStringLiteral("ok")}});
}

// Each row is a message the copy must reject: cut one byte short with the sender gone or still
// connected, a length field beyond the bound, bytes of another protocol, and a valid empty message
// followed by more bytes, which is not acted on either since fReceived holds only the good
// hand-over.
const TBadSenderRow kBadSenderRows[] = {
    {"CutShortAndGone", TInstanceMessage::Encode({QStringLiteral("/tray")}).chopped(1), false},
    {"CutShortAndSilent", TInstanceMessage::Encode({QStringLiteral("/tray")}).chopped(1), true},
    {"LengthAboveTheBound", QByteArray("TWA1\x7F\xFF\xFF\xFF", 8), true},
    {"OtherMagic", QByteArray("GET / HTTP/1.0\r\n\r\n"), true},
    {"BytesAfterTheMessage", TInstanceMessage::Encode({}) + "more", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, BadSender, testing::ValuesIn(kBadSenderRows),
                         [](const testing::TestParamInfo<TBadSenderRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

} // namespace
