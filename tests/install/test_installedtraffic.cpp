// An installed copy of tonwacht with Pegelwerk beside it, in a folder its user may not write,
// run against the simulated router: its traffic shows at start, and the traffic file lies in
// the per-user program folder, not where the program was started.

#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TCopyUser.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// Copies aFrom to aTo and makes the copy readable and runnable by everyone (0755); false when
// either step fails, and QFile::copy already fails when aTo exists.
bool Copy(const QString &aFrom, const QString &aTo)
{
    return QFile::copy(aFrom, aTo) && ::chmod(QFile::encodeName(aTo).constData(), 0755) == 0;
}

// The fixture owns both processes and the temporary root, so TearDown can stop them and clean up
// even when an assertion ends the test early.
class InstalledTraffic : public testing::Test
{
protected:
    // QTemporaryDir replaces the trailing XXXXXX with a unique suffix and makes the folder at
    // once.
    InstalledTraffic()
        // the test program's own temporary folder is closed to other users, nobody among them
        : fRoot((::geteuid() == 0 ? QStringLiteral("/tmp") : QDir::tempPath())
                + QStringLiteral("/tonwacht-traffic-XXXXXX"))
    {
    }

    // Kills whichever process still runs, then reopens bin, which the test closes to 0555, so that
    // QTemporaryDir can delete the files in it.
    void TearDown() override
    {
        for (QProcess *process : {&fProgram, &fRouter}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        ::chmod(QFile::encodeName(fRoot.filePath(QStringLiteral("bin"))).constData(), 0755);
    }

    QTemporaryDir fRoot;
    QProcess fRouter;
    QProcess fProgram;
};

TEST_F(InstalledTraffic, ShowsTheTrafficAndKeepsItsFileInTheProgramFolder)
{
    // root may write into every folder: to see a folder it cannot write, the copy runs as nobody
    const bool asRoot = ::geteuid() == 0;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (asRoot && setpriv.isEmpty())
        GTEST_SKIP() << "running as root without setpriv: the copy cannot run as another user";
    ASSERT_TRUE(fRoot.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(fRoot.path()).constData(), 0755), 0);

    // The simulated router's first line is a JSON object naming its ports; it is read before the
    // settings are written, because they need those ports.
    fRouter.start(QStringLiteral(BOXSIM_EXE), {});
    ASSERT_TRUE(fRouter.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([this] { return fRouter.canReadLine(); }));
    const QJsonObject ready = QJsonDocument::fromJson(fRouter.readLine()).object();
    // Gives a port of that object as decimal text, e.g. a callmonitor of 1012 gives "1012"; a
    // missing key gives "0", since toInt falls back to 0.
    const auto port = [&ready](const char *aName) {
        return QByteArray::number(ready.value(QLatin1String(aName)).toInt());
    };

    const QString bin = fRoot.filePath(QStringLiteral("bin"));
    const QString home = fRoot.filePath(QStringLiteral("home"));
    const QString config = fRoot.filePath(QStringLiteral("config"));
    const QString folder = config + QStringLiteral("/tonwacht");
    for (const QString &path : {bin, home, folder})
        ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(Copy(QStringLiteral(TONWACHT_EXE), bin + QStringLiteral("/tonwacht")));
    ASSERT_TRUE(Copy(QStringLiteral(PEGELWERK_EXE), bin + QStringLiteral("/Pegelwerk")));
    // The settings go into the per-user program folder, not beside the copy, which holds only the
    // two programs.
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/fritz_config.cfg"),
                               "[MAIN]\r\nIP=127.0.0.1\r\nport=" + port("callmonitor") + "\r\nwebport=" + port("web")
                                   + "\r\nsoapport=" + port("soap") + "\r\nIP_EXTERN=http://127.0.0.1:" + port("web")
                                   + "/checkip\r\nbewertung=0\r\n"));
    // As root, every path goes to nobody, so the copy running as nobody can read its settings and
    // write its per-user folder.
    if (asRoot) {
        for (const QString &path :
             {fRoot.path(), bin, bin + QStringLiteral("/tonwacht"), bin + QStringLiteral("/Pegelwerk"), home, config,
              folder, folder + QStringLiteral("/fritz_config.cfg")})
            ASSERT_TRUE(GiveTo(path, kNobody)) << path.toStdString();
    }
    // bin is closed only after both programs were copied into it, since the copies need write
    // access.
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0555), 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These are dropped so that neither a display nor the test's own folders steer where the copy
    // looks or writes.
    for (const char *name :
         {"TONWACHT_HOME", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "TMPDIR", "QT_LOGGING_RULES"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // the programs of a plain Debian system: no PowerShell
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    fProgram.setProcessEnvironment(environment);
    // Starting in home means a traffic file written to the working folder would show up there,
    // which the checks below rule out.
    fProgram.setWorkingDirectory(home);
    const QString program = bin + QStringLiteral("/tonwacht");
    StartAsCopyUser(fProgram, setpriv, program, {QStringLiteral("--headless")});
    ASSERT_TRUE(fProgram.waitForStarted(5000));

    QStringList lines;
    const bool shown = WaitFor(
        [this, &lines] {
            while (fProgram.canReadLine()) {
                lines.append(QString::fromUtf8(fProgram.readLine().trimmed()));
                // Lines are kept until the lbl1 label shows the WAN access type, the first sign
                // that the traffic was read.
                if (lines.last().contains(QStringLiteral("\"name\":\"lbl1\",\"text\":\"WANAccessType: ")))
                    return true;
            }
            return false;
        },
        30000);
    ASSERT_TRUE(shown) << lines.join(u'\n').toStdString() << fProgram.readAllStandardError().toStdString();
    // The label must carry a value: a line ending right after "WANAccessType: " means nothing came
    // back.
    EXPECT_FALSE(lines.last().endsWith(QStringLiteral("WANAccessType: \"}"))) << lines.last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/fritz_test.txt")));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/fritz_test.txt")));
    // verbrauch.txt may appear only after the label, so it is waited for rather than checked once.
    EXPECT_TRUE(WaitFor([&folder] { return QFileInfo::exists(folder + QStringLiteral("/verbrauch.txt")); }));

    // terminate asks the copy to end; if it does not, TearDown kills it.
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(5000));
}

} // namespace
