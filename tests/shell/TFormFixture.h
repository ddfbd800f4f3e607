#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TCallMonitorSim.h"
#include "TWebSim.h"
#include "TForm1.h"
#include "TJsonWindow.h"
#include "TRecordingWindow.h"

/// A program folder in a temporary directory, a simulated router and the window logic
/// behind a recording window, with every wait shortened.
class TFormFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        qputenv("TONWACHT_HOME", fHome.path().toUtf8());
        ASSERT_TRUE(fRouter.Start(0));
        ASSERT_TRUE(fWeb.Start(0));
        WriteConfig(RouterSettings());
    }

    void TearDown() override
    {
        fForm.reset();
        qunsetenv("TONWACHT_HOME");
    }

    void WriteConfig(const QByteArray &aMainSection)
    {
        QFile file(fHome.filePath(QStringLiteral("fritz_config.cfg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[MAIN]\r\n" + aMainSection);
    }

    /// Settings that point at the simulated router and its web server, for every service.
    /// aPort replaces the call monitor's port, aRatingHost the rating service's host.
    QByteArray RouterSettings(int aPort = -1, const QByteArray &aRatingHost = QByteArray()) const
    {
        const QByteArray web = QByteArray::number(fWeb.Port());
        return "IP=127.0.0.1\r\nport=" + QByteArray::number(aPort < 0 ? fRouter.Port() : aPort) + "\r\nwebport=" + web
            + "\r\nIP_EXTERN=http://127.0.0.1:" + web + "/checkip\r\ntellows_host="
            + (aRatingHost.isEmpty() ? "127.0.0.1:" + web : aRatingHost) + "\r\n";
    }

    TForm1 &MakeForm(const QStringList &aArguments = {})
    {
        fForm = std::make_unique<TForm1>(fWindow, aArguments);
        fForm->SetSecondLength(1);
        fForm->SetReconnectDelays(50, 200);
        fForm->SetConnectTimeout(300);
        fForm->SetPageTimeouts(300, 1000);
        fForm->SetRatingTimeouts(300, 1000);
        return *fForm;
    }

    static QString Label(const char *aName, const QString &aText)
    {
        return QStringLiteral("{\"op\":\"label\",\"name\":\"%1\",\"text\":%2}").arg(QLatin1String(aName), TJsonWindow::Quote(aText));
    }

    static QString Append(const char *aName, const QString &aText)
    {
        return QStringLiteral("{\"op\":\"append\",\"name\":\"%1\",\"text\":%2}").arg(QLatin1String(aName), TJsonWindow::Quote(aText));
    }

    static QString Balloon(const QString &aText)
    {
        return QStringLiteral("{\"op\":\"balloon\",\"title\":\"Telefon Info\",\"text\":%1,\"icon\":\"info\",\"seconds\":10}")
            .arg(TJsonWindow::Quote(aText));
    }

    QTemporaryDir fHome;
    TCallMonitorSim fRouter;
    TWebSim fWeb;
    TRecordingWindow fWindow;
    std::unique_ptr<TForm1> fForm;
};
