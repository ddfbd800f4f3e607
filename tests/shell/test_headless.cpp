#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "TTestFiles.h"
#include "TWaitFor.h"

namespace {

// the real programs: boxsim as the router, tonwacht --headless as the user's program
class HeadlessProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        fRouter.start(QStringLiteral(BOXSIM_EXE), {});
        ASSERT_TRUE(fRouter.waitForStarted(5000));
        ASSERT_TRUE(WaitFor([this] { return fRouter.canReadLine(); }));
        const QJsonObject ready = QJsonDocument::fromJson(fRouter.readLine()).object();
        fPort = ready.value(QStringLiteral("callmonitor")).toInt();
        ASSERT_GT(fPort, 0);
        const QByteArray web = QByteArray::number(ready.value(QStringLiteral("web")).toInt());
        const QByteArray rating = QByteArray::number(ready.value(QStringLiteral("rating")).toInt());
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(fPort) + "\r\nwebport=" + web
                                       + "\r\nIP_EXTERN=http://127.0.0.1:" + web
                                       + "/checkip\r\ntellows_host=127.0.0.1:" + rating + "\r\n"));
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

    void StartProgram(const QStringList &aArguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
        environment.remove(QStringLiteral("DISPLAY"));
        fProgram.setProcessEnvironment(environment);
        fProgram.setWorkingDirectory(fHome.path());
        fProgram.start(QStringLiteral(TONWACHT_EXE), aArguments);
        ASSERT_TRUE(fProgram.waitForStarted(5000));
    }

    /// Reads output lines until one contains aText; every line must be a JSON object.
    bool ReadUntil(const QString &aText, int aTimeoutMs = 10000)
    {
        return WaitFor(
            [this, &aText] {
                while (fProgram.canReadLine()) {
                    const QByteArray line = fProgram.readLine().trimmed();
                    QJsonParseError error;
                    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
                    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
                    EXPECT_TRUE(document.isObject()) << line.toStdString();
                    fLines.append(QString::fromUtf8(line));
                    if (fLines.last().contains(aText))
                        return true;
                }
                return false;
            },
            aTimeoutMs);
    }

    QTemporaryDir fHome;
    QProcess fRouter;
    QProcess fProgram;
    QStringList fLines;
    int fPort = 0;
};

} // namespace

TEST_F(HeadlessProgram, ShowsCallsAndEndsCleanlyOnSigterm)
{
    StartProgram({QStringLiteral("--headless")});
    ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));
    EXPECT_TRUE(
        fLines.contains(QStringLiteral("{\"op\":\"label\",\"name\":\"lblRemoteIPValue\",\"text\":\"127.0.0.1\"}")));

    fRouter.write("05.03.21 14:07:09;RING;0;0987654321;4930123456;SIP0;\n");
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    EXPECT_EQ(fLines.last(),
              QStringLiteral("{\"op\":\"balloon\",\"title\":\"Telefon Info\",\"text\":\"\\r\\n\\r\\n05.03.21 "
                             "14:07:09;RING;0;0987654321;030123456;SIP0;\",\"icon\":\"info\",\"seconds\":10}"));
    EXPECT_TRUE(fLines.contains(
        QStringLiteral("{\"op\":\"append\",\"name\":\"mmoCalls\",\"text\":\"Anschluss:   030123456\"}")));

    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(5000));
    EXPECT_EQ(fProgram.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fProgram.exitCode(), 0);
}

TEST_F(HeadlessProgram, PlaceholdersInCallLinesStayTextOnTheConsole)
{
    StartProgram({QStringLiteral("--headless")});
    ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));

    // ReadUntil holds every line to be one JSON object
    const QString ring = QStringLiteral("05.03.21 14:07:09;RING;0;%0 %1 %2 %3 %L1 %% %s %n %99;0302;SIP0;");
    fRouter.write(ring.toLatin1() + "\n");
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    QJsonObject balloon = QJsonDocument::fromJson(fLines.last().toUtf8()).object();
    EXPECT_TRUE(balloon.value(QStringLiteral("text")).toString().endsWith(ring)) << fLines.last().toStdString();
    EXPECT_EQ(balloon.value(QStringLiteral("seconds")).toInt(), 10);

    const QString unknown = QStringLiteral("05.03.21 14:07:10;%0 %1 %99 %%;0;");
    fRouter.write(unknown.toLatin1() + "\n");
    ASSERT_TRUE(ReadUntil(QStringLiteral("\"op\":\"balloon\"")));
    balloon = QJsonDocument::fromJson(fLines.last().toUtf8()).object();
    EXPECT_EQ(balloon.value(QStringLiteral("text")).toString(), QStringLiteral("OHNE NUMMER\r\n\r\n\r\n") + unknown);

    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(5000));
    EXPECT_EQ(fProgram.exitCode(), 0);
}

TEST_F(HeadlessProgram, HeadlessSwitchMayStandAnywhere)
{
    StartProgram({QStringLiteral("/tray"), QStringLiteral("--headless")});
    ASSERT_TRUE(ReadUntil(QStringLiteral("{\"op\":\"show\"}")));
    const int tray = fLines.indexOf(QStringLiteral("{\"op\":\"window\",\"state\":\"minimized\"}"));
    ASSERT_GE(tray, 0);
    EXPECT_EQ(fLines.mid(tray, 3),
              (QStringList {QStringLiteral("{\"op\":\"window\",\"state\":\"minimized\"}"),
                            QStringLiteral("{\"op\":\"taskbar\",\"visible\":true}"),
                            QStringLiteral("{\"op\":\"tray\",\"visible\":true}")}));
    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(5000));
    EXPECT_EQ(fProgram.exitCode(), 0);
}
