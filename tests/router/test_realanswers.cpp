// The router object against answers shaped as real routers give them (tests/data/routers):
// box information of five firmware generations, a current device description, the session
// pages of the 04.xx and 7.2x eras and a SOAP answer, served by the simulated router.

#include <QLocale>

#include <gtest/gtest.h>

#include "TClock.h"
#include "TFritzBox.h"
#include "TPrintTo.h"
#include "TRouterPages.h"
#include "TTestData.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

// Fixture with two simulated servers, one for the web pages and one for the SOAP requests, and the
// limits every router object in these tests is built with. fPages and fUi hold references to the
// servers, so they are declared after fWeb and fSoap: members are built in declaration order, and
// the servers must exist before the page sets are attached to them.
class RealAnswerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port for each server. An ASSERT in SetUp ends the
        // test at once if a server cannot listen.
        ASSERT_TRUE(fWeb.Start(0));
        ASSERT_TRUE(fSoap.Start(0));
        // Caps each connection at 2 s and each exchange at 5 s, so a request that gets no answer
        // fails the test instead of stalling it.
        fLimits.Exchange.ConnectTimeoutMs = 2000;
        fLimits.Exchange.ExchangeTimeoutMs = 5000;
    }

    // Loopback plus the ports the two servers actually got, so every router object talks to this
    // fixture's simulated router.
    TFritzBoxAddress Address() const { return {QStringLiteral("127.0.0.1"), fWeb.Port(), fSoap.Port()}; }

    /// The paths of the web server's requests, in order.
    QList<QByteArray> WebPaths() const
    {
        QList<QByteArray> paths;
        // Requests are kept in arrival order, so the list shows which pages a call visited and in
        // what sequence.
        for (const TWebRequest &request : fWeb.Requests())
            paths.append(request.Path);
        return paths;
    }

    TFritzBoxLimits fLimits;
    TWebSim fWeb;
    TWebSim fSoap;
    // fPages serves the router's pages on both servers. fUi builds the web login on top of fWeb
    // and fPages.
    TRouterPages fPages {fWeb, fSoap};
    TWebUiSim fUi {fWeb, fPages};
};

// One firmware generation: the instance name, the box information file under tests/data/routers,
// the version and model expected back, and the page its login must use.
struct TBoxInfoRow
{
    const char *Name;
    const char *File;
    QString Version;
    QString Model;
    QByteArray LoginPath; ///< the page the login goes to
};

class BoxInfoGenerationTest : public RealAnswerTest, public ::testing::WithParamInterface<TBoxInfoRow>
{};

// The version set in the simulated box info is overridden by the served file's text. The version
// and model reported must therefore match the row, and the lab field must stay empty.
TEST_P(BoxInfoGenerationTest, ReadsTheVersionAndLogsInWithItsScheme)
{
    const TBoxInfoRow &row = GetParam();
    TSimBoxInfo info;
    info.Version = row.Version.toLatin1();
    fPages.SetBoxInfo(info);
    fPages.SetBoxInfoText(TestData(QStringLiteral("routers/") + QLatin1String(row.File)));
    TFritzBox box(Address(), fLimits);
    EXPECT_EQ(box.BoxInfo().Version, row.Version);
    EXPECT_EQ(box.BoxInfo().Name, row.Model);
    EXPECT_EQ(box.BoxInfo().Lab, QString());
    box.SetUsername(QString::fromUtf8(TWebUiSim::kDefaultUserName));
    box.SetPassword(TWebUiSim::kDefaultPassword);
    // Dropping the requests the constructor made while reading the box info leaves WebPaths with
    // only the login's requests.
    fWeb.ClearRequests();
    EXPECT_TRUE(box.LogIn());
    // Every request the login makes must go to the generation's own login page. If the login sent
    // no web request at all, this loop would check nothing, and only LogIn's result would count.
    for (const QByteArray &path : WebPaths())
        EXPECT_EQ(path, row.LoginPath);
}

// The two oldest generations expect kWebcmPath and the three newer ones expect kLoginPath, so the
// rows cover the switch between the two login schemes.
const TBoxInfoRow kBoxInfoRows[] = {
    {"Fon7170On0488", "boxinfo_0487.xml", QStringLiteral("29.04.88-13950"), QStringLiteral("FRITZ!Box Fon WLAN 7170"),
     TWebUiSim::kWebcmPath},
    {"Fon7270On0529", "boxinfo_0529.xml", QStringLiteral("54.05.29-24296"),
     QStringLiteral("FRITZ!Box Fon WLAN 7270 v3"), TWebUiSim::kWebcmPath},
    {"Box7390On0650", "boxinfo_0650.xml", QStringLiteral("84.06.50-30184"), QStringLiteral("FRITZ!Box 7390"),
     TWebUiSim::kLoginPath},
    {"Box7490On0729", "boxinfo_0729.xml", QStringLiteral("113.07.29-91375"), QStringLiteral("FRITZ!Box 7490"),
     TWebUiSim::kLoginPath},
    {"Box7590On0757", "boxinfo_0757.xml", QStringLiteral("113.07.57-108512"), QStringLiteral("FRITZ!Box 7590 AX"),
     TWebUiSim::kLoginPath},
};

// The name generator returns the row's Name, so each instance is reported under its generation,
// e.g. .../Box7490On0729.
INSTANTIATE_TEST_SUITE_P(Routers, BoxInfoGenerationTest, ::testing::ValuesIn(kBoxInfoRows),
                         [](const ::testing::TestParamInfo<TBoxInfoRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// With a current device description, the router object must read its name and manufacturer and
// find nothing missing. It must map WANIPConnection to the newer control path and send every SOAP
// action under /igdupnp/control/.
TEST_F(RealAnswerTest, ACurrentDescriptionSendsEveryActionToTheNewerPaths)
{
    fPages.SetDescriptionText(TestData(QStringLiteral("routers/igddesc_current.xml")));
    const TFritzBox box(Address(), fLimits);
    EXPECT_EQ(box.Device().friendlyName, QStringLiteral("FRITZ!Box 7590 AX"));
    EXPECT_EQ(box.Device().manufacturer, QStringLiteral("AVM Berlin"));
    // On failure the message lists whatever the initialisation reported missing, joined by commas.
    EXPECT_TRUE(box.InitMissing().isEmpty()) << box.InitMissing().join(u',').toStdString();
    EXPECT_EQ(box.ControlPath(QString::fromLatin1(TRouterPages::kWANIPConnection)),
              QStringLiteral("igdupnp/control/WANIPConn1"));
    // Asking for the external address sends a SOAP action, which the loop below then checks.
    EXPECT_EQ(box.IPExtern(), QStringLiteral("203.0.113.7"));
    // Only POSTs are checked: the GET that fetched the description goes to its own path.
    for (const TWebRequest &request : fSoap.Requests()) {
        if (request.Method == "POST") {
            EXPECT_TRUE(request.Path.startsWith("/igdupnp/control/")) << request.Path.toStdString();
        }
    }
}

// An old version makes the router object use the webcm page. That page is answered with an HTML
// content type, yet the session data must still be read from the body.
TEST_F(RealAnswerTest, TheOlderSessionPageServedAsHtmlIsReadByItsContent)
{
    TSimBoxInfo info;
    info.Version = "29.04.88-13950";
    fPages.SetBoxInfo(info);
    TFritzBox box(Address(), fLimits);
    // This route replaces whatever the simulated web UI would serve on the webcm page for GET.
    fWeb.Route("GET", TWebUiSim::kWebcmPath, [](const TWebRequest &) {
        return TWebResponse::Text(TestData(QStringLiteral("routers/login_sid_0487.html")), "text/html");
    });
    // Not being logged in yet is checked first, before the session page is read.
    EXPECT_FALSE(box.IsLoggedIn());
    EXPECT_TRUE(box.SessionPageRead());
    EXPECT_EQ(box.SessionState().Challenge, QStringLiteral("3f8a91c2"));
    // The write-access flag is kept as the text the page held, not as a bool.
    EXPECT_EQ(box.SessionState().isWriteAccess, QStringLiteral("0"));
}

// The 7.2x session page must yield no session, a challenge with the expected prefix, a block time
// of "0" and no rights.
TEST_F(RealAnswerTest, TheSessionPageOfThe72xEraGivesAPbkdf2Challenge)
{
    fUi.SetSessionPageText(TestData(QStringLiteral("routers/login_sid_0729.xml")));
    TFritzBox box(Address(), fLimits);
    const TSession session = box.Session();
    EXPECT_EQ(session.SID, TFritzBox::kNoSession);
    // Only the start of the challenge is compared; the whole challenge is printed on failure.
    EXPECT_TRUE(session.Challenge.startsWith(QLatin1String("2$60000$"))) << session.Challenge.toStdString();
    EXPECT_EQ(session.BlockTime, QStringLiteral("0"));
    EXPECT_TRUE(session.Rights.isEmpty());
}

// A SOAP status answer with a full envelope and namespaces must be read into its fields. The
// uptime is turned into a start date against a fixed clock.
TEST_F(RealAnswerTest, ASoapAnswerWithEnvelopeAndNamespacesIsRead)
{
    const QDateTime now(QDate(2026, 12, 12), QTime(12, 0));
    const TTestClock clock(now);
    // The clock lives on this test's stack and outlasts box, which is declared after it.
    fLimits.Clock = &clock;
    fPages.SetSoapActionResponse("GetStatusInfo",
                                 TWebResponse::Text(TestData(QStringLiteral("routers/soap_GetStatusInfo_answer.xml")),
                                                    "text/xml; charset=\"utf-8\""));
    const TFritzBox box(Address(), fLimits, false);
    bool answered = false;
    // answered is set by the call to tell an answer from no answer, since the status alone cannot
    // show that.
    const TStatus status = box.ConnectionStatus(&answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(status.ConnectionStatus, QStringLiteral("Connected"));
    EXPECT_EQ(status.LastConnectionError, QStringLiteral("ERROR_NONE"));
    // 258217 s before noon of the 12th: 09.12. 16:16:23
    const QDateTime up = now.addSecs(-258217);
    // Only the date, in the system locale's short format, is compared. This keeps the check
    // independent of locale-specific time formatting.
    EXPECT_TRUE(status.Uptime.startsWith(QLocale::system().toString(up.date(), QLocale::ShortFormat)))
        << status.Uptime.toStdString();
}

} // namespace
