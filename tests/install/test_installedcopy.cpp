// A copy of a built program, run from a folder of its own the way an installed or a portable
// copy runs: which program folder it takes, and what it makes of the per-user folder.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TCopyUser.h"
#include "TTestFiles.h"

namespace {

enum class TConfigHome
{
    Fresh,
    FromHome,
    Wide,
    Blocked
};

struct TCopyCase
{
    const char *fName;
    bool fWritable;    ///< the copy's folder may be written by the user running it
    bool fHasSettings; ///< fritz_config.cfg lies beside the copy
    TConfigHome fConfig;
    int fExpectMode;    ///< mode of the per-user program folder afterwards; -1: not made
    bool fExpectReport; ///< standard error says the folder cannot be made
};

class TInstalledCopyTest : public ::testing::TestWithParam<TCopyCase>
{
protected:
    TInstalledCopyTest()
        // the test program's own temporary folder is closed to other users, nobody among them
        : fRoot((::geteuid() == 0 ? QStringLiteral("/tmp") : QDir::tempPath())
                + QStringLiteral("/tonwacht-copy-XXXXXX"))
    {
    }

    void TearDown() override
    {
        // the copy's folder may have been closed: open it again so that it can be removed
        ::chmod(QFile::encodeName(fRoot.filePath(QStringLiteral("bin"))).constData(), 0755);
    }

    QTemporaryDir fRoot;
};

TEST_P(TInstalledCopyTest, ChoosesAndMakesTheProgramFolder)
{
    const TCopyCase &row = GetParam();
    // root may write into every folder: to see a folder it cannot write, the copy runs as nobody
    const bool asRoot = ::geteuid() == 0;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (asRoot && setpriv.isEmpty())
        GTEST_SKIP() << "running as root without setpriv: the copy cannot run as another user";

    ASSERT_TRUE(fRoot.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(fRoot.path()).constData(), 0755), 0);
    const QString bin = fRoot.filePath(QStringLiteral("bin"));
    const QString home = fRoot.filePath(QStringLiteral("home"));
    const QString config = fRoot.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(home));
    const QString program = bin + QStringLiteral("/tonwacht-box");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TONWACHT_BOX_EXE), program));
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    if (row.fHasSettings) {
        ASSERT_TRUE(WriteFileBytes(bin + QStringLiteral("/fritz_config.cfg"), "[MAIN]\r\nIP=127.0.0.1\r\n"));
    }

    QString expected;
    switch (row.fConfig) {
    case TConfigHome::Fresh:
        expected = config + QStringLiteral("/tonwacht");
        break;
    case TConfigHome::FromHome:
        expected = home + QStringLiteral("/.config/tonwacht");
        break;
    case TConfigHome::Wide:
        expected = config + QStringLiteral("/tonwacht");
        ASSERT_TRUE(QDir().mkpath(expected));
        ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0755), 0);
        break;
    case TConfigHome::Blocked:
        // a file where the configuration folder should be: not even root can make it
        expected = config + QStringLiteral("/tonwacht");
        ASSERT_TRUE(WriteFileBytes(config, "in the way"));
        break;
    }
    if (asRoot) {
        for (const QString &path : {fRoot.path(), bin, program, home, config, expected}) {
            if (QFileInfo::exists(path)) {
                ASSERT_TRUE(GiveTo(path, kNobody)) << path.toStdString();
            }
        }
    }
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), row.fWritable ? 0755 : 0555), 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TONWACHT_HOME"));
    environment.insert(QStringLiteral("HOME"), home);
    if (row.fConfig == TConfigHome::FromHome)
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    else
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    StartAsCopyUser(process, setpriv, program, {QStringLiteral("selftest")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QByteArray errors = process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();

    EXPECT_EQ(FileMode(expected), row.fExpectMode) << expected.toStdString();
    EXPECT_EQ(errors.count("kann nicht angelegt werden"), row.fExpectReport ? 1 : 0) << errors.toStdString();
    if (row.fExpectReport) {
        EXPECT_TRUE(errors.startsWith("tonwacht-box: Der Ordner " + QFile::encodeName(expected) + '/'))
            << errors.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFolder, TInstalledCopyTest,
    ::testing::Values(
        TCopyCase {"ReadOnlyFolderMakesTheXdgFolderPrivate", false, false, TConfigHome::Fresh, 0700, false},
        TCopyCase {"ReadOnlyFolderWithoutXdgUsesHomeConfig", false, false, TConfigHome::FromHome, 0700, false},
        TCopyCase {"ReadOnlyFolderWithSettingsStaysPortable", false, true, TConfigHome::Fresh, -1, false},
        TCopyCase {"WritableFolderStaysPortable", true, false, TConfigHome::Fresh, -1, false},
        TCopyCase {"ExistingWiderFolderKeepsItsMode", false, false, TConfigHome::Wide, 0755, false},
        TCopyCase {"FolderThatCannotBeMadeIsReportedOnce", false, false, TConfigHome::Blocked, -1, true}),
    [](const ::testing::TestParamInfo<TCopyCase> &aInfo) { return std::string(aInfo.param.fName); });

} // namespace
