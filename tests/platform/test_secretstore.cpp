// The router password in a real Secret Service (gnome-keyring) on a session bus of the
// test's own; and what a program hears where there is none.

#include <memory>
#include <optional>

#include <QDir>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TPrivateKeyring.h"
#include "TSecretStore.h"
#include "TWaitFor.h"

namespace {

// AddGlobalTestEnvironment takes ownership and calls the environment's SetUp before the first test
// and its TearDown after the last. Holding the result in a constant makes the registration run
// during static initialization.
[[maybe_unused]] const testing::Environment *const kKeyring =
    testing::AddGlobalTestEnvironment(new TKeyringEnvironment);

// generous bounds so that a test cannot hang; nothing depends on them being short
constexpr int kWaitMs = 20000;

using platform::TSecretError;
using platform::TSecretResult;

/// Runs one operation of the store and waits for its result.
class SecretStore : public testing::Test
{
protected:
    void SetUp() override { REQUIRE_KEYRING(); }

    // Each operation hands fContext and a completion callback to the store, and Wait turns the
    // asynchronous answer into a return value.
    TSecretResult Read(const QString &aKey)
    {
        return Wait([&](auto aDone) { fStore.Read(aKey, &fContext, aDone); });
    }
    TSecretResult Write(const QString &aKey, const QString &aSecret)
    {
        return Wait([&](auto aDone) { fStore.Write(aKey, aSecret, &fContext, aDone); });
    }
    TSecretResult Remove(const QString &aKey)
    {
        return Wait([&](auto aDone) { fStore.Remove(aKey, &fContext, aDone); });
    }

    // fContext is the receiver passed with every call. The last test shows that an answer whose
    // receiver is gone is dropped.
    platform::TKeychainStore fStore;
    QObject fContext;

private:
    template<typename TStart>
    TSecretResult Wait(TStart aStart)
    {
        std::optional<TSecretResult> result;
        // The callback only stores the result. The check that follows requires that the store
        // never calls back synchronously from inside the call.
        aStart([&result](const TSecretResult &aResult) { result = aResult; });
        EXPECT_FALSE(result) << "the result came before the call returned";
        // If no answer comes within kWaitMs, a Failed result with "no answer" is returned, so the
        // test carries on without touching an empty optional.
        EXPECT_TRUE(WaitFor([&result] { return result.has_value(); }, kWaitMs)) << "the keyring did not answer";
        return result.value_or(TSecretResult {TSecretError::Failed, {}, QStringLiteral("no answer")});
    }
};

TEST_F(SecretStore, WritesReadsOverwritesAndDeletes)
{
    // RouterSecretKey turns a host into the store key. The expected message below shows it as
    // router:192.168.178.1.
    const QString key = platform::RouterSecretKey(QStringLiteral("192.168.178.1"));
    const TSecretResult nothing = Read(key);
    EXPECT_EQ(nothing.Error, TSecretError::NotFound);
    EXPECT_EQ(nothing.Message, QStringLiteral("Im Schlüsselbund ist unter „router:192.168.178.1“ nichts gespeichert."));

    // The secret contains a non-ASCII letter, ';', '=' and a trailing blank, and each must come
    // back unchanged.
    EXPECT_TRUE(Write(key, QStringLiteral("erstes Passwört; mit = und Leerzeichen ")).Ok());
    TSecretResult read = Read(key);
    ASSERT_TRUE(read.Ok()) << read.Message.toStdString();
    EXPECT_EQ(read.Secret, QStringLiteral("erstes Passwört; mit = und Leerzeichen "));

    // Writing an existing key replaces its secret; the read below sees only the second value.
    EXPECT_TRUE(Write(key, QStringLiteral("zweites")).Ok());
    read = Read(key);
    EXPECT_EQ(read.Secret, QStringLiteral("zweites"));

    EXPECT_TRUE(Remove(key).Ok());
    EXPECT_EQ(Read(key).Error, TSecretError::NotFound);
    // a key without an entry counts as deleted
    const TSecretResult again = Remove(key);
    EXPECT_TRUE(again.Ok()) << again.Message.toStdString();
}

TEST_F(SecretStore, EachRouterHasItsOwnPassword)
{
    // The two routers get distinct keys, so neither write overwrites the other.
    ASSERT_TRUE(Write(platform::RouterSecretKey(QStringLiteral("fritz.box")), QStringLiteral("zuhause")).Ok());
    ASSERT_TRUE(Write(platform::RouterSecretKey(QStringLiteral("192.168.2.1")), QStringLiteral("büro")).Ok());
    // host names ignore case and blanks around them, so these are the same router
    EXPECT_EQ(Read(platform::RouterSecretKey(QStringLiteral(" FRITZ.Box "))).Secret, QStringLiteral("zuhause"));
    EXPECT_EQ(Read(platform::RouterSecretKey(QStringLiteral("192.168.2.1"))).Secret, QStringLiteral("büro"));
    // A host that was never written stays NotFound, even while other routers have entries.
    EXPECT_EQ(Read(platform::RouterSecretKey(QStringLiteral("192.168.178.1"))).Error, TSecretError::NotFound);

    // the waiting read of the console tool finds the same entries
    const TSecretResult waited =
        platform::TKeychainStore::ReadAndWait(platform::RouterSecretKey(QStringLiteral("fritz.box")), kWaitMs);
    // ReadAndWait is a static, blocking read bounded by kWaitMs. It must reach the same entries as
    // the asynchronous instance.
    EXPECT_TRUE(waited.Ok()) << waited.Message.toStdString();
    EXPECT_EQ(waited.Secret, QStringLiteral("zuhause"));
    EXPECT_EQ(
        platform::TKeychainStore::ReadAndWait(platform::RouterSecretKey(QStringLiteral("10.0.0.1")), kWaitMs).Error,
        TSecretError::NotFound);
}

TEST_F(SecretStore, AnswersOnTheCallersThreadAndNotToAContextThatIsGone)
{
    const QString key = platform::RouterSecretKey(QStringLiteral("kontext.invalid"));
    ASSERT_TRUE(Write(key, QStringLiteral("x")).Ok());

    // The callback records the thread it runs on. The store must deliver its answer on the calling
    // thread, here the test's own.
    QThread *answeredOn = nullptr;
    bool answered = false;
    fStore.Read(key, &fContext, [&](const TSecretResult &) {
        answeredOn = QThread::currentThread();
        answered = true;
    });
    ASSERT_TRUE(WaitFor([&answered] { return answered; }, kWaitMs));
    EXPECT_EQ(answeredOn, QThread::currentThread());

    // the reader goes away before the keyring answers: the answer goes nowhere
    auto gone = std::make_unique<QObject>();
    bool heard = false;
    fStore.Read(key, gone.get(), [&heard](const TSecretResult &) { heard = true; });
    // The receiver is destroyed right after the call, before the keyring can have answered.
    gone.reset();
    // a later operation's answer comes after the dropped one's
    EXPECT_TRUE(Remove(key).Ok());
    EXPECT_FALSE(heard);
}

// fOperation is the probe's first argument: read, write or remove.
struct TNoKeyringRow : TNamedRow<TNoKeyringRow>
{
    bool fBus; ///< a session bus without a Secret Service; else no bus at all
    const char *fOperation;
    const char *fReason; ///< what follows "Kein Schlüsselbund erreichbar: ", UTF-8
};

class SecretStoreWithoutKeyring : public testing::TestWithParam<TNoKeyringRow>
{};

TEST_P(SecretStoreWithoutKeyring, SaysSoInGermanAndKeepsTheSecretToItself)
{
    const TNoKeyringRow &row = GetParam();
    // TPrivateKeyring supplies a session bus for the bus rows. The no-bus rows instead point
    // DBUS_SESSION_BUS_ADDRESS at a socket path inside the empty temporary folder.
    TPrivateKeyring bus;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (row.fBus) {
        QString whyNot;
        bool missing = false;
        // missing marks a machine that lacks what the bus needs, which skips the row; any other
        // start failure fails it.
        if (!bus.Start(TPrivateKeyring::TKind::BusOnly, whyNot, missing)) {
            if (missing)
                GTEST_SKIP() << whyNot.toStdString();
            FAIL() << whyNot.toStdString();
        }
        environment = bus.Environment();
    } else {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("kein-bus")));
        // With the desktop variables removed as well, the probe sees no session at all, only the
        // unreachable bus address.
        for (const char *name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
    }
    // no file may take the place of the keyring: the probe's home and data folders stay empty
    environment.insert(QStringLiteral("HOME"), dir.path());
    // The config and data folders are only named, never created, so the emptiness check at the end
    // catches anything the probe writes under HOME.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));

    QProcess probe;
    probe.setProcessEnvironment(environment);
    // The probe gets the operation and the key router:fritz.box; SECRET_PROBE_EXE comes from the
    // build.
    probe.start(QStringLiteral(SECRET_PROBE_EXE),
                {QString::fromLatin1(row.fOperation), QStringLiteral("router:fritz.box")});
    ASSERT_TRUE(probe.waitForStarted(kWaitMs));
    // A secret is offered on stdin for the write row. The checks below make sure it never appears
    // in any output, not even in an error.
    probe.write("geheimes-passwort\n");
    probe.closeWriteChannel();
    ASSERT_TRUE(probe.waitForFinished(kWaitMs * 2));
    const QByteArray output = probe.readAllStandardOutput() + probe.readAllStandardError();
    // The expected output is exit code 1 plus exactly two lines, the error kind NoKeyring and the
    // German message, read from stdout and stderr together.
    EXPECT_EQ(probe.exitCode(), 1) << output.toStdString();
    EXPECT_EQ(output, "NoKeyring\nKein Schl\xc3\xbcsselbund erreichbar: " + QByteArray(row.fReason) + "\n");
    EXPECT_FALSE(output.contains("geheimes-passwort"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString();
}

// kNoService is the reason where a bus runs without a Secret Service; kNoSession is the reason
// where there is no bus.
const char kNoService[] =
    "Auf diesem Desktop l\xc3\xa4uft kein Passwortdienst (Secret Service, etwa gnome-keyring, KeePassXC oder KWallet).";
const char kNoSession[] = "Es l\xc3\xa4uft keine D-Bus-Sitzung, \xc3\xbc"
                          "ber die er zu finden w\xc3\xa4re.";

INSTANTIATE_TEST_SUITE_P(Cases, SecretStoreWithoutKeyring,
                         testing::Values(TNoKeyringRow {"ReadOnABusWithoutService", true, "read", kNoService},
                                         TNoKeyringRow {"WriteOnABusWithoutService", true, "write", kNoService},
                                         TNoKeyringRow {"RemoveOnABusWithoutService", true, "remove", kNoService},
                                         TNoKeyringRow {"ReadWithoutABus", false, "read", kNoSession},
                                         TNoKeyringRow {"WriteWithoutABus", false, "write", kNoSession}),
                         [](const testing::TestParamInfo<TNoKeyringRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

} // namespace
