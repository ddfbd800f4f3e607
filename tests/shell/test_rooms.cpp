// The rooms of the window on their own, without the form that wires them: a recording view,
// the jobs pool, short waits and a program folder in a temporary directory.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TCallMonitorSim.h"
#include "TCallPresenter.h"
#include "TCallerInfo.h"
#include "TClock.h"
#include "TFormFixture.h"
#include "TJobs.h"
#include "TJsonWindow.h"
#include "TMemorySecrets.h"
#include "TMonitorLink.h"
#include "TNamedRow.h"
#include "TRatingSim.h"
#include "TRecordingWindow.h"
#include "TReservedPort.h"
#include "TRouterBooks.h"
#include "TRouterPanel.h"
#include "TSettingsWatcher.h"
#include "TStatusTexts.h"
#include "TTelephony.h"
#include "TTestFiles.h"
#include "TWaitFor.h"
#include "TWebSim.h"
#include "TWindowContext.h"

namespace {

const QByteArray kRing = "12.12.26 20:34:10;RING;0;0301234567;987654;SIP0;";

// Each test gets a fresh temporary program folder, a web simulator serving the rating, a test
// clock set to a fixed start time, and a context that records every window operation. Members are
// constructed in declaration order: fRating needs fWeb, fLimits needs fClock, and fContext needs
// fWindow, fLimits and fJobs. Those members must stay declared above their users.
class Room : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHome.isValid());
        // TONWACHT_HOME points the program folder at the temporary directory. The journal, the
        // local phone book and the settings file that the tests read and write all live there.
        qputenv("TONWACHT_HOME", fHome.path().toUtf8());
        ASSERT_TRUE(fWeb.Start(0));
        shell::TFormSettings settings = shell::DefaultFormSettings();
        settings.ip = QStringLiteral("127.0.0.1");
        settings.Rating.Host = QStringLiteral("127.0.0.1:") + QString::number(fWeb.Port());
        fContext.SetSettings(settings);
    }

    // The temporary directory is removed with the fixture, so the variable is cleared rather than
    // left pointing at a folder that no longer exists.
    void TearDown() override { qunsetenv("TONWACHT_HOME"); }

    /// The place of the first recorded operation that holds aText; -1 when none does.
    qsizetype Place(const QString &aText) const
    {
        // Each recorded operation is one string in order. Tests compare the indices returned here
        // to check which operation came first.
        const QStringList &lines = fWindow.Lines();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(aText))
                return i;
        }
        return -1;
    }

    // Counts every recorded line containing aText, so a balloon shown twice counts 2.
    qsizetype Count(const QString &aText) const { return fWindow.Lines().filter(aText).size(); }

    // A missing journal file gives an empty list, so a size of 0 means nothing was journaled.
    // Lines are split on CRLF with empty pieces dropped, so a trailing line break adds no entry.
    QStringList JournalLines() const
    {
        QFile journal(fHome.filePath(QStringLiteral("fritzcalls.txt")));
        if (!journal.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(journal.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Read, change, write back: a test alters only the fields it names and keeps the rest as SetUp
    // left them.
    void Settings(const std::function<void(shell::TFormSettings &)> &aChange)
    {
        shell::TFormSettings settings = fContext.Settings();
        aChange(settings);
        fContext.SetSettings(settings);
    }

    QTemporaryDir fHome;
    TWebSim fWeb;
    TRatingSim fRating {fWeb};
    TTestClock fClock {QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9))};
    TFormLimits fLimits = ShortFormLimits(fClock);
    TRecordingWindow fWindow;
    TRouterBooks fBooks;
    TJobs fJobs {2};
    TWindowContext fContext {fWindow, fLimits, fJobs};
};

// --- the call presentation

class CallPresentation : public Room
{
protected:
    // The slowed answer applies to the number that the rings in this suite carry.
    void SetUp() override
    {
        Room::SetUp();
        // the rating answers after a while, so that what comes behind the ring must wait
        TWebResponse slow = TWebResponse::Text(TRatingSim::Xml({"+49 30 1234567", "2", "Berlin", "", {}}), "text/xml");
        // 300 ms is long enough for the test to enqueue its next step while the rating is still
        // outstanding.
        slow.Delivery.DelayMs = 300;
        fRating.SetResponse("0301234567", slow);
    }

    // Declared after all of Room's members, so the context and books it is given already exist.
    TCallPresenter fCalls {fContext, fBooks};
};

TEST_F(CallPresentation, AStepWaitsBehindTheRingWhoseRatingIsPending)
{
    fCalls.CallEvent(callmonitor::ParseCallLine(kRing), kRing);
    fCalls.Enqueue([this] { fContext.Log(QStringLiteral("Schritt danach")); });
    // Both are counted: the ring waiting for its rating and the step queued behind it.
    EXPECT_EQ(fCalls.CallsPending(), 2);
    // Ten seconds leaves ample margin over the 300 ms delay before both drain.
    ASSERT_TRUE(WaitFor([this] { return fCalls.CallsPending() == 0; }, 10000));
    const qsizetype balloon = Place(QStringLiteral("\"title\":\"Telefon Info\""));
    ASSERT_GE(balloon, 0) << fWindow.Lines().join(u'\n').toStdString();
    // The step must be logged after the call balloon, which shows it really waited for the ring.
    EXPECT_GT(Place(QStringLiteral("Schritt danach")), balloon);
    // The score text comes from the "2" in the simulated rating answer.
    EXPECT_GE(Place(QStringLiteral("SCORE: 2 seriös")), 0);
    // One ring gives exactly one journal line.
    EXPECT_EQ(JournalLines().size(), 1);
}

TEST_F(CallPresentation, FinishJournalsTheRingOnceEvenWhenItsRatingComesLater)
{
    fCalls.CallEvent(callmonitor::ParseCallLine(kRing), kRing);
    // the jobs are left running: the rating's answer comes after the end was begun
    fCalls.Finish([] {});
    // Finish empties the presenter's queue at once and journals the ring right away, although the
    // rating job is still running in fJobs.
    EXPECT_EQ(fCalls.CallsPending(), 0);
    EXPECT_EQ(JournalLines().size(), 1);
    // Once the pool drains, the late rating must not add a second journal line, a score or a
    // second balloon.
    ASSERT_TRUE(WaitFor([this] { return fJobs.Pending() == 0; }, 10000));
    EXPECT_EQ(JournalLines().size(), 1);
    EXPECT_EQ(Place(QStringLiteral("SCORE: 2")), -1);
    EXPECT_EQ(Count(QStringLiteral("\"title\":\"Telefon Info\"")), 1);
}

TEST_F(CallPresentation, TheRouterBooksNameWhomTheLocalBookDoesNotKnow)
{
    // With the rating off, no web request may be made, which the end of the test checks.
    Settings([](shell::TFormSettings &aSettings) {
        aSettings.bewertung = false;
        aSettings.Action.Vorwahl = QStringLiteral("030");
    });
    TRouterPhoneBook book;
    book.Name = QStringLiteral("Telefonbuch");
    TBookContact otto;
    otto.Name = QStringLiteral("Onkel Otto");
    TBookNumber number;
    number.Number = QStringLiteral("1234567");
    otto.Numbers = {number};
    book.Contacts = {otto};
    fBooks.Use(QList<TRouterPhoneBook> {book});
    // The local phone book file exists but holds no entry for this caller, so the expected name
    // can only come from the router books.
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")), "[NUMMNERN]\r\n0309=Tante\r\n"));

    fCalls.CallEvent(callmonitor::ParseCallLine(kRing), kRing);
    ASSERT_TRUE(WaitFor([this] { return fCalls.CallsPending() == 0; }));
    // The expected text joins the router book's name and the contact's name.
    EXPECT_GE(Place(QStringLiteral("Telefonbuch: Onkel Otto")), 0) << fWindow.Lines().join(u'\n').toStdString();
    // a rating switched off asks no service
    EXPECT_TRUE(fWeb.Requests().isEmpty());
}

// --- the call monitor link

class MonitorLink : public Room
{
protected:
    // The router simulator takes a free port, and the settings are pointed at it.
    void SetUp() override
    {
        Room::SetUp();
        ASSERT_TRUE(fRouter.Start(0));
        Settings([this](shell::TFormSettings &aSettings) { aSettings.port = fRouter.Port(); });
        // Records the lost-since time each time the link reports the connection restored, so the
        // test can check both how often and what time.
        fLink.OnRestored = [this](const QDateTime &aLostSince) { fRestoredSince.append(aLostSince); };
    }

    TCallMonitorSim fRouter;
    TCallPresenter fCalls {fContext, fBooks};
    TMonitorLink fLink {fContext, fCalls};
    QList<QDateTime> fRestoredSince;
};

TEST_F(MonitorLink, HandsCallsOnAndTellsALostConnectionOnceUntilItIsBack)
{
    Settings([](shell::TFormSettings &aSettings) { aSettings.bewertung = false; });
    // The monitor is opened with the short connect limit, and the link is started with it already
    // open.
    fLink.Start(TCallMonitor::Open("127.0.0.1", fRouter.Port(), fLimits.ConnectMs));
    ASSERT_TRUE(fLink.CallMonitor()->IsConnected());
    EXPECT_GE(Place(QStringLiteral("verbunden mit 127.0.0.1")), 0);

    // Broadcasting before the simulator has seen the client would send the line to no one.
    ASSERT_TRUE(WaitFor([this] { return fRouter.ClientCount() == 1; }));
    fRouter.Broadcast("12.12.26 20:36:20;DISCONNECT;0;125;");
    // A disconnect line on its own still produces one call balloon.
    ASSERT_TRUE(WaitFor([this] { return Count(QStringLiteral("\"title\":\"Telefon Info\"")) == 1; }));

    // Read before the clients are closed; the link must report this same instant as the start of
    // the loss.
    const QDateTime lostAt = fClock.Now();
    fRouter.CloseClients();
    ASSERT_TRUE(WaitFor([this] { return !fRestoredSince.isEmpty(); }, 10000));
    // The loss and the restoration are each told exactly once, though reconnecting may take
    // several attempts.
    EXPECT_EQ(Count(QStringLiteral("\"title\":\"Anrufmonitor: Verbindung getrennt\"")), 1);
    EXPECT_EQ(Count(QStringLiteral("\"title\":\"Anrufmonitor: Verbindung wiederhergestellt\"")), 1);
    EXPECT_EQ(fRestoredSince, QList<QDateTime> {lostAt});
    EXPECT_TRUE(fLink.CallMonitor()->IsConnected());
}

TEST_F(MonitorLink, WithoutARouterWarnsAndWaitsLongerAfterEachFailedAttempt)
{
    // Nothing answers on this port, so every connection attempt fails.
    const TReservedPort closed;
    Settings([&closed](shell::TFormSettings &aSettings) { aSettings.port = closed.Port(); });
    fLink.Start(TCallMonitor::Open("127.0.0.1", closed.Port(), fLimits.ConnectMs));
    EXPECT_GE(Place(QStringLiteral("\"kind\":\"warning\"")), 0);
    EXPECT_GE(Place(QStringLiteral("keine Verbindung zu 127.0.0.1")), 0);
    // The first failure sets a 50 ms delay. Within 10 s further failures must raise it to 200 ms.
    EXPECT_EQ(fLink.ReconnectDelay(), 50);
    ASSERT_TRUE(WaitFor([this] { return fLink.ReconnectDelay() == 200; }, 10000));
    // the connection never stood: nothing is told as lost or restored
    EXPECT_EQ(Count(QStringLiteral("Verbindung getrennt")), 0);
    EXPECT_TRUE(fRestoredSince.isEmpty());
}

// --- the router panel

struct TTr64TrafficCase : TNamedRow<TTr64TrafficCase>
{
    // The raw answer values, keyed by element name; an empty map stands for an answer with no
    // values.
    QMap<QString, QString> fValues;
    // The expected sent counter, followed by the expected texts of the two DNS labels and the
    // access type.
    quint64 fSent;
    const char *fDns1;
    const char *fDns2;
    const char *fAccess;
};

class RouterPanelTraffic : public Room, public testing::WithParamInterface<TTr64TrafficCase>
{
protected:
    TMemorySecrets fSecrets;
    TTelephony fTelephony {fJobs, fSecrets, fClock, TClientLimits(), router::TListLimits(), [](const QString &) {}};
    TRouterPanel fPanel {fContext, fTelephony};
};

TEST_P(RouterPanelTraffic, OverTr64IsShownAsTheTrafficFileWouldBe)
{
    // TrafficOf turns the value map into traffic data, and ShowTraffic writes it into the labels.
    fPanel.ShowTraffic(TRouterPanel::TrafficOf(GetParam().fValues));
    // the first of the label's two lines: the counter sent
    EXPECT_GE(Place(QStringLiteral("\"name\":\"lblLocalIPValue\",\"text\":")
                    + TJsonWindow::Quote(shell::bytes_formatieren(0, GetParam().fSent))),
              0)
        << fWindow.Lines().join(u'\n').toStdString();
    // Quote gives the JSON form of the text, so the name and text pair is matched exactly as
    // recorded.
    const QString dns1 = QStringLiteral("\"name\":\"lblSocketIPValue\",\"text\":")
        + TJsonWindow::Quote(QString::fromUtf8(GetParam().fDns1));
    const QString dns2 = QStringLiteral("\"name\":\"lblSocketPortValue\",\"text\":")
        + TJsonWindow::Quote(QString::fromUtf8(GetParam().fDns2));
    EXPECT_GE(Place(dns1), 0) << fWindow.Lines().join(u'\n').toStdString();
    EXPECT_GE(Place(dns2), 0) << fWindow.Lines().join(u'\n').toStdString();
    EXPECT_GE(Place(QStringLiteral("WANAccessType: ") + QString::fromUtf8(GetParam().fAccess)), 0);
}

// With no values, the case expects a counter of 0 and empty texts. In the markup case, the angle
// brackets must arrive escaped in the first DNS label while the second label keeps its own value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouterPanelTraffic,
    testing::Values(TTr64TrafficCase {"AllValues",
                                      {{QStringLiteral("NewTotalBytesSent"), QStringLiteral("2048")},
                                       {QStringLiteral("NewDNSServer1"), QStringLiteral("192.0.2.53")},
                                       {QStringLiteral("NewDNSServer2"), QStringLiteral("192.0.2.54")},
                                       {QStringLiteral("NewX_AVM_DE_WANAccessType"), QStringLiteral("DSL")}},
                                      2048,
                                      "192.0.2.53",
                                      "192.0.2.54",
                                      "DSL"},
                    TTr64TrafficCase {"NothingCameIsZeroAndEmpty", {}, 0, "", "", ""},
                    // the router's text is data: it cannot close one element and fill another
                    TTr64TrafficCase {
                        "MarkupInAValueStaysInItsOwnLabel",
                        {{QStringLiteral("NewDNSServer1"), QStringLiteral("x</NewDNSServer1><NewDNSServer2>y")},
                         {QStringLiteral("NewDNSServer2"), QStringLiteral("192.0.2.54")}},
                        0,
                        "x&lt;/NewDNSServer1&gt;&lt;NewDNSServer2&gt;y",
                        "192.0.2.54",
                        ""}),
    [](const testing::TestParamInfo<TTr64TrafficCase> &aInfo) { return std::string(aInfo.param.fName); });

// --- the settings watcher

class SettingsWatcher : public Room
{
protected:
    void SetUp() override
    {
        Room::SetUp();
        // The settings start at port 4711, and Read loads them so the context begins from the
        // file's values.
        Write("IP=127.0.0.1\r\nport=4711\r\n");
        // Each handed-on change appends the settings from before it, so fBefore's size counts the
        // changes.
        fWatcher.OnChanged = [this](const shell::TFormSettings &aBefore) { fBefore.append(aBefore); };
        fWatcher.Read();
    }

    void Write(const QByteArray &aMain)
    {
        // The file is written with a [MAIN] section header and CRLF line ends.
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")), "[MAIN]\r\n" + aMain));
    }

    TSettingsWatcher fWatcher {fContext};
    QList<shell::TFormSettings> fBefore;
};

TEST_F(SettingsWatcher, HandsAChangeOnWithTheSettingsBeforeIt)
{
    ASSERT_EQ(fContext.Settings().port, 4711);
    Write("IP=127.0.0.1\r\nport=4712\r\n");
    // TakeChange is called directly, so the test needs no wait for the change to be noticed.
    fWatcher.TakeChange();
    ASSERT_EQ(fBefore.size(), 1);
    EXPECT_EQ(fBefore.first().port, 4711);
    EXPECT_EQ(fContext.Settings().port, 4712);
    // Both the stored and the running settings take the new port.
    EXPECT_EQ(fContext.Running().port, 4712);
    // the same bytes again are no change
    fWatcher.TakeChange();
    EXPECT_EQ(fBefore.size(), 1);
}

TEST_F(SettingsWatcher, AChangeWaitsWhileHeldAndNothingIsTakenOnceStopped)
{
    fWatcher.SetHeld(true);
    Write("IP=127.0.0.1\r\nport=4712\r\n");
    // While held, the change is not taken, but Settle() stays active, which keeps it waiting.
    fWatcher.TakeChange();
    EXPECT_TRUE(fBefore.isEmpty());
    EXPECT_TRUE(fWatcher.Settle().isActive());
    fWatcher.SetHeld(false);
    // Once released, the waiting change is taken.
    fWatcher.TakeChange();
    EXPECT_EQ(fContext.Settings().port, 4712);

    fWatcher.Stop();
    Write("IP=127.0.0.1\r\nport=4713\r\n");
    // After Stop, a new file is ignored: the port stays 4712 and no further change is recorded.
    fWatcher.TakeChange();
    EXPECT_EQ(fContext.Settings().port, 4712);
    EXPECT_EQ(fBefore.size(), 1);
}

} // namespace
