// tonwacht-box taking the router password from a real Secret Service (gnome-keyring) on a
// session bus of the test's own, when neither TONWACHT_PASSWORD nor --password-file gives
// one; against the simulated router on loopback.

#include <functional>
#include <optional>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TBoxCommand.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TPrivateKeyring.h"
#include "TRouterPages.h"
#include "TSecretStore.h"
#include "TTestFiles.h"
#include "TWaitFor.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

// Runs tonwacht-box as a child process against two simulated router servers, web and SOAP, on
// loopback, and checks where it gets the router password. The settings file names the user but
// never the password. Each parameterized row may store a password in the keyring under a router
// key, then sets or clears TONWACHT_PASSWORD and runs one command with --json. It then checks the
// exit code, how standard error begins, the login marker on standard output, and that the password
// shows up nowhere. The keyring environment is registered globally here, and the tests later read
// it through TKeyringEnvironment::Keyring().
[[maybe_unused]] const testing::Environment *const kKeyring =
    testing::AddGlobalTestEnvironment(new TKeyringEnvironment);

// generous bounds so that a test cannot hang; nothing depends on them being short
constexpr int kWaitMs = 20000;

// Both strings contain "ü", so their UTF-8 and Latin-1 bytes differ. ExpectPasswordNowhere
// therefore searches for both encodings.
const QString kUser = QStringLiteral("Jörg");
const QString kPassword = QStringLiteral("Schlüssel 7f3q");

// The test name of each row comes from its fName member, through the name generator of
// INSTANTIATE_TEST_SUITE_P.
struct TKeyringRow : TNamedRow<TKeyringRow>
{
    const char *fStoredFor;   ///< the host whose entry the keyring holds; null: none
    const char *fStored;      ///< the password stored there, UTF-8
    const char *fEnvironment; ///< TONWACHT_PASSWORD; null: not set
    // The single command argument, passed after --json.
    const char *fCommand;
    // The expected exit code; RunBox gives -1 for a crash, which matches no row.
    int fExit;
    const char *fErrors; ///< how standard error begins, UTF-8; empty: nothing at all
};

class BoxKeyringTest : public testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_KEYRING();
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(fWeb.Start(0));
        ASSERT_TRUE(fSoap.Start(0));
        // The simulated router accepts exactly kUser with kPassword. Only a row that supplies
        // "Schlüssel 7f3q" can log in; "falsch" is refused.
        fUi.SetUsers({TSimUser {kUser.toUtf8(), kPassword, {{"Dial", "1"}}}});
        // the user is a setting of the file; the password never is
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nwebport=" + QByteArray::number(fWeb.Port())
                                       + "\r\nsoapport=" + QByteArray::number(fSoap.Port())
                                       + "\r\nbenutzer=" + kUser.toUtf8() + "\r\n"));
    }
    void TearDown() override
    {
        // SetUp may have stopped before anything was stored; without a keyring there is nothing to
        // remove.
        if (!TKeyringEnvironment::Keyring())
            return;
        // These are the two hosts the rows store under. Removing both keeps one row's entry from
        // reaching the next row.
        for (const char *host : {"127.0.0.1", "fritz.box"})
            Wait([&](auto aDone) {
                fStore.Remove(platform::RouterSecretKey(QString::fromLatin1(host)), &fContext, aDone);
            });
    }

    // Starts one asynchronous keyring call whose callback fills a local optional. It then waits up
    // to kWaitMs for the callback. If no answer comes, it records a failure and returns Failed
    // with "no answer", so callers can still read Ok() and Message.
    platform::TSecretResult Wait(const std::function<void(platform::TSecretStore::TDone)> &aStart)
    {
        std::optional<platform::TSecretResult> result;
        aStart([&result](const platform::TSecretResult &aResult) { result = aResult; });
        EXPECT_TRUE(WaitFor([&result] { return result.has_value(); }, kWaitMs)) << "the keyring did not answer";
        return result.value_or(
            platform::TSecretResult {platform::TSecretError::Failed, {}, QStringLiteral("no answer")});
    }

    /// Runs the program with the environment aEnvironment and the program folder of the test.
    int RunBox(QProcessEnvironment aEnvironment, const QStringList &aArguments)
    {
        // Points the program at the temporary folder, so it reads the settings file written in
        // SetUp.
        aEnvironment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
        // Clears any inherited user variable, so the user comes from the settings file.
        aEnvironment.remove(TBoxCommand::kUserVariable);
        QProcess box;
        box.setProcessEnvironment(aEnvironment);
        box.start(QStringLiteral(TONWACHT_BOX_EXE), aArguments);
        EXPECT_TRUE(box.waitForFinished(kWaitMs * 2));
        fOutput = box.readAllStandardOutput();
        fErrors = box.readAllStandardError();
        // An abnormal exit gives -1, since exitCode() only has meaning after a normal exit.
        return box.exitStatus() == QProcess::NormalExit ? box.exitCode() : -1;
    }

    void ExpectPasswordNowhere() const
    {
        // Both streams are searched, because an error message could echo the password.
        for (const QByteArray &text : {fOutput, fErrors})
            EXPECT_FALSE(text.contains(kPassword.toUtf8()) || text.contains(kPassword.toLatin1()))
                << text.toStdString();
        const QByteArray settings = ReadFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")));
        EXPECT_FALSE(settings.contains(kPassword.toUtf8())) << settings.toStdString();
    }

    QTemporaryDir fHome;
    TWebSim fWeb;
    TWebSim fSoap;
    TRouterPages fPages {fWeb, fSoap};
    TWebUiSim fUi {fWeb, fPages};
    platform::TKeychainStore fStore;
    QObject fContext;
    QByteArray fOutput;
    QByteArray fErrors;
};

class BoxCommandKeyring : public BoxKeyringTest, public testing::WithParamInterface<TKeyringRow>
{};

TEST_P(BoxCommandKeyring, TakesThePasswordOfItsRouterOnlyWhenNoneIsGiven)
{
    const TKeyringRow &row = GetParam();
    // Rows with a null fStoredFor leave the keyring empty for this run.
    if (row.fStoredFor) {
        const platform::TSecretResult stored = Wait([&](auto aDone) {
            fStore.Write(platform::RouterSecretKey(QString::fromLatin1(row.fStoredFor)), QString::fromUtf8(row.fStored),
                         &fContext, aDone);
        });
        ASSERT_TRUE(stored.Ok()) << stored.Message.toStdString();
    }
    // The keyring environment supplies the variables that reach the test's own session bus. An
    // inherited TONWACHT_PASSWORD is removed, so only the row decides whether it is set.
    QProcessEnvironment environment = TKeyringEnvironment::Keyring()->Environment();
    environment.remove(TBoxCommand::kPasswordVariable);
    if (row.fEnvironment)
        environment.insert(TBoxCommand::kPasswordVariable, QString::fromUtf8(row.fEnvironment));

    EXPECT_EQ(RunBox(environment, {QStringLiteral("--json"), QString::fromLatin1(row.fCommand)}), row.fExit)
        << fErrors.toStdString();
    // An empty fErrors means standard error must be empty. Otherwise only its beginning is
    // compared. AnotherRoutersPasswordIsNotUsed, for example, checks just "tonwacht-box: login
    // braucht ein Passwort".
    if (*row.fErrors == '\0') {
        EXPECT_EQ(fErrors, QByteArray()) << fErrors.toStdString();
    } else {
        EXPECT_TRUE(fErrors.startsWith(row.fErrors)) << fErrors.toStdString();
    }
    // Only a successful login row can show the LogIn flag; phonebook and info print other JSON.
    if (row.fExit == 0 && QByteArray(row.fCommand) == "login") {
        EXPECT_TRUE(fOutput.contains("\"LogIn\":true")) << fOutput.toStdString();
    }
    ExpectPasswordNowhere();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxCommandKeyring,
    testing::Values(
        TKeyringRow {"StoredPasswordLogsIn", "127.0.0.1", "Schl\xc3\xbcssel 7f3q", nullptr, "login", 0, ""},
        TKeyringRow {"StoredPasswordReadsThePhoneBook", "127.0.0.1", "Schl\xc3\xbcssel 7f3q", nullptr, "phonebook", 0,
                     ""},
        TKeyringRow {
            "NothingStored", nullptr, nullptr, nullptr, "login", 2,
            "tonwacht-box: login braucht ein Passwort: setzen Sie TONWACHT_PASSWORD oder geben Sie --password-file "
            "an. Im Schl\xc3\xbcsselbund ist unter \xe2\x80\x9erouter:127.0.0.1\xe2\x80\x9c nichts gespeichert.\n"},
        TKeyringRow {"AnotherRoutersPasswordIsNotUsed", "fritz.box", "Schl\xc3\xbcssel 7f3q", nullptr, "login", 2,
                     "tonwacht-box: login braucht ein Passwort"},
        TKeyringRow {
            "WrongStoredPasswordSaysWhereItCameFrom", "127.0.0.1", "falsch", nullptr, "login", 3,
            "tonwacht-box: Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort (das Passwort kam aus "
            "dem Schl\xc3\xbcsselbund)"},
        TKeyringRow {"TheEnvironmentComesFirst", "127.0.0.1", "falsch", "Schl\xc3\xbcssel 7f3q", "login", 0, ""},
        TKeyringRow {"ACommandWithoutLoginSaysNothingOfIt", nullptr, nullptr, nullptr, "info", 0, ""}),
    [](const testing::TestParamInfo<TKeyringRow> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(BoxKeyringTest, WithoutAKeyringACommandThatLogsInSaysSo)
{
    // A private bus started as BusOnly; the expected message says that no password service is
    // reachable on it.
    TPrivateKeyring bus;
    QString whyNot;
    bool missing = false;
    ASSERT_TRUE(bus.Start(TPrivateKeyring::TKind::BusOnly, whyNot, missing)) << whyNot.toStdString();
    QProcessEnvironment environment = bus.Environment();
    environment.remove(TBoxCommand::kPasswordVariable);
    // This run has no --json. It expects exit 2, the full message on standard error, and nothing
    // on standard output.
    EXPECT_EQ(RunBox(environment, {QStringLiteral("ringblock")}), 2);
    EXPECT_EQ(fErrors,
              "tonwacht-box: ringblock braucht ein Passwort: setzen Sie TONWACHT_PASSWORD oder geben Sie "
              "--password-file an. Kein Schl\xc3\xbcsselbund erreichbar: Auf diesem Desktop l\xc3\xa4uft kein "
              "Passwortdienst (Secret Service, etwa gnome-keyring, KeePassXC oder KWallet).\n");
    EXPECT_EQ(fOutput, QByteArray());
}

} // namespace
