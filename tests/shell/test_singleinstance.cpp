// The lock and the hand-over of TSingleInstance in one process: two objects for one program
// folder stand for two starts (flock() locks of two opens conflict within one process too).
// The socket folder lives under a runtime folder of the test's own.

#include <atomic>
#include <memory>
#include <thread>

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

class SingleInstanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fRuntime.isValid());
        ASSERT_TRUE(fFolder.isValid());
        fOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        fHadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fRuntime.path()));
        fFirst = std::make_unique<TSingleInstance>(fFolder.path());
        ASSERT_EQ(fFirst->Claim({}, false), TInstanceClaim::First);
        QObject::connect(fFirst.get(), &TSingleInstance::ArgumentsReceived,
                         [this](const QStringList &aArguments) { fReceived.append(aArguments); });
    }

    void TearDown() override
    {
        fFirst.reset();
        if (fHadRuntime)
            qputenv("XDG_RUNTIME_DIR", fOldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    /// A second start's claim, made on a thread of its own while this one handles the first
    /// copy's events, as two processes would.
    TInstanceClaim ClaimFromSecond(const QStringList &aArguments, int aTimeoutMs = 20000)
    {
        TSingleInstance second(fFolder.path());
        std::atomic<bool> done {false};
        TInstanceClaim claim = TInstanceClaim::First;
        std::thread thread([&] {
            claim = second.Claim(aArguments, true, aTimeoutMs);
            done = true;
        });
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
    EXPECT_EQ(second.Claim({}, false), TInstanceClaim::Running);
    EXPECT_EQ(second.RunningText(), QStringLiteral("Tonwacht läuft bereits für den Programmordner ") + fFolder.path());
    // the first copy does not listen: the hand-over gives up after its time
    EXPECT_EQ(second.Claim({}, true, 100), TInstanceClaim::Running);
    EXPECT_TRUE(second.RunningText().endsWith(QStringLiteral(", antwortet aber nicht")));

    fFirst.reset();
    EXPECT_EQ(second.Claim({}, false), TInstanceClaim::First);
    EXPECT_TRUE(second.Warning().isEmpty());
}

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
    ASSERT_TRUE(fFirst->Listen(reason)) << reason.toStdString();
    EXPECT_EQ(FileMode(QFileInfo(fFirst->SocketPath()).path()), 0700);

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
    ASSERT_TRUE(WriteFileBytes(fFirst->SocketPath(), "stale"));
    QString reason;
    ASSERT_TRUE(fFirst->Listen(reason)) << reason.toStdString();
    EXPECT_EQ(ClaimFromSecond({}), TInstanceClaim::HandedOver);
    EXPECT_EQ(fReceived.size(), 1);
}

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
    fFirst->SetReceiveTimeoutMs(200);
    ASSERT_TRUE(fFirst->Listen(reason)) << reason.toStdString();

    // as many as the copy reads from at once: each must give its place back
    for (int i = 0; i < TSingleInstance::kMaxConnections; ++i) {
        QLocalSocket sender;
        sender.connectToServer(fFirst->SocketPath());
        ASSERT_TRUE(WaitFor([&sender] { return sender.state() == QLocalSocket::ConnectedState; }));
        sender.write(row.Bytes);
        if (row.KeepOpen) {
            ASSERT_TRUE(WaitFor([&sender] { return sender.state() == QLocalSocket::UnconnectedState; }, 20000))
                << "the receiving copy kept the connection";
        } else {
            ASSERT_TRUE(WaitFor([&sender] { return sender.bytesToWrite() == 0; }));
            sender.disconnectFromServer();
        }
        EXPECT_TRUE(sender.readAll().isEmpty());
    }

    // the copy still takes a good hand-over, and acts on that one only
    EXPECT_EQ(ClaimFromSecond({QStringLiteral("ok")}), TInstanceClaim::HandedOver);
    EXPECT_EQ(fReceived, QList<QStringList> {{QStringLiteral("ok")}});
}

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
