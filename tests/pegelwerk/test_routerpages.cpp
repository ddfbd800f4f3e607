/*
 * Checks TRouterPages, the router simulator, from the client side through THTTPRequest. Each test
 * starts a web and a SOAP TWebSim on free loopback ports, changes TRouterPages settings, then
 * fetches a page or posts GetAddonInfos and checks status codes and contents. Parameter rows cover
 * the fields of the status page and which of the description, newer path and older path answer for
 * each kind of router. The helpers below build the requests the way the router library sends them,
 * so these tests also check what that library gets to read.
 */
#include <functional>
#include <memory>

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

#include <gtest/gtest.h>

#include "THTTPRequest.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TRouterPages.h"
#include "TWebSim.h"

namespace {

class RouterPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fWeb.Start(0));
        ASSERT_TRUE(fSoap.Start(0));
    }
    void TearDown() override
    {
        fSoap.Stop();
        fWeb.Stop();
    }

    /// GETs aPath from aServer into aRequest; returns whether the status was 200.
    static bool Get(const TWebSim &aServer, const QByteArray &aPath, THTTPRequest &aRequest)
    {
        // The first arg() fills %1 with the port, then %2 with the path.
        aRequest.SetURL(QStringLiteral("http://127.0.0.1:%1%2").arg(aServer.Port()).arg(QString::fromLatin1(aPath)));
        return aRequest.Execute();
    }

    /// POSTs GetAddonInfos to aPath of the SOAP service into aRequest, as the router library
    /// sends it; returns whether the status was 200.
    bool AskAddonInfos(const QByteArray &aPath, THTTPRequest &aRequest)
    {
        // Sets method, content type, service and action, then hands the request to Get() to send
        // to aPath on the SOAP server.
        aRequest.SetMethod(QStringLiteral("POST"));
        aRequest.SetContentType(QStringLiteral("text/xml"));
        aRequest.SetSOAPName(QString::fromLatin1(TRouterPages::kWANCommonInterfaceConfig));
        aRequest.SetSOAPRequest(QString::fromLatin1(TRouterPages::kGetAddonInfos));
        return Get(fSoap, aPath, aRequest);
    }

    /// The controlURL that the served description gives for the traffic service; empty when
    /// not listed.
    QString DescribedControlPath()
    {
        THTTPRequest request;
        // The texts "(not served)" and "(not XML)" differ from every path and from the empty
        // result, so a failed fetch shows plainly in the EXPECT message.
        if (!Get(fSoap, TRouterPages::kDescriptionPath, request))
            return QStringLiteral("(not served)");
        const std::unique_ptr<QDomDocument> document = request.XMLDoc();
        if (!document)
            return QStringLiteral("(not XML)");
        // The first service whose serviceType is the traffic service wins, and every other service
        // is skipped.
        const QDomNodeList services = document->elementsByTagName(QStringLiteral("service"));
        for (int i = 0; i < services.size(); ++i) {
            const QDomElement service = services.at(i).toElement();
            if (service.firstChildElement(QStringLiteral("serviceType")).text()
                == QString::fromLatin1(TRouterPages::kWANCommonInterfaceConfig))
                return service.firstChildElement(QStringLiteral("controlURL")).text();
        }
        return QString();
    }

    TWebSim fWeb;
    TWebSim fSoap;
    TRouterPages fPages {fWeb, fSoap};
};

// ---- status page: the reader splits at "-" and reads fields 2 and 3 ----------------------

struct TStatusCase : TNamedRow<TStatusCase>
{
    // Changes the pages before the status page is fetched.
    std::function<void(TRouterPages &)> Setup;
    QString Field2;
    QString Field3;
};

class StatusPageTest : public RouterPagesTest, public ::testing::WithParamInterface<TStatusCase>
{};

TEST_P(StatusPageTest, HoldsRunningTimeAndRestartsInFieldsTwoAndThree)
{
    const TStatusCase &row = GetParam();
    row.Setup(fPages);
    THTTPRequest request;
    ASSERT_TRUE(Get(fWeb, TRouterPages::kStatusPath, request));
    // The content is trimmed and split at '-', and fields 2 and 3 need at least four parts.
    const QStringList fields = request.Content().trimmed().split(u'-');
    ASSERT_GE(fields.size(), 4);
    EXPECT_EQ(fields.at(2), row.Field2);
    EXPECT_EQ(fields.at(3), row.Field3);
}

// Field 2 is hours, days and months as two digits each; field 3 is two digits of years, then four
// of restarts. So SetUptime(23, 5, 11, 2, 345) gives "230511" and "020345".
const TStatusCase kStatusCases[] = {
    {"DemoIsFourHoursThreeDaysTwoMonthsOneYearTwelveRestarts", [](TRouterPages &) {}, QStringLiteral("040302"),
     QStringLiteral("010012")},
    {"SetUptimeWritesHoursDaysMonthsThenYearsAndRestarts",
     [](TRouterPages &aPages) { aPages.SetUptime(23, 5, 11, 2, 345); }, QStringLiteral("230511"),
     QStringLiteral("020345")},
};

INSTANTIATE_TEST_SUITE_P(Uptime, StatusPageTest, ::testing::ValuesIn(kStatusCases),
                         [](const ::testing::TestParamInfo<TStatusCase> &aInfo) { return aInfo.param.fName; });

// ---- box information and IP-echo page ----------------------------------------------------

TEST_F(RouterPagesTest, BoxInfoElementsAreFoundByTheirQualifiedNames)
{
    // Annex is not set here, so the "B" expected below comes from TSimBoxInfo's own default.
    TSimBoxInfo info;
    info.Name = "FRITZ!Box 7530 AX";
    info.Version = "256.07.80";
    info.Serial = "0123456789AB";
    // An emptied Flag checks that an empty value still yields its element.
    info.Flag.clear();
    fPages.SetBoxInfo(info);

    THTTPRequest request;
    ASSERT_TRUE(Get(fWeb, TRouterPages::kBoxInfoPath, request));
    const std::unique_ptr<QDomDocument> document = request.XMLDoc();
    ASSERT_TRUE(document);
    const QDomElement root = document->documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("j:BoxInfo"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("j:Name")).text(), QStringLiteral("FRITZ!Box 7530 AX"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("j:Version")).text(), QStringLiteral("256.07.80"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("j:Serial")).text(), QStringLiteral("0123456789AB"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("j:Annex")).text(), QStringLiteral("B"));
    // an empty value is still an element, so the reader's label keeps its prefix
    EXPECT_FALSE(root.firstChildElement(QStringLiteral("j:Flag")).isNull());
    EXPECT_EQ(root.firstChildElement(QStringLiteral("j:Flag")).text(), QString());
}

TEST_F(RouterPagesTest, RawBoxInfoTextIsServedByteForByte)
{
    // The text ends inside an element; it must come back unchanged, not checked or completed as
    // XML.
    fPages.SetBoxInfoText("<j:BoxInfo><j:Name>cut\r\n");
    THTTPRequest request;
    ASSERT_TRUE(Get(fWeb, TRouterPages::kBoxInfoPath, request));
    EXPECT_EQ(request.Content(), QStringLiteral("<j:BoxInfo><j:Name>cut\r\n"));
}

TEST_F(RouterPagesTest, CheckIpPageShowsTheAddressAfterItsCaption)
{
    fPages.SetExternalAddress("198.51.100.23");
    THTTPRequest request;
    ASSERT_TRUE(Get(fWeb, TRouterPages::kCheckIpPath, request));
    // The expected text runs the title "Current IP Check" straight into the caption, then the
    // address.
    EXPECT_EQ(request.Text(), QStringLiteral("Current IP CheckCurrent IP Address: 198.51.100.23"));
}

// ---- device description and traffic service ------------------------------------------------

TEST_F(RouterPagesTest, DescriptionNamesTheControlPathThatAnswers)
{
    // Each setting stays in force for the next step: by default the newer path, then the older
    // one, then no path once the traffic service is unlisted, and finally 404 once the description
    // is not served.
    EXPECT_EQ(DescribedControlPath(), QString::fromLatin1(TRouterPages::kNewerControlPath));
    fPages.SetNewerControlPath(false);
    EXPECT_EQ(DescribedControlPath(), QString::fromLatin1(TRouterPages::kOlderControlPath));
    fPages.SetDescriptionListsTraffic(false);
    EXPECT_EQ(DescribedControlPath(), QString());
    fPages.SetDescriptionServed(false);
    THTTPRequest request;
    EXPECT_FALSE(Get(fSoap, TRouterPages::kDescriptionPath, request));
    EXPECT_EQ(request.HTTPRcvd().StatusCode, 404);
}

TEST_F(RouterPagesTest, DescriptionHasSpecVersionAndDevice)
{
    THTTPRequest request;
    ASSERT_TRUE(Get(fSoap, TRouterPages::kDescriptionPath, request));
    const std::unique_ptr<QDomDocument> document = request.XMLDoc();
    ASSERT_TRUE(document);
    const QDomElement root = document->documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("root"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("specVersion")).firstChildElement(QStringLiteral("major")).text(),
              QStringLiteral("1"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("device")).firstChildElement(QStringLiteral("friendlyName")).text(),
              QStringLiteral("FRITZ!Box 7590"));
}

TEST_F(RouterPagesTest, AddonInfosAnswerOnBothPathsWithEveryValueOnALineOfItsOwn)
{
    // Sent is 5 * 4294967296 + 7 = 21474836487, so its 32-bit field is 7. Received, 123456789012,
    // wraps to 3197704724.
    const quint64 sent = 5 * 4294967296ULL + 7;
    const quint64 received = 123456789012ULL;
    fPages.SetTrafficTotals(sent, received);
    // With the older paths served as well, the loop can ask both paths.
    fPages.SetOlderPaths(TSimOlderPaths::Served);
    for (const QByteArray &path : {TRouterPages::kNewerControlPath, TRouterPages::kOlderControlPath}) {
        SCOPED_TRACE(path.constData());
        THTTPRequest request;
        ASSERT_TRUE(AskAddonInfos(path, request));
        EXPECT_EQ(request.ReadString(QStringLiteral("NewTotalBytesSent")), QStringLiteral("7"));
        EXPECT_EQ(request.ReadString(QStringLiteral("NewTotalBytesReceived")), QString::number(quint32(received)));
        EXPECT_EQ(request.ReadString(QStringLiteral("NewX_AVM_DE_TotalBytesSent64")), QString::number(sent));
        EXPECT_EQ(request.ReadString(QStringLiteral("NewX_AVM_DE_TotalBytesReceived64")), QString::number(received));
        EXPECT_EQ(request.ReadString(QStringLiteral("NewDNSServer1")), QStringLiteral("198.51.100.53"));
        EXPECT_EQ(request.ReadString(QStringLiteral("NewX_AVM_DE_WANAccessType")), QStringLiteral("DSL"));
        // Every other field of the answer must be present and not empty.
        for (const char *name : {"NewByteSendRate", "NewByteReceiveRate", "NewPacketSendRate", "NewPacketReceiveRate",
                                 "NewAutoDisconnectTime", "NewIdleDisconnectTime", "NewDNSServer2", "NewVoipDNSServer1",
                                 "NewVoipDNSServer2", "NewUpnpControlEnabled", "NewRoutedBridgedModeBoth"})
            EXPECT_FALSE(request.ReadString(QString::fromLatin1(name)).isEmpty()) << name;
    }
}

TEST_F(RouterPagesTest, OlderRouterAnswersOnlyOnTheOlderPath)
{
    // A router of the older kind refuses the newer path with 404 and answers on the older one.
    fPages.SetNewerControlPath(false);
    THTTPRequest newer;
    EXPECT_FALSE(AskAddonInfos(TRouterPages::kNewerControlPath, newer));
    EXPECT_EQ(newer.HTTPRcvd().StatusCode, 404);
    THTTPRequest older;
    EXPECT_TRUE(AskAddonInfos(TRouterPages::kOlderControlPath, older));
}

struct TGenerationRow
{
    // Becomes the test name.
    const char *Name;
    std::function<void(TRouterPages &)> Setup;
    int Description; ///< status of /igddesc.xml
    int Newer;       ///< status of the current routers' control path
    int Older;       ///< status of the older routers' control path
    bool OlderFault; ///< the older path's answer carries the UPnP fault 401
};

class RouterGenerationTest : public RouterPagesTest, public ::testing::WithParamInterface<TGenerationRow>
{};

TEST_P(RouterGenerationTest, AnswersAsSuchARouterDoes)
{
    const TGenerationRow &row = GetParam();
    row.Setup(fPages);
    THTTPRequest description;
    // Return values are ignored, since rows also expect 404 or 500; only the status is compared.
    Get(fSoap, TRouterPages::kDescriptionPath, description);
    EXPECT_EQ(description.HTTPRcvd().StatusCode, row.Description);
    THTTPRequest newer;
    AskAddonInfos(TRouterPages::kNewerControlPath, newer);
    EXPECT_EQ(newer.HTTPRcvd().StatusCode, row.Newer);
    THTTPRequest older;
    AskAddonInfos(TRouterPages::kOlderControlPath, older);
    EXPECT_EQ(older.HTTPRcvd().StatusCode, row.Older);
    // errorCode is read from the older path's fault body, and only the InvalidAction row expects
    // 401.
    EXPECT_EQ(older.ReadString(QStringLiteral("errorCode")) == QLatin1String("401"), row.OlderFault);
}

// Fields: name, setup, then the statuses of the description, the newer path and the older path,
// then whether the older answer carries fault 401. With the UPnP status switched off, all three
// give 404.
const TGenerationRow kGenerationRows[] = {
    {"CurrentRouter", [](TRouterPages &) {}, 200, 200, 404, false},
    {"CurrentRouterWithInvalidAction",
     [](TRouterPages &aPages) { aPages.SetOlderPaths(TSimOlderPaths::InvalidAction); }, 200, 200, 500, true},
    {"RouterOfBothPaths", [](TRouterPages &aPages) { aPages.SetOlderPaths(TSimOlderPaths::Served); }, 200, 200, 200,
     false},
    {"OlderRouter", [](TRouterPages &aPages) { aPages.SetNewerControlPath(false); }, 200, 404, 200, false},
    {"UpnpStatusSwitchedOff", [](TRouterPages &aPages) { aPages.SetUpnpStatus(false); }, 404, 404, 404, false},
};

INSTANTIATE_TEST_SUITE_P(RouterPages, RouterGenerationTest, ::testing::ValuesIn(kGenerationRows),
                         [](const ::testing::TestParamInfo<TGenerationRow> &aInfo) {
                             // gtest needs a std::string name, and Name is a plain C string.
                             return std::string(aInfo.param.Name);
                         });

TEST(RouterPagesDemo, ThirtyTwoBitCountersAreTheWrappedSixtyFourBitTotals)
{
    // In the default totals, each 32-bit counter is the low 32 bits of its 64-bit total. The sent
    // total lies above 2^32, so the wrap really changes its value.
    const TSimAddonInfos demo;
    EXPECT_EQ(demo.TotalBytesSent, quint32(demo.TotalBytesSent64));
    EXPECT_EQ(demo.TotalBytesReceived, quint32(demo.TotalBytesReceived64));
    EXPECT_GT(demo.TotalBytesSent64, 4294967296ULL);
}

} // namespace
