// A settings file that cannot be used, changed while the real tonwacht --headless runs against
// a real boxsim on loopback: the running settings stay (the connection, the rating service),
// the log pane and one balloon say why, a call is shown and journaled, and the file is taken
// again once it is usable.

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TNamedRow.h"
#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// generous bounds, so that a loaded machine does not fail a test; nothing waits for them
constexpr int kWaitMs = 30000;

// a number the simulated rating service knows: its answer names Berlin
const QByteArray kRing = "05.03.21 14:07:09;RING;0;0301234567;4930123456;SIP0;\n";

struct TBadSettingsRow : TNamedRow<TBadSettingsRow>
{
    /// Makes the settings file aPath unusable, or gives it a bad value, with aGood the file's
    /// usable content.
    bool (*Spoil)(const QString &aPath, const QByteArray &aGood);
    /// The log pane's line begins so; "<file>" stands for the settings file's path, "<port>"
    /// for the call monitor's port.
    const char *Logged;
    bool ChmodStopsRoot; ///< the row means nothing to root, whom file modes do not stop
};

bool SpoilWithGarbage(const QString &aPath, const QByteArray &)
{
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 131 + 7) % 256));
    return WriteFileBytes(aPath, bytes);
}

bool SpoilWithoutMain(const QString &aPath, const QByteArray &aGood)
{
    QByteArray other = aGood;
    other.replace("[MAIN]", "[ANDERS]");
    return WriteFileBytes(aPath, other);
}

bool Delete(const QString &aPath, const QByteArray &)
{
    return QFile::remove(aPath);
}

bool MakeUnreadable(const QString &aPath, const QByteArray &)
{
    return ::chmod(QFile::encodeName(aPath).constData(), 0) == 0;
}

bool PutFolderInItsPlace(const QString &aPath, const QByteArray &)
{
    return QFile::remove(aPath) && QDir().mkdir(aPath);
}

bool MakeTooLarge(const QString &aPath, const QByteArray &aGood)
{
    // a usable beginning, then more than any settings file holds
    return WriteFileBytes(aPath, aGood + "; " + QByteArray(5 * 1024 * 1024, 'x') + "\r\n");
}

bool PutFifoInItsPlace(const QString &aPath, const QByteArray &)
{
    return QFile::remove(aPath) && ::mkfifo(QFile::encodeName(aPath).constData(), 0644) == 0;
}

bool SetNegativePort(const QString &aPath, const QByteArray &aGood)
{
    // the other change in the same write is taken
    QByteArray bad = aGood;
    const qsizetype start = bad.indexOf("port=");
    bad.replace(start, bad.indexOf("\r\n", start) - start, "port=-5");
    return WriteFileBytes(aPath, bad + "vorwahl=089\r\n");
}

class BadSettingsFile : public testing::TestWithParam<TBadSettingsRow>
{
protected:
    void SetUp() override
    {
        if (GetParam().ChmodStopsRoot && ::geteuid() == 0)
            GTEST_SKIP() << "file modes do not stop root";
        fRouter.start(QStringLiteral(BOXSIM_EXE), {});
        ASSERT_TRUE(fRouter.waitForStarted(5000));
        ASSERT_TRUE(WaitFor([this] { return fRouter.canReadLine(); }, kWaitMs));
        const QJsonObject ready = QJsonDocument::fromJson(fRouter.readLine()).object();
        fPort = ready.value(QStringLiteral("callmonitor")).toInt();
        ASSERT_GT(fPort, 0);
        const QByteArray web = QByteArray::number(ready.value(QStringLiteral("web")).toInt());
        const QByteArray rating = QByteArray::number(ready.value(QStringLiteral("rating")).toInt());
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(fRuntime.isValid());
        fGood = "[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(fPort) + "\r\nwebport=" + web
            + "\r\nIP_EXTERN=http://127.0.0.1:" + web + "/checkip\r\ntellows_host=127.0.0.1:" + rating + "\r\n";
        ASSERT_TRUE(WriteFileBytes(SettingsPath(), fGood));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), fRuntime.path());
        fProgram.setProcessEnvironment(environment);
        fProgram.setWorkingDirectory(fHome.path());
        fProgram.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fProgram.start(QStringLiteral(TONWACHT_EXE), {QStringLiteral("--headless")});
        ASSERT_TRUE(fProgram.waitForStarted(5000));
        ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));
    }

    void TearDown() override
    {
        for (QProcess *process : {&fProgram, &fRouter}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString SettingsPath() const { return fHome.filePath(QStringLiteral("fritz_config.cfg")); }

    /// Reads the program's lines until one contains aText; false when none came in time.
    bool ReadUntil(const QString &aText)
    {
        return WaitFor(
            [this, &aText] {
                while (fProgram.canReadLine()) {
                    fLines.append(QString::fromUtf8(fProgram.readLine().trimmed()));
                    if (fLines.last().contains(aText))
                        return true;
                }
                return false;
            },
            kWaitMs);
    }

    /// The texts the program appended to the memo aName, in order.
    QStringList Appended(const QString &aName) const
    {
        QStringList texts;
        for (const QString &line : fLines) {
            const QJsonObject op = QJsonDocument::fromJson(line.toUtf8()).object();
            if (op.value(QStringLiteral("op")).toString() == QLatin1String("append")
                && op.value(QStringLiteral("name")).toString() == aName)
                texts.append(op.value(QStringLiteral("text")).toString());
        }
        return texts;
    }

    QStringList Balloons(const QString &aTitle) const
    {
        QStringList texts;
        for (const QString &line : fLines) {
            const QJsonObject op = QJsonDocument::fromJson(line.toUtf8()).object();
            if (op.value(QStringLiteral("op")).toString() == QLatin1String("balloon")
                && op.value(QStringLiteral("title")).toString() == aTitle)
                texts.append(op.value(QStringLiteral("text")).toString());
        }
        return texts;
    }

    QTemporaryDir fHome;
    QTemporaryDir fRuntime;
    QProcess fRouter;
    QProcess fProgram;
    QStringList fLines;
    QByteArray fGood;
    int fPort = 0;
};

TEST_P(BadSettingsFile, KeepsWhatRunsAndSaysWhy)
{
    const TBadSettingsRow &row = GetParam();
    ASSERT_TRUE(row.Spoil(SettingsPath(), fGood));
    QString logged = QString::fromUtf8(row.Logged);
    logged.replace(QStringLiteral("<file>"), SettingsPath());
    logged.replace(QStringLiteral("<port>"), QString::number(fPort));
    ASSERT_TRUE(ReadUntil(logged)) << fLines.join(u'\n').toStdString();

    fRouter.write(kRing);
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"title\":\"Telefon Info\"")));
    const QStringList log = Appended(QStringLiteral("mmoLog"));
    EXPECT_EQ(log.filter(logged).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("neue Adresse")).isEmpty()) << log.join(u'\n').toStdString();
    // the rating service of the running settings was asked
    EXPECT_TRUE(Balloons(QStringLiteral("Telefon Info")).first().contains(QStringLiteral("Berlin")))
        << fLines.last().toStdString();
    EXPECT_TRUE(Appended(QStringLiteral("mmoCalls")).contains(QStringLiteral("Anschluss:   030123456")));

    // usable again: taken, and the call monitor stays where it is
    if (QFileInfo(SettingsPath()).isDir())
        ASSERT_TRUE(QDir().rmdir(SettingsPath()));
    else
        QFile::remove(SettingsPath());
    ASSERT_TRUE(WriteFileBytes(SettingsPath(), fGood + "; wieder gut\r\n"));
    ASSERT_TRUE(ReadUntil(QStringLiteral("Einstellungen übernommen")));

    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(kWaitMs));
    EXPECT_EQ(fProgram.exitCode(), 0);
    fLines.append(QString::fromUtf8(fProgram.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
    // one balloon said why, once
    const QString title = logged.startsWith(QStringLiteral("Einstellungen"))
        ? QStringLiteral("Einstellungen nicht übernommen")
        : QStringLiteral("Einstellung nicht übernommen");
    EXPECT_EQ(Balloons(title).size(), 1);
    EXPECT_TRUE(Appended(QStringLiteral("mmoLog")).filter(QStringLiteral("neue Adresse")).isEmpty());
    QList<QByteArray> journal = ReadFileBytes(fHome.filePath(QStringLiteral("fritzcalls.txt"))).split('\n');
    journal.removeAll(QByteArray());
    ASSERT_EQ(journal.size(), 1);
    EXPECT_TRUE(journal.first().contains("0301234567")) << journal.first().toStdString();
}

const TBadSettingsRow kBadSettingsRows[] = {
    {"GarbageBytes", SpoilWithGarbage, "Einstellungen nicht übernommen: Die Datei <file> hat keinen Abschnitt [MAIN]",
     false},
    {"NoMainSection", SpoilWithoutMain, "Einstellungen nicht übernommen: Die Datei <file> hat keinen Abschnitt [MAIN]",
     false},
    {"Deleted", Delete, "Einstellungen nicht übernommen: Die Datei <file> ", false},
    {"Unreadable", MakeUnreadable, "Einstellungen nicht übernommen: Die Datei <file> ", true},
    {"FolderInItsPlace", PutFolderInItsPlace, "Einstellungen nicht übernommen: Die Datei <file> ", false},
    {"TooLarge", MakeTooLarge, "Einstellungen nicht übernommen: Die Datei <file> ", false},
    {"FifoInItsPlace", PutFifoInItsPlace, "Einstellungen nicht übernommen: Die Datei <file> ", false},
    {"NegativePort", SetNegativePort, "Einstellung port=-5 nicht übernommen: kein Port (1–65535); es gilt <port>",
     false},
};

INSTANTIATE_TEST_SUITE_P(Changes, BadSettingsFile, testing::ValuesIn(kBadSettingsRows),
                         [](const testing::TestParamInfo<TBadSettingsRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

} // namespace
