#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include "TCallEventData.h"
#include "TCallMonitorSim.h"
#include "TCallPresenter.h"
#include "TClock.h"
#include "TForm1.h"
#include "TJsonWindow.h"
#include "TMemorySecrets.h"
#include "TRecordingWindow.h"
#include "TRouterPanel.h"
#include "TTestFiles.h"
#include "TTr64Sim.h"
#include "TWaitFor.h"
#include "TWebSim.h"
#include "TWindowContext.h"

/// Every wait of the window's logic short, for tests on loopback, with aClock as its clock.
inline TFormLimits ShortFormLimits(const TClock &aClock)
{
    TFormLimits limits;
    limits.SecondMs = 1;
    limits.FirstReconnectMs = 50;
    limits.MaxReconnectMs = 200;
    limits.ConnectMs = 300;
    limits.PageConnectMs = 300;
    limits.PageTotalMs = 1000;
    limits.RatingConnectMs = 300;
    limits.RatingTotalMs = 1000;
    limits.Clock = &aClock;
    return limits;
}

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
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")), "[MAIN]\r\n" + aMainSection));
    }

    /// Settings that point at the simulated router and its web server, for every service.
    /// aPort replaces the call monitor's port, aRatingHost the rating service's host.
    QByteArray RouterSettings(int aPort = -1, const QByteArray &aRatingHost = QByteArray()) const
    {
        const QByteArray web = QByteArray::number(fWeb.Port());
        return "IP=127.0.0.1\r\nport=" + QByteArray::number(aPort < 0 ? fRouter.Port() : aPort) + "\r\nwebport=" + web
            + "\r\nIP_EXTERN=http://127.0.0.1:" + web
            + "/checkip\r\ntellows_host=" + (aRatingHost.isEmpty() ? "127.0.0.1:" + web : aRatingHost) + "\r\n";
    }

    /// Routes the router's status page, box information and IP-echo page on fWeb.
    void ServeRouterPages()
    {
        fWeb.Route("GET", "/cgi-bin/system_status", [](const TWebRequest &) {
            return TWebResponse::Text("FRITZ!Box 7590-B-040302-010012-450715-630306-787902-1540750-101716-avm-de");
        });
        fWeb.Route("GET", "/jason_boxinfo.xml",
                   [](const TWebRequest &) { return TWebResponse::Text(kBoxInfo, "text/xml"); });
        fWeb.Route("GET", "/checkip", [](const TWebRequest &) {
            return TWebResponse::Text("<html><body>Current IP Address: 203.0.113.7</body></html>");
        });
    }

    /// A stand-in program aName in aFolder that writes its working folder and its arguments,
    /// one per line, to aFolder/aName.out.
    static void MakeStandIn(const QString &aFolder, const QString &aName)
    {
        const QString path = aFolder + u'/' + aName;
        const QByteArray out = QFile::encodeName(path + QStringLiteral(".out"));
        ASSERT_TRUE(WriteScript(path,
                                "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + out + ".part'\nmv '"
                                    + out + ".part' '" + out + "'\n"));
    }

    static constexpr const char *kBoxInfo =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<j:BoxInfo xmlns:j=\"http://jason.avm.de/updatecheck/\">\n"
        "<j:Name>FRITZ!Box 7590</j:Name>\n<j:HW>226</j:HW>\n<j:Version>154.07.57</j:Version>\n"
        "<j:Revision>108398</j:Revision>\n<j:Serial>989BCB123456</j:Serial>\n<j:OEM>avm</j:OEM>\n"
        "<j:Lang>de</j:Lang>\n<j:Annex>B</j:Annex>\n<j:Lab/>\n<j:Country>049</j:Country>\n"
        "<j:Flag>mesh_master</j:Flag>\n</j:BoxInfo>\n";

    /// Every wait short, the test clock and the test keyring.
    virtual TFormLimits ShortLimits() const
    {
        TFormLimits limits = ShortFormLimits(fClock);
        limits.Secrets = &fSecrets;
        return limits;
    }

    TForm1 &MakeForm(const QStringList &aArguments = {}) { return MakeForm(ShortLimits(), aArguments); }

    /// The window logic with the settings file read, as its start-up reads it, so that a
    /// function tried on its own runs with the file's settings.
    TForm1 &MakeForm(const TFormLimits &aLimits, const QStringList &aArguments = {})
    {
        fForm = std::make_unique<TForm1>(fWindow, aArguments, aLimits);
        fForm->ReadSettings();
        return *fForm;
    }

    /// Runs aForm's start-up and waits until it is over.
    static void StartUp(TForm1 &aForm)
    {
        aForm.FormCreate();
        EXPECT_TRUE(WaitFor([&aForm] { return aForm.StartupDone(); }, 30000));
    }

    /// Lets aTimer of a form run out now, as the event loop does when its time is up: the
    /// handler the form connected to it runs, behind the form's guard. The form hands its
    /// timers out read-only, but it is the test's own form and not const, nor are they.
    static void Expire(const QTimer &aTimer)
    {
        QMetaObject::invokeMethod(const_cast<QTimer *>(&aTimer), "timeout", Qt::DirectConnection);
    }

    /// Hands aLine to aForm as the call monitor does and waits until it is presented (the
    /// rating of a RING is asked for off the window's thread).
    static void Present(TForm1 &aForm, const QByteArray &aLine)
    {
        aForm.Calls().CallEvent(callmonitor::ParseCallLine(aLine), aLine);
        EXPECT_TRUE(WaitFor([&aForm] { return aForm.CallsPending() == 0; }, 10000));
    }

    static QString Label(const char *aName, const QString &aText)
    {
        return QStringLiteral("{\"op\":\"label\",\"name\":\"%1\",\"text\":%2}")
            .arg(QLatin1String(aName), TJsonWindow::Quote(aText));
    }

    static QString Append(const char *aName, const QString &aText)
    {
        return QStringLiteral("{\"op\":\"append\",\"name\":\"%1\",\"text\":%2}")
            .arg(QLatin1String(aName), TJsonWindow::Quote(aText));
    }

    static QString Balloon(const QString &aText) { return Balloon(QStringLiteral("Telefon Info"), aText); }

    static QString Balloon(const QString &aTitle, const QString &aText)
    {
        return QStringLiteral("{\"op\":\"balloon\",\"title\":%1,\"text\":%2,\"icon\":\"info\",\"seconds\":10}")
            .arg(TJsonWindow::Quote(aTitle), TJsonWindow::Quote(aText));
    }

    static QString Tooltip(const QString &aText)
    {
        return QStringLiteral("{\"op\":\"tooltip\",\"text\":%1}").arg(TJsonWindow::Quote(aText));
    }

    /// Every recorded operation read back as JSON; a line that is not one JSON object fails
    /// the test and counts as an empty object.
    QList<QJsonObject> JsonOperations() const
    {
        QList<QJsonObject> operations;
        for (const QString &line : fWindow.Lines()) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            EXPECT_TRUE(document.isObject()) << line.toStdString();
            operations.append(document.object());
        }
        return operations;
    }

    /// The recorded operations aOp, read back as JSON.
    QList<QJsonObject> JsonOperations(const char *aOp) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &operation : JsonOperations()) {
            if (operation.value(QStringLiteral("op")).toString() == QLatin1String(aOp))
                found.append(operation);
        }
        return found;
    }

    QTemporaryDir fHome;
    TCallMonitorSim fRouter;
    TWebSim fWeb;
    /// The time of the journal and log lines: 5 March 2021, 14:07:09.
    TTestClock fClock {QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9))};
    /// The keyring of the logic: empty unless a test stores the router password.
    mutable TMemorySecrets fSecrets;
    TRecordingWindow fWindow;
    std::unique_ptr<TForm1> fForm;
};

/// The same with the router's TR-064 services on the simulated web server (its SOAP port is
/// the web port), a login user in the settings, and its password in the test keyring on request.
class TTr64FormFixture : public TFormFixture
{
protected:
    static constexpr const char *kUser = "tonwacht";
    static constexpr const char *kPassword = "Geheim-2026";

    void SetUp() override
    {
        TFormFixture::SetUp();
        fTr64 = std::make_unique<TTr64Sim>(fWeb, kUser, kPassword);
        ServeRouterPages();
        WriteConfig(RouterSettings() + "soapport=" + QByteArray::number(fWeb.Port()) + "\r\nbenutzer=" + kUser
                    + "\r\nvorwahl=030\r\n");
    }

    /// A TR-064 exchange takes a few requests (the login's two, then the action and its
    /// download): on a busy test machine one second for all of them is not enough, and
    /// no test here waits for an exchange to time out.
    TFormLimits ShortLimits() const override
    {
        TFormLimits limits = TFormFixture::ShortLimits();
        limits.PageConnectMs = 2000;
        limits.PageTotalMs = 10000;
        return limits;
    }

    void StorePassword(const QByteArray &aPassword = kPassword)
    {
        fSecrets.fSecrets.insert(QStringLiteral("router:127.0.0.1"), QString::fromUtf8(aPassword));
    }

    std::unique_ptr<TTr64Sim> fTr64;
};
