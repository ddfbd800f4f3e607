#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QVariantMap>

#include "TCallMonitorSim.h"
#include "TForm1.h"
#include "TMemorySecrets.h"
#include "TNamedRow.h"
#include "TNotifier.h"
#include "TPrivateBus.h"
#include "TQtWindow.h"
#include "TWaitFor.h"

/// One Notify call as the server received it.
struct TNotifyCall
{
    QString fAppName;
    uint fReplacesId;
    QString fAppIcon;
    QString fSummary;
    QString fBody;
    QStringList fActions;
    int fExpireTimeout;
};

/// A notification server as a desktop runs one: records each call and hands out ids.
class TNotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<TNotifyCall> fCalls;
    QList<uint> fIds;
    /// The answer to GetCapabilities.
    QStringList fCapabilities {QStringLiteral("body")};
    /// GetCapabilities is never answered.
    bool fSilent = false;
    /// How often GetCapabilities was asked.
    int fQuestions = 0;

public slots:
    uint Notify(const QString &aAppName, uint aReplacesId, const QString &aAppIcon, const QString &aSummary,
                const QString &aBody, const QStringList &aActions, const QVariantMap &, int aExpireTimeout)
    {
        fCalls.append({aAppName, aReplacesId, aAppIcon, aSummary, aBody, aActions, aExpireTimeout});
        // a fresh id every time, so that a replaced id can only have come from an earlier answer
        fIds.append(uint(100 + fIds.size()));
        return fIds.last();
    }
    QStringList GetCapabilities()
    {
        ++fQuestions;
        if (fSilent)
            setDelayedReply(true);
        return fCapabilities;
    }
};

class NotifierBus : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon)";
        ASSERT_TRUE(fDir.isValid());
        ASSERT_TRUE(QDir(fDir.path()).mkdir(QStringLiteral("services")));
        const QString config = fDir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PrivateSessionBusConfig(fDir.path()));
        file.close();

        fDaemon.start(
            daemon,
            {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        ASSERT_TRUE(fDaemon.waitForStarted(5000));
        ASSERT_TRUE(WaitFor([this] { return fDaemon.canReadLine(); }, 10000)) << "dbus-daemon printed no address";
        fAddress = QString::fromUtf8(fDaemon.readLine().trimmed());
        fOldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", fAddress.toUtf8());

        fClient = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(fAddress, QStringLiteral("client")));
        ASSERT_TRUE(fClient->isConnected()) << fClient->lastError().message().toStdString();
    }

    void TearDown() override
    {
        if (fServerBus)
            QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        fServerBus.reset();
        if (fClient)
            QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        fClient.reset();
        if (fDaemon.state() != QProcess::NotRunning) {
            fDaemon.kill();
            fDaemon.waitForFinished(5000);
        }
        if (fOldAddress.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", fOldAddress);
    }

    /// Puts the server on the bus under the service name; at aPath, or nowhere when empty.
    void StartServer(const QString &aPath = TNotifier::kPath)
    {
        fServerBus =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(fAddress, QStringLiteral("server")));
        ASSERT_TRUE(fServerBus->isConnected());
        if (!aPath.isEmpty()) {
            ASSERT_TRUE(fServerBus->registerObject(aPath, &fServer, QDBusConnection::ExportAllSlots));
        }
        ASSERT_TRUE(fServerBus->registerService(TNotifier::kService));
    }

    /// Takes the server off the bus: its connection ends, and with it its service name.
    void StopServer()
    {
        fServerBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    }

    /// Sends the signal aName of the notification interface with aArguments on aBus.
    static void Signal(const QDBusConnection &aBus, const QString &aName, const QVariantList &aArguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(TNotifier::kPath, TNotifier::kService, aName);
        signal.setArguments(aArguments);
        ASSERT_TRUE(aBus.send(signal));
    }

    QTemporaryDir fDir;
    QProcess fDaemon;
    QString fAddress;
    QByteArray fOldAddress;
    std::unique_ptr<QDBusConnection> fClient;
    std::unique_ptr<QDBusConnection> fServerBus;
    TNotificationServer fServer;
};

TEST_F(NotifierBus, NotifyCarriesNameIconTitleEscapedTextAndTime)
{
    StartServer();
    TNotifier notifier(*fClient);
    ASSERT_TRUE(notifier.Available());
    QSignalSpy delivered(&notifier, &TNotifier::Delivered);

    notifier.Notify(QStringLiteral("Telefon Info"), QStringLiteral("Anruf von <b>Müller</b> & Co\r\n0301234567"),
                    10000);
    ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 1; }));
    ASSERT_EQ(fServer.fCalls.size(), 1);
    const TNotifyCall &call = fServer.fCalls.first();
    EXPECT_EQ(call.fAppName, QStringLiteral("Tonwacht"));
    EXPECT_EQ(call.fReplacesId, 0U);
    EXPECT_EQ(call.fAppIcon, QStringLiteral("tonwacht"));
    EXPECT_EQ(call.fSummary, QStringLiteral("Telefon Info"));
    EXPECT_EQ(call.fBody, QStringLiteral("Anruf von &lt;b&gt;Müller&lt;/b&gt; &amp; Co\n0301234567"));
    EXPECT_TRUE(call.fActions.isEmpty());
    EXPECT_EQ(call.fExpireTimeout, 10000);
    EXPECT_EQ(delivered.at(0).at(1).toUInt(), fServer.fIds.first());
}

// a name that would turn the writing direction reaches the notification with a mark in its
// place, in the title and in the body
TEST_F(NotifierBus, HiddenCharactersAreMarked)
{
    StartServer();
    TNotifier notifier(*fClient);
    ASSERT_TRUE(notifier.Available());
    QSignalSpy delivered(&notifier, &TNotifier::Delivered);

    notifier.Notify(QStringLiteral("Telefon\u200BInfo"), QStringLiteral("Telefonbuch: Rechnung\u202Egnp.exe\r\nx"),
                    10000);
    ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 1; }));
    ASSERT_EQ(fServer.fCalls.size(), 1);
    EXPECT_EQ(fServer.fCalls.first().fSummary, QStringLiteral("Telefon\uFFFDInfo"));
    EXPECT_EQ(fServer.fCalls.first().fBody, QStringLiteral("Telefonbuch: Rechnung\uFFFDgnp.exe\nx"));
}

TEST_F(NotifierBus, CallReplacesThePreviousCallNotOtherTitles)
{
    StartServer();
    TQtWindow window;
    window.UseNotificationBus(*fClient);
    QSignalSpy tray(&window, &TQtWindow::TrayBalloonShown);

    window.ShowBalloon(QStringLiteral("Fritzbox Infos"), QStringLiteral("FRITZ!Box 7590"), 10);
    window.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("erster Anruf"), 10);
    // the second call comes before the server answered the first
    window.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("zweiter Anruf"), 10);
    ASSERT_TRUE(WaitFor([this] { return fServer.fCalls.size() == 3; }));
    window.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("dritter Anruf"), 10);
    ASSERT_TRUE(WaitFor([this] { return fServer.fCalls.size() == 4; }));
    // a later call of the same title goes out only once the answer to the third is in: when
    // it arrives, whatever the first four brought about has happened
    window.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("vierter Anruf"), 10);
    ASSERT_TRUE(WaitFor([this] { return fServer.fCalls.size() >= 5; }));

    QStringList bodies;
    for (const TNotifyCall &call : fServer.fCalls)
        bodies << call.fBody;
    EXPECT_EQ(
        bodies,
        (QStringList {QStringLiteral("FRITZ!Box 7590"), QStringLiteral("erster Anruf"), QStringLiteral("zweiter Anruf"),
                      QStringLiteral("dritter Anruf"), QStringLiteral("vierter Anruf")}));
    EXPECT_EQ(fServer.fCalls.at(0).fReplacesId, 0U);
    EXPECT_EQ(fServer.fCalls.at(1).fReplacesId, 0U);
    EXPECT_EQ(fServer.fCalls.at(2).fReplacesId, fServer.fIds.at(1));
    EXPECT_EQ(fServer.fCalls.at(3).fReplacesId, fServer.fIds.at(2));
    EXPECT_EQ(fServer.fCalls.at(4).fReplacesId, fServer.fIds.at(3));
    EXPECT_EQ(tray.count(), 0);
}

struct TFallbackCase
{
    const char *fName;
    QByteArray fSettings; // fritz_config.cfg, read by the window's logic
    bool fServer;         // a notification server owns the name
    bool fServerAnswers;  // it has the notification object
    bool fBus;            // the window reaches the bus at all
    bool fStartable;      // the bus knows a program for the service, which fails to start
};

class NotifierFallback : public NotifierBus, public testing::WithParamInterface<TFallbackCase>
{};

TEST_P(NotifierFallback, TrayBalloonIsShownInstead)
{
    const TFallbackCase &row = GetParam();
    if (row.fServer)
        StartServer(row.fServerAnswers ? TNotifier::kPath : QString());
    if (row.fStartable) {
        QFile service(fDir.filePath(QStringLiteral("services/notifications.service")));
        ASSERT_TRUE(service.open(QIODevice::WriteOnly));
        service.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
        service.close();
        QDBusMessage reload = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig"));
        ASSERT_EQ(fClient->call(reload).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(TNotifier(*fClient).Available());
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile settings(home.filePath(QStringLiteral("fritz_config.cfg")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(row.fSettings);
    settings.close();
    qputenv("TONWACHT_HOME", home.path().toUtf8());

    TQtWindow window;
    window.UseNotificationBus(row.fBus ? *fClient : QDBusConnection(QStringLiteral("no bus")));
    TForm1 form(window, {});
    form.ReadSettings();
    QSignalSpy tray(&window, &TQtWindow::TrayBalloonShown);

    window.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("Anruf von <Müller>"), 10);
    ASSERT_TRUE(WaitFor([&tray] { return tray.count() == 1; }));
    EXPECT_EQ(tray.at(0).at(0).toString(), QStringLiteral("Telefon Info"));
    EXPECT_EQ(tray.at(0).at(1).toString(), QStringLiteral("Anruf von <Müller>"));
    EXPECT_TRUE(fServer.fCalls.isEmpty());
    qunsetenv("TONWACHT_HOME");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotifierFallback,
    testing::Values(TFallbackCase {"SettingOff", "[MAIN]\r\nbenachrichtigung=0\r\n", true, true, true, false},
                    TFallbackCase {"NoServiceOnTheBus", "[MAIN]\r\n", false, false, true, false},
                    TFallbackCase {"ServiceRefusesTheCall", "[MAIN]\r\nbenachrichtigung=1\r\n", true, false, true,
                                   false},
                    TFallbackCase {"ServiceDoesNotStart", "[MAIN]\r\n", false, false, true, true},
                    TFallbackCase {"NoSessionBus", "[MAIN]\r\n", false, false, false, false}),
    [](const testing::TestParamInfo<TFallbackCase> &aInfo) { return std::string(aInfo.param.fName); });

namespace {

const QList<TNotifyAction> kCallActions {{QStringLiteral("zurueckrufen"), QStringLiteral("Zurückrufen")},
                                         {QStringLiteral("sperren"), QStringLiteral("Nummer\u202Esperren")}};
const QStringList kCallActionPairs {QStringLiteral("zurueckrufen"), QStringLiteral("Zurückrufen"),
                                    QStringLiteral("sperren"), QStringLiteral("Nummer\uFFFDsperren")};
const QList<TNotifyAction> kInfoActions {{QStringLiteral("oeffnen"), QStringLiteral("Öffnen")}};

struct TCapabilitiesCase : TNamedRow<TCapabilitiesCase>
{
    QStringList fCapabilities;
    bool fSilent;     ///< the server never answers the question
    bool fHasActions; ///< the notification carries the buttons
};

} // namespace

class NotifierCapabilities : public NotifierBus, public testing::WithParamInterface<TCapabilitiesCase>
{};

TEST_P(NotifierCapabilities, ButtonsOnlyWhereTheServerShowsThem)
{
    const TCapabilitiesCase &row = GetParam();
    fServer.fCapabilities = row.fCapabilities;
    fServer.fSilent = row.fSilent;
    StartServer();
    TNotifier notifier(*fClient);
    QSignalSpy delivered(&notifier, &TNotifier::Delivered);
    EXPECT_FALSE(notifier.HasActions());

    // the server answers in the order it was asked: when the answer to this notification is
    // in, so is the one to the question the notifier asked when it was made, if any came
    notifier.Notify(QStringLiteral("Fritzbox Infos"), QStringLiteral("FRITZ!Box 7590"), 10000);
    ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 1; }));
    EXPECT_EQ(notifier.HasActions(), row.fHasActions);
    EXPECT_EQ(fServer.fQuestions, 1);

    notifier.Notify(QStringLiteral("Telefon Info"), QStringLiteral("Anruf von 0301234567"), 10000, kCallActions);
    ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 2; }));
    ASSERT_EQ(fServer.fCalls.size(), 2);
    EXPECT_TRUE(fServer.fCalls.at(0).fActions.isEmpty());
    EXPECT_EQ(fServer.fCalls.at(1).fActions, row.fHasActions ? kCallActionPairs : QStringList());
    EXPECT_EQ(fServer.fCalls.at(1).fBody, QStringLiteral("Anruf von 0301234567"));
    EXPECT_EQ(fServer.fQuestions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotifierCapabilities,
    testing::Values(
        TCapabilitiesCase {"ServerWithButtons", {QStringLiteral("actions"), QStringLiteral("body")}, false, true},
        TCapabilitiesCase {
            "ServerWithoutButtons", {QStringLiteral("body"), QStringLiteral("body-markup")}, false, false},
        TCapabilitiesCase {"ServerNeverAnswersTheQuestion", {QStringLiteral("actions")}, true, false}),
    [](const testing::TestParamInfo<TCapabilitiesCase> &aInfo) { return std::string(aInfo.param.fName); });

// two notifications with buttons on screen, as a server with buttons shows them
class NotifierButtons : public NotifierBus
{
protected:
    void SetUp() override
    {
        NotifierBus::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fServer.fCapabilities = {QStringLiteral("actions"), QStringLiteral("body")};
        StartServer();
        fNotifier = std::make_unique<TNotifier>(*fClient);
        ASSERT_TRUE(WaitFor([this] { return fNotifier->HasActions(); }));
        QSignalSpy delivered(fNotifier.get(), &TNotifier::Delivered);
        fNotifier->Notify(QStringLiteral("Telefon Info"), QStringLiteral("Anruf von 0301234567"), 10000, kCallActions);
        fNotifier->Notify(QStringLiteral("Fritzbox Infos"), QStringLiteral("FRITZ!Box 7590"), 10000, kInfoActions);
        ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 2; }));
        ASSERT_EQ(fServer.fIds.size(), 2);
        fCallId = fServer.fIds.at(0);
        fInfoId = fServer.fIds.at(1);
    }

    void TearDown() override
    {
        fNotifier.reset();
        NotifierBus::TearDown();
    }

    std::unique_ptr<TNotifier> fNotifier;
    uint fCallId = 0;
    uint fInfoId = 0;
};

TEST_F(NotifierButtons, PressedButtonIsReportedWithTitleAndKey)
{
    QSignalSpy chosen(fNotifier.get(), &TNotifier::ActionChosen);
    Signal(*fServerBus, QStringLiteral("ActionInvoked"), {fCallId, QStringLiteral("sperren")});
    Signal(*fServerBus, QStringLiteral("ActionInvoked"), {fInfoId, QStringLiteral("oeffnen")});
    Signal(*fServerBus, QStringLiteral("ActionInvoked"), {fCallId, QStringLiteral("zurueckrufen")});
    ASSERT_TRUE(WaitFor([&chosen] { return chosen.count() == 3; }));
    QStringList reported;
    for (const QList<QVariant> &signal : chosen)
        reported << signal.at(0).toString() + u'|' + signal.at(1).toString();
    EXPECT_EQ(reported,
              (QStringList {QStringLiteral("Telefon Info|sperren"), QStringLiteral("Fritzbox Infos|oeffnen"),
                            QStringLiteral("Telefon Info|zurueckrufen")}));
}

namespace {

enum class TBefore
{
    Nothing,
    Closed,   ///< the server reports the call notification closed
    Replaced, ///< a newer notification of its title took its place
};

struct TIgnoredCase : TNamedRow<TIgnoredCase>
{
    TBefore fBefore;
    bool fOtherSender; ///< a program that does not own the service name sends the signal
    bool fOurId;       ///< the id of the call notification, else one the server never gave us
    const char *fKey;
};

} // namespace

class NotifierIgnoredButtons : public NotifierButtons, public testing::WithParamInterface<TIgnoredCase>
{};

TEST_P(NotifierIgnoredButtons, NothingIsReported)
{
    const TIgnoredCase &row = GetParam();
    QSignalSpy chosen(fNotifier.get(), &TNotifier::ActionChosen);
    if (row.fBefore == TBefore::Closed) {
        Signal(*fServerBus, QStringLiteral("NotificationClosed"), {fCallId, 2U});
    } else if (row.fBefore == TBefore::Replaced) {
        QSignalSpy delivered(fNotifier.get(), &TNotifier::Delivered);
        fNotifier->Notify(QStringLiteral("Telefon Info"), QStringLiteral("Anruf von 0307654321"), 10000);
        ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 1; }));
        ASSERT_EQ(fServer.fCalls.last().fReplacesId, fCallId);
    }
    const uint id = row.fOurId ? fCallId : 4711U;
    if (row.fOtherSender) {
        const QDBusConnection other = QDBusConnection::connectToBus(fAddress, QStringLiteral("other"));
        ASSERT_TRUE(other.isConnected());
        Signal(other, QStringLiteral("ActionInvoked"), {id, QString::fromUtf8(row.fKey)});
        // once the bus daemon answered the next question of this program, it has passed the
        // signal on: the server's marker below comes after it
        const QDBusMessage question = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
        EXPECT_EQ(other.call(question).type(), QDBusMessage::ReplyMessage);
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    } else {
        Signal(*fServerBus, QStringLiteral("ActionInvoked"), {id, QString::fromUtf8(row.fKey)});
    }
    // the marker: a button of the other notification, reported after whatever came before it
    Signal(*fServerBus, QStringLiteral("ActionInvoked"), {fInfoId, QStringLiteral("oeffnen")});
    ASSERT_TRUE(WaitFor([&chosen] { return !chosen.isEmpty(); }));
    ASSERT_TRUE(WaitForPosted());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("Fritzbox Infos"));
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("oeffnen"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotifierIgnoredButtons,
    testing::Values(TIgnoredCase {"IdNotGivenToUs", TBefore::Nothing, false, false, "zurueckrufen"},
                    TIgnoredCase {"KeyNotSent", TBefore::Nothing, false, true, "loeschen"},
                    TIgnoredCase {"KeyOfAnotherNotification", TBefore::Nothing, false, true, "oeffnen"},
                    TIgnoredCase {"SenderNotTheServer", TBefore::Nothing, true, true, "zurueckrufen"},
                    TIgnoredCase {"NotificationClosed", TBefore::Closed, false, true, "zurueckrufen"},
                    TIgnoredCase {"NotificationReplaced", TBefore::Replaced, false, true, "zurueckrufen"}),
    [](const testing::TestParamInfo<TIgnoredCase> &aInfo) { return std::string(aInfo.param.fName); });

// a text that waits for the answer to the one before it keeps its own buttons, and only its
// buttons count once it is shown
TEST_F(NotifierButtons, WaitingTextKeepsItsOwnButtons)
{
    QSignalSpy delivered(fNotifier.get(), &TNotifier::Delivered);
    QSignalSpy chosen(fNotifier.get(), &TNotifier::ActionChosen);
    const QList<TNotifyAction> first {{QStringLiteral("erste"), QStringLiteral("Erste")}};
    const QList<TNotifyAction> second {{QStringLiteral("zweite"), QStringLiteral("Zweite")}};
    const QList<TNotifyAction> third {{QStringLiteral("dritte"), QStringLiteral("Dritte")}};
    fNotifier->Notify(QStringLiteral("Telefon Info"), QStringLiteral("erster Anruf"), 10000, first);
    // both come before the answer to the first: the third replaces the second
    fNotifier->Notify(QStringLiteral("Telefon Info"), QStringLiteral("zweiter Anruf"), 10000, second);
    fNotifier->Notify(QStringLiteral("Telefon Info"), QStringLiteral("dritter Anruf"), 10000, third);
    ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 2; }));
    ASSERT_EQ(fServer.fCalls.size(), 4);
    EXPECT_EQ(fServer.fCalls.at(2).fActions, (QStringList {QStringLiteral("erste"), QStringLiteral("Erste")}));
    EXPECT_EQ(fServer.fCalls.at(3).fBody, QStringLiteral("dritter Anruf"));
    EXPECT_EQ(fServer.fCalls.at(3).fActions, (QStringList {QStringLiteral("dritte"), QStringLiteral("Dritte")}));
    EXPECT_EQ(fServer.fCalls.at(3).fReplacesId, fServer.fIds.at(2));

    Signal(*fServerBus, QStringLiteral("ActionInvoked"), {fServer.fIds.at(2), QStringLiteral("erste")});
    Signal(*fServerBus, QStringLiteral("ActionInvoked"), {fServer.fIds.at(3), QStringLiteral("zweite")});
    Signal(*fServerBus, QStringLiteral("ActionInvoked"), {fServer.fIds.at(3), QStringLiteral("dritte")});
    ASSERT_TRUE(WaitFor([&chosen] { return !chosen.isEmpty(); }));
    ASSERT_TRUE(WaitForPosted());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("Telefon Info"));
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("dritte"));
}

// another program takes the service over: it is asked anew, and the ids of the one before
// are not named to it
TEST_F(NotifierBus, ServerThatComesBackIsAskedAgain)
{
    StartServer();
    TNotifier notifier(*fClient);
    QSignalSpy delivered(&notifier, &TNotifier::Delivered);
    notifier.Notify(QStringLiteral("Telefon Info"), QStringLiteral("erster Anruf"), 10000, kCallActions);
    ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 1; }));
    EXPECT_FALSE(notifier.HasActions());

    StopServer();
    fServer.fCapabilities = {QStringLiteral("actions"), QStringLiteral("body")};
    StartServer();
    ASSERT_TRUE(WaitFor([&notifier] { return notifier.HasActions(); }));
    notifier.Notify(QStringLiteral("Telefon Info"), QStringLiteral("zweiter Anruf"), 10000, kCallActions);
    ASSERT_TRUE(WaitFor([&delivered] { return delivered.count() == 2; }));
    ASSERT_EQ(fServer.fCalls.size(), 2);
    EXPECT_EQ(fServer.fQuestions, 2);
    EXPECT_TRUE(fServer.fCalls.at(0).fActions.isEmpty());
    EXPECT_EQ(fServer.fCalls.at(1).fReplacesId, 0U);
    EXPECT_EQ(fServer.fCalls.at(1).fActions, kCallActionPairs);
}

// a call's notification carries the buttons where the server shows them, and the one the
// user presses acts in the real window: "Anrufliste" opens the call list window
TEST_F(NotifierBus, ACallsButtonsActInTheWindow)
{
    fServer.fCapabilities = {QStringLiteral("actions"), QStringLiteral("body")};
    StartServer();
    TCallMonitorSim router;
    ASSERT_TRUE(router.Start(0));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile settings(home.filePath(QStringLiteral("fritz_config.cfg")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(router.Port())
                   + "\r\nwebport=9\r\nsoapport=9\r\nIP_EXTERN=http://127.0.0.1:9/\r\nbewertung=0\r\n");
    settings.close();
    qputenv("TONWACHT_HOME", home.path().toUtf8());

    TQtWindow window;
    window.UseNotificationBus(*fClient);
    ASSERT_TRUE(WaitFor([&window] { return window.Notifier()->HasActions(); }));
    TMemorySecrets secrets;
    TFormLimits limits;
    limits.SecondMs = 1;
    limits.Secrets = &secrets;
    TForm1 form(window, {}, limits);
    form.FormCreate();
    ASSERT_TRUE(WaitFor([&form] { return form.StartupDone(); }, 30000));
    ASSERT_TRUE(router.WaitForAccepts(1, 5000));

    router.Broadcast("d;RING;0;0309876;987654;SIP0;");
    const auto call = [this] {
        for (qsizetype i = 0; i < fServer.fCalls.size(); ++i)
            if (fServer.fCalls.at(i).fSummary == QLatin1String("Telefon Info"))
                return i;
        return qsizetype(-1);
    };
    ASSERT_TRUE(WaitFor([&call] { return call() >= 0; }, 10000));
    const QStringList actions = fServer.fCalls.at(call()).fActions;
    ASSERT_EQ(actions.size(), 4) << actions.join(u'|').toStdString();
    EXPECT_EQ(actions.at(1), QStringLiteral("Sperren…"));
    EXPECT_EQ(actions.at(3), QStringLiteral("Anrufliste"));
    const uint id = fServer.fIds.at(call());

    EXPECT_EQ(window.CallListDialog(), nullptr);
    Signal(*fServerBus, QStringLiteral("ActionInvoked"), {id, actions.at(2)});
    ASSERT_TRUE(WaitFor([&window] { return window.CallListDialog() != nullptr; }, 10000));
    form.Finish();
    qunsetenv("TONWACHT_HOME");
}

// the call monitor's connection lost and back, as the desktop hears of it: once each, however
// many attempts it took; with notifications off the same two as tray balloons
class ConnectionAnnouncements : public NotifierBus, public testing::WithParamInterface<bool>
{};

TEST_P(ConnectionAnnouncements, OnceWhenLostAndOnceWhenBack)
{
    const bool notifications = GetParam();
    StartServer();
    auto router = std::make_unique<TCallMonitorSim>();
    ASSERT_TRUE(router->Start(0));
    const int port = router->Port();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile settings(home.filePath(QStringLiteral("fritz_config.cfg")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // the web port is a closed one: only the call monitor matters here
    settings.write("[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(port)
                   + "\r\nwebport=9\r\nIP_EXTERN=http://127.0.0.1:9/\r\n"
                   + (notifications ? "" : "benachrichtigung=0\r\n"));
    settings.close();
    qputenv("TONWACHT_HOME", home.path().toUtf8());

    TQtWindow window;
    window.UseNotificationBus(*fClient);
    TFormLimits limits;
    limits.SecondMs = 1;
    limits.FirstReconnectMs = 50;
    limits.MaxReconnectMs = 100;
    TForm1 form(window, {}, limits);
    QSignalSpy tray(&window, &TQtWindow::TrayBalloonShown);
    QSignalSpy delivered(window.Notifier(), &TNotifier::Delivered);
    form.FormCreate();
    ASSERT_TRUE(WaitFor([&form] { return form.StartupDone(); }, 30000));
    ASSERT_TRUE(form.CallMonitor()->IsConnected());

    // the router goes away for several attempts, then comes back on its port. Each attempt
    // starts when the reconnect timer fires, and the timer is started again only once the
    // attempt before has failed: at the fifth start, four attempts have failed
    const QSignalSpy attempts(&form.ReconnectTimer(), &QTimer::timeout);
    router.reset();
    ASSERT_TRUE(WaitFor([&form] { return !form.CallMonitor()->IsConnected() && form.ReconnectDelay() == 100; }, 10000));
    ASSERT_TRUE(WaitFor([&attempts] { return attempts.count() >= 5; }, 10000));
    router = std::make_unique<TCallMonitorSim>();
    ASSERT_TRUE(router->Start(port));
    ASSERT_TRUE(WaitFor([&form] { return form.CallMonitor()->IsConnected(); }, 10000));

    const auto announced = [this, &tray, notifications] {
        QStringList titles;
        if (notifications) {
            for (const TNotifyCall &call : fServer.fCalls)
                titles << call.fSummary + u'|' + call.fBody;
        } else {
            for (const QList<QVariant> &balloon : tray)
                titles << balloon.at(0).toString() + u'|' + balloon.at(1).toString();
        }
        return titles.filter(QStringLiteral("Anrufmonitor"));
    };
    ASSERT_TRUE(WaitFor([&announced] { return announced().size() == 2; }, 5000));
    // a call after it is the later marker: the form presents it after everything it did
    // before, and the bus keeps the order of what the window sends. A notification that waits
    // for the answer to one of its title goes out when that answer comes: every answer is in
    // before the call is sent
    ASSERT_TRUE(WaitFor([this, &delivered] { return delivered.count() == fServer.fCalls.size(); }, 5000));
    ASSERT_TRUE(router->WaitForAccepts(1, 5000));
    router->Broadcast("d;DISCONNECT;0;5;");
    const auto marked = [this, &tray, notifications] {
        if (notifications) {
            for (const TNotifyCall &call : fServer.fCalls) {
                if (call.fSummary == QLatin1String("Telefon Info"))
                    return true;
            }
            return false;
        }
        for (const QList<QVariant> &balloon : tray) {
            if (balloon.at(0).toString() == QLatin1String("Telefon Info"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitFor(marked, 5000));
    EXPECT_EQ(announced(),
              (QStringList {QStringLiteral("Anrufmonitor: Verbindung getrennt|Keine Verbindung zu 127.0.0.1. Tonwacht "
                                           "verbindet sich wieder, sobald die FRITZ!Box antwortet."),
                            QStringLiteral("Anrufmonitor: Verbindung wiederhergestellt|Verbunden mit 127.0.0.1.")}));
    if (!notifications) {
        EXPECT_TRUE(fServer.fCalls.isEmpty());
    }
    EXPECT_EQ(window.CoolTrayIcon1()->toolTip(), QStringLiteral("Tonwacht – verbunden mit 127.0.0.1"));
    form.Finish();
    qunsetenv("TONWACHT_HOME");
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionAnnouncements, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &aInfo) {
                             return std::string(aInfo.param ? "Notifications" : "TrayBalloons");
                         });

#include "test_notifier.moc"
