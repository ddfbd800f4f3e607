// The router's status and information over TR-064 against the simulated router on loopback,
// TR-064 over TLS as current routers serve it: every value comes from a router that answers
// everything; a refused login is raised from each reading; a router that stays silent or
// speaks no TR-064 is asked once per reading and gives nothing; an action the router does
// not know or refuses leaves out just its values.

#include <memory>
#include <optional>

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TClock.h"
#include "TFritzBox.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TRouterTestSupport.h"
#include "TTlsFront.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TTr64Status.h"
#include "TWebSim.h"

namespace {

// These control paths are where the simulator serves WANIPConnection and WANCommonInterfaceConfig.
// Rows point FaultPath at one of them.
const QByteArray kWanIpPath = "/upnp/control/wanipconnection1";
const QByteArray kWanCommonPath = "/upnp/control/wancommonifconfig1";

// the UPnP error of an action the router does not know, and of one it refuses
constexpr int kUnknownAction = 401;
// SetUp answers kUnknownAction with "Invalid Action" and any other code with "Action Failed".
constexpr int kActionFailed = 501;

// The order matters, since DslCame is compared as a whole list. Rows take the first four, the link
// fields, with mid(0, 4), and the four DNS fields with mid(4).
const QStringList kAllDsl = {QStringLiteral("WANAccessType"),   QStringLiteral("UpstreamMaxBR"),
                             QStringLiteral("DownstreamMaxBR"), QStringLiteral("PhysLinkStatus"),
                             QStringLiteral("DNSServer1"),      QStringLiteral("DNSServer2"),
                             QStringLiteral("VoipDNSServer1"),  QStringLiteral("VoipDNSServer2")};

// made once: a key takes a moment
const TSimCertificate &Certificate()
{
    // The local static is generated on the first call and shared by every test in the run. C++
    // makes its initialization run once even if threads race.
    static const TSimCertificate certificate = TSimCertificate::Generate();
    return certificate;
}

/// One router and what each of the three readings gives from it.
struct TTr64StatusCase : TNamedRow<TTr64StatusCase>
{
    // the router
    const QByteArray *FaultPath; ///< control path of the action answered with FaultCode; null: none
    // FaultService is the short service name; SetUp expands it to
    // urn:dslforum-org:service:<name>:1.
    const char *FaultService;
    const char *FaultAction;
    int FaultCode;
    const char *Password; ///< the router's is "geheim"
    bool Silent;          ///< reads every request and never answers
    bool NoDescription;   ///< answers its TR-064 description with 404
    // what comes
    std::optional<TTr64Error::TKind> Raised; ///< raised by every reading
    // Requests are counted on the plain server and the TLS front together.
    int Requests;                            ///< requests each reading sends; -1: not counted
    bool DeviceCame;
    // DslCame and MissingCounters are compared as whole lists, so their order must match the order
    // the readings produce.
    QStringList DslCame;
    bool StatusCame;
    bool ExternalCame;
    QStringList MissingCounters;
    bool TrafficCame;
};

// Silent and description-less routers raise nothing: each reading sends one request and yields no
// values, with all four counters missing. An unknown GetAddonInfos drops the DNS fields and the
// traffic, while an unknown GetCommonLinkProperties drops only the link fields. A fault on a
// single counter drops just that counter.
const TTr64StatusCase kCases[] = {
    {"EverythingComes",
     nullptr,
     nullptr,
     nullptr,
     0,
     "geheim",
     false,
     false,
     std::nullopt,
     -1,
     true,
     kAllDsl,
     true,
     true,
     {},
     true},
    {"RefusedLoginIsRaised",
     nullptr,
     nullptr,
     nullptr,
     0,
     "verkehrt",
     false,
     false,
     TTr64Error::TKind::LoginRefused,
     -1,
     false,
     {},
     false,
     false,
     {},
     false},
    // one time-out for the whole reading, not one per action
    {"SilentRouterIsAskedOnce",
     nullptr,
     nullptr,
     nullptr,
     0,
     "geheim",
     true,
     false,
     std::nullopt,
     1,
     false,
     {},
     false,
     false,
     {QStringLiteral("TotalBytesSent"), QStringLiteral("TotalBytesReceived"), QStringLiteral("TotalPacketsSent"),
      QStringLiteral("TotalPacketsReceived")},
     false},
    {"RouterWithoutTr64IsAskedOnce",
     nullptr,
     nullptr,
     nullptr,
     0,
     "geheim",
     false,
     true,
     std::nullopt,
     1,
     false,
     {},
     false,
     false,
     {QStringLiteral("TotalBytesSent"), QStringLiteral("TotalBytesReceived"), QStringLiteral("TotalPacketsSent"),
      QStringLiteral("TotalPacketsReceived")},
     false},
    {"UnknownAddonInfosLeavesOutTheDnsServersAndTheTraffic",
     &kWanCommonPath,
     "WANCommonInterfaceConfig",
     "GetAddonInfos",
     kUnknownAction,
     "geheim",
     false,
     false,
     std::nullopt,
     -1,
     true,
     kAllDsl.mid(0, 4),
     true,
     true,
     {},
     false},
    {"UnknownLinkPropertiesLeavesOutTheLinkFields",
     &kWanCommonPath,
     "WANCommonInterfaceConfig",
     "GetCommonLinkProperties",
     kUnknownAction,
     "geheim",
     false,
     false,
     std::nullopt,
     -1,
     true,
     kAllDsl.mid(4),
     true,
     true,
     {},
     true},
    {"UnknownExternalAddressLeavesOutTheAddress",
     &kWanIpPath,
     "WANIPConnection",
     "GetExternalIPAddress",
     kUnknownAction,
     "geheim",
     false,
     false,
     std::nullopt,
     -1,
     true,
     kAllDsl,
     true,
     false,
     {},
     true},
    {"UnknownPacketCounterLeavesOutThatCounter",
     &kWanCommonPath,
     "WANCommonInterfaceConfig",
     "GetTotalPacketsSent",
     kUnknownAction,
     "geheim",
     false,
     false,
     std::nullopt,
     -1,
     true,
     kAllDsl,
     true,
     true,
     {QStringLiteral("TotalPacketsSent")},
     true},
    {"RefusedStatusLeavesOutTheState",
     &kWanIpPath,
     "WANIPConnection",
     "GetStatusInfo",
     kActionFailed,
     "geheim",
     false,
     false,
     std::nullopt,
     -1,
     true,
     kAllDsl,
     false,
     true,
     {},
     true},
};

// The simulator answers on the plain server and, through ServeAlsoOn, on the TLS front. Naming the
// front's port as the security port lets a client move from plain HTTP to TLS.
class Tr64StatusTest : public ::testing::TestWithParam<TTr64StatusCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFolder.isValid());
        ASSERT_TRUE(fSoap.Start(0));
        // The security port can only be set after the front has started on port 0 and taken its
        // real port.
        fSim.ServeAlsoOn(fTls.Inner());
        QString reason;
        ASSERT_TRUE(fTls.Start(0, Certificate(), reason)) << reason.toStdString();
        fSim.SetSecurityPort(fTls.Port());

        const TTr64StatusCase &row = GetParam();
        if (row.FaultPath) {
            const QByteArray service = "urn:dslforum-org:service:" + QByteArray(row.FaultService) + ":1";
            const int code = row.FaultCode;
            // The fault route goes onto both servers, replacing the simulator's answer for that
            // action whichever port the client ends up using.
            for (TWebSim *server : {&fSoap, &fTls.Inner()})
                server->RouteSoap(*row.FaultPath, service, row.FaultAction, [code](const TWebRequest &) {
                    return TWebResponse::SoapFault(code, code == kUnknownAction ? "Invalid Action" : "Action Failed");
                });
        }
        // Only the plain server's description answers 404; the rows expect the reading to stop
        // after that one request.
        if (row.NoDescription)
            fSoap.Route("GET", TTr64Sim::kDescriptionPath,
                        [](const TWebRequest &) { return TWebResponse::NotFound(); });
        // Only the plain server stays silent, so the client never learns the security port and
        // stays at its first request.
        if (row.Silent) {
            TWebDelivery silent;
            silent.Silent = true;
            fSoap.SetDelivery(silent);
        }
    }

    /// A new client for each reading, as the window and tonwacht-box make one per run.
    std::unique_ptr<TTr64Client> Client() const
    {
        TClientLimits limits = GetParam().Silent ? ShortLimits() : ShortLimits(5000);
        // 1 << 20 is 1048576 bytes, enough for every simulated answer.
        limits.MaxAnswerBytes = 1 << 20;
        return std::make_unique<TTr64Client>(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"),
                                             QString::fromLatin1(GetParam().Password),
                                             fFolder.filePath(QStringLiteral("tr64-trust.txt")), limits);
    }

    // After the move to TLS the actions reach the front's inner server, so both servers' counts
    // are summed.
    int RequestCount() { return fSoap.RequestCount() + fTls.Inner().RequestCount(); }

    /// Runs aReading with a new client: whether it returned (false: it raised, as the row
    /// says), and that it sent as many requests as the row says.
    template<typename TReading>
    bool Read(const char *aWhat, TReading aReading)
    {
        SCOPED_TRACE(aWhat);
        const TTr64StatusCase &row = GetParam();
        // The count is taken before the client is made, so the client's description and
        // security-port requests are counted too.
        const int before = RequestCount();
        const auto client = Client();
        bool returned = true;
        try {
            aReading(*client);
            // This line runs only when the reading returned, so a row that expects a raise fails
            // here.
            EXPECT_FALSE(row.Raised.has_value()) << "nothing raised";
        } catch (const TTr64Error &error) {
            returned = false;
            // The kind is wrapped in an optional so it can be compared with row.Raised. A row with
            // no expected raise fails against nullopt.
            EXPECT_EQ(std::optional<TTr64Error::TKind>(error.Kind()), row.Raised) << error.Message().toStdString();
        }
        if (row.Requests >= 0) {
            // A row value of -1 skips this count.
            EXPECT_EQ(RequestCount() - before, row.Requests);
        }
        return returned;
    }

    QTemporaryDir fFolder;
    TWebSim fSoap;
    TTlsFront fTls;
    TTr64Sim fSim {fSoap, "admin", "geheim"};
};

TEST_P(Tr64StatusTest, InformationHasWhatCame)
{
    const TTr64StatusCase &row = GetParam();
    TTr64Info info;
    // A false return means the reading raised and Read has already checked the kind, so there are
    // no values to compare.
    if (!Read("info", [&info](TTr64Client &aClient) { info = router::ReadTr64Info(aClient); }))
        return;
    EXPECT_EQ(info.DeviceCame, row.DeviceCame);
    EXPECT_EQ(info.Device.friendlyName, row.DeviceCame ? QStringLiteral("FRITZ!Box 7590") : QString());
    EXPECT_EQ(info.Device.manufacturer, row.DeviceCame ? QStringLiteral("AVM") : QString());
    EXPECT_EQ(info.Device.deviceType,
              row.DeviceCame ? QStringLiteral("urn:dslforum-org:device:InternetGatewayDevice:1") : QString());
    EXPECT_EQ(info.Version.major, row.DeviceCame ? QStringLiteral("1") : QString());
    EXPECT_EQ(info.Version.minor, row.DeviceCame ? QStringLiteral("0") : QString());
    EXPECT_EQ(info.DslCame, row.DslCame);
    // The lambda returns the simulator's value for a field the row lists in DslCame, and an empty
    // string for any other field.
    const auto came = [&row](const char *aField, const char *aValue) {
        return row.DslCame.contains(QLatin1String(aField)) ? QString::fromLatin1(aValue) : QString();
    };
    EXPECT_EQ(info.DSL.WANAccessType, came("WANAccessType", "DSL"));
    EXPECT_EQ(info.DSL.UpstreamMaxBR, came("UpstreamMaxBR", "46720000"));
    EXPECT_EQ(info.DSL.DownstreamMaxBR, came("DownstreamMaxBR", "116732000"));
    EXPECT_EQ(info.DSL.PhysLinkStatus, came("PhysLinkStatus", "Up"));
    EXPECT_EQ(info.DSL.DNSServer1, came("DNSServer1", "198.51.100.53"));
    EXPECT_EQ(info.DSL.DNSServer2, came("DNSServer2", "198.51.100.54"));
    EXPECT_EQ(info.DSL.VoipDNSServer1, came("VoipDNSServer1", "198.51.100.53"));
    EXPECT_EQ(info.DSL.VoipDNSServer2, came("VoipDNSServer2", "198.51.100.54"));
    // the DSL line's own service is not asked over TR-064
    EXPECT_TRUE(info.DSL.LinkType.isEmpty());
}

TEST_P(Tr64StatusTest, StatusHasWhatCame)
{
    const TTr64StatusCase &row = GetParam();
    // The clock is fixed at noon, so the Uptime the reading derives from the router's uptime has a
    // known start.
    const TTestClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    TStatusValues values;
    if (!Read("status", [&](TTr64Client &aClient) { values = router::ReadTr64Status(aClient, clock); }))
        return;
    EXPECT_EQ(values.StatusCame, row.StatusCame);
    EXPECT_EQ(values.Status.ConnectionStatus, row.StatusCame ? QStringLiteral("Connected") : QString());
    EXPECT_EQ(values.Status.LastConnectionError, row.StatusCame ? QStringLiteral("ERROR_NONE") : QString());
    // a day of uptime before the clock's noon
    const QString yesterday = QLocale::system().toString(QDate(2026, 12, 13), QLocale::ShortFormat);
    EXPECT_EQ(values.Status.Uptime.startsWith(yesterday + u' '), row.StatusCame) << values.Status.Uptime.toStdString();
    EXPECT_EQ(values.ExternalCame, row.ExternalCame);
    EXPECT_EQ(values.External, row.ExternalCame ? QStringLiteral("203.0.113.7") : QString());
    EXPECT_EQ(values.MissingCounters, row.MissingCounters);
    const auto counter = [&row](const char *aName, const char *aValue) {
        return row.MissingCounters.contains(QLatin1String(aName)) ? QString() : QString::fromLatin1(aValue);
    };
    EXPECT_EQ(values.Counters.TotalBytesSent, counter("TotalBytesSent", "2123456789"));
    EXPECT_EQ(values.Counters.TotalBytesReceived, counter("TotalBytesReceived", "9876543210"));
    EXPECT_EQ(values.Counters.TotalPacketsSent, counter("TotalPacketsSent", "8153123"));
    EXPECT_EQ(values.Counters.TotalPacketsReceived, counter("TotalPacketsReceived", "12345678"));
    // Any() is true when at least one of the state, the external address or a counter came. Fewer
    // than four missing means at least one counter came.
    EXPECT_EQ(values.Any(), row.StatusCame || row.ExternalCame || row.MissingCounters.size() < 4);
}

TEST_P(Tr64StatusTest, TrafficHasEveryValueOrNothing)
{
    const TTr64StatusCase &row = GetParam();
    std::optional<QMap<QString, QString>> traffic;
    if (!Read("traffic", [&traffic](TTr64Client &aClient) { traffic = router::ReadTr64Traffic(aClient); }))
        return;
    // ASSERT stops the test before *traffic is dereferenced for a row that expects no traffic.
    ASSERT_EQ(traffic.has_value(), row.TrafficCame);
    if (!traffic)
        return;
    // The 32-bit received count, 1286608618, is 9876543210 minus 2 · 4294967296, that is, the
    // 64-bit count modulo 2^32. The sent count, 2123456789, is below 2^32, so both sent values
    // match.
    const std::pair<const char *, const char *> expected[] = {
        {router::kTrafficBytesSent, "2123456789"},     {router::kTrafficBytesReceived, "1286608618"},
        {router::kTrafficBytesSent64, "2123456789"},   {router::kTrafficBytesReceived64, "9876543210"},
        {router::kTrafficDnsServer1, "198.51.100.53"}, {router::kTrafficDnsServer2, "198.51.100.54"},
        {router::kTrafficWanAccessType, "DSL"}};
    for (const auto &[name, value] : expected) {
        // The ASSERT stops the test at the first missing name before its value is read.
        ASSERT_TRUE(traffic->contains(QLatin1String(name))) << name;
        EXPECT_EQ(traffic->value(QLatin1String(name)), QString::fromLatin1(value)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Tr64Status, Tr64StatusTest, ::testing::ValuesIn(kCases),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// what came is put over what UPnP gave, and only its names leave the missing list
TEST(TakeTr64InfoTest, PutsOnlyWhatCame)
{
    // DslCame names the four DNS fields but only two carry values, so the two VoIP fields came
    // empty.
    TTr64Info info;
    info.DSL.DNSServer1 = QStringLiteral("198.51.100.53");
    info.DSL.DNSServer2 = QStringLiteral("198.51.100.54");
    info.DslCame = {QStringLiteral("DNSServer1"), QStringLiteral("DNSServer2"), QStringLiteral("VoipDNSServer1"),
                    QStringLiteral("VoipDNSServer2")};
    TDevice device;
    device.friendlyName = QStringLiteral("von UPnP");
    TUPnPVersion version;
    TDSL dsl;
    dsl.WANAccessType = QStringLiteral("Ethernet");
    dsl.VoipDNSServer1 = QStringLiteral("192.0.2.1");
    QStringList missing = {QStringLiteral("Device"), QStringLiteral("DNSServer2"), QStringLiteral("LinkType")};

    // DeviceCame is false, so device and version stay as they are. WANAccessType is not in
    // DslCame, so Ethernet stays. The four DNS fields are copied, and only DNSServer2 leaves
    // missing.
    router::TakeTr64Info(info, device, version, dsl, missing);
    EXPECT_EQ(device.friendlyName, QStringLiteral("von UPnP"));
    EXPECT_EQ(dsl.WANAccessType, QStringLiteral("Ethernet"));
    EXPECT_EQ(dsl.DNSServer1, QStringLiteral("198.51.100.53"));
    EXPECT_EQ(dsl.DNSServer2, QStringLiteral("198.51.100.54"));
    // a field that came empty is what the router said
    EXPECT_TRUE(dsl.VoipDNSServer1.isEmpty());
    EXPECT_EQ(missing, (QStringList {QStringLiteral("Device"), QStringLiteral("LinkType")}));

    // Once DeviceCame is set, the device and the version are copied whole, and Device leaves
    // missing.
    info.DeviceCame = true;
    info.Device.friendlyName = QStringLiteral("FRITZ!Box 7590");
    info.Version.major = QStringLiteral("1");
    router::TakeTr64Info(info, device, version, dsl, missing);
    EXPECT_EQ(device.friendlyName, QStringLiteral("FRITZ!Box 7590"));
    EXPECT_EQ(version.major, QStringLiteral("1"));
    EXPECT_EQ(missing, QStringList {QStringLiteral("LinkType")});
}

} // namespace
