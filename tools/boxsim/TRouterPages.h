#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QtGlobal>

#include "TWebSim.h"

/// The fields of the box information file, each a "j:" element of its root.
struct TSimBoxInfo
{
    QByteArray Name = "FRITZ!Box 7590";
    QByteArray HW = "226";
    QByteArray Version = "154.07.57";
    QByteArray Revision = "108210";
    QByteArray Serial = "C80E77A1B2C3";
    QByteArray OEM = "avm";
    QByteArray Lang = "de";
    QByteArray Annex = "B";
    QByteArray Lab;
    QByteArray Country = "049";
    QByteArray Flag = "mesh_master";
    QByteArray UpdateConfig = "2";
};

/// The values the router gives for GetAddonInfos of WANCommonInterfaceConfig.
struct TSimAddonInfos
{
    quint32 ByteSendRate = 3438;
    quint32 ByteReceiveRate = 67649;
    quint32 PacketSendRate = 0;
    quint32 PacketReceiveRate = 0;
    quint32 TotalBytesSent = 712266866;      ///< the 64-bit count wrapped at 2^32
    quint32 TotalBytesReceived = 1322372089; ///< the 64-bit count wrapped at 2^32
    quint32 AutoDisconnectTime = 0;
    quint32 IdleDisconnectTime = 0;
    QByteArray DNSServer1 = "198.51.100.53";
    QByteArray DNSServer2 = "198.51.100.54";
    QByteArray VoipDNSServer1 = "198.51.100.53";
    QByteArray VoipDNSServer2 = "198.51.100.54";
    bool UpnpControlEnabled = true;
    bool RoutedBridgedModeBoth = true;
    quint64 TotalBytesSent64 = 9302201458ULL;      ///< about 8.7 GB
    quint64 TotalBytesReceived64 = 48567012345ULL; ///< about 45.2 GB
    QByteArray WANAccessType = "DSL";
    quint32 TotalPacketsSent = 8153123;      ///< GetTotalPacketsSent
    quint32 TotalPacketsReceived = 11987654; ///< GetTotalPacketsReceived
};

/// The fixed texts and the running time the router gives for its line and its connection.
struct TSimConnection
{
    QByteArray WANAccessType = "DSL";              ///< GetCommonLinkProperties
    QByteArray UpstreamMaxBitRate = "46720000";    ///< GetCommonLinkProperties
    QByteArray DownstreamMaxBitRate = "116732000"; ///< GetCommonLinkProperties
    QByteArray PhysicalLinkStatus = "Up";          ///< GetCommonLinkProperties
    QByteArray LinkType = "PPPoE";                 ///< GetDSLLinkInfo
    QByteArray LinkStatus = "Up";                  ///< GetDSLLinkInfo
    QByteArray ModulationType = "VDSL";            ///< GetModulationType
    QByteArray ATMEncapsulation = "LLC";           ///< GetATMEncapsulation
    QByteArray ConnectionStatus = "Connected";     ///< GetStatusInfo
    QByteArray LastConnectionError = "ERROR_NONE"; ///< GetStatusInfo
    qint64 Uptime = 86400;                         ///< GetStatusInfo, in seconds
};

/// What a current router answers on the older routers' control paths /upnp/control/…
enum class TSimOlderPaths
{
    NotFound,      ///< 404, as most current routers do
    InvalidAction, ///< HTTP 500 with the UPnP fault 401 "Invalid Action"
    Served,        ///< answered like the current paths
};

/// The router's status pages and its traffic service, served by the simulator's web server
/// and SOAP service:
///
///   web  GET  /cgi-bin/system_status        status text (running time, restarts)
///   web  GET  /jason_boxinfo.xml            box information file
///   web  GET  /checkip                      IP-echo page
///   soap GET  /igddesc.xml                  UPnP device description
///   soap POST <prefix>WANCommonIFC1  WANCommonInterfaceConfig: GetAddonInfos,
///                                   GetCommonLinkProperties, GetTotalBytesSent,
///                                   GetTotalBytesReceived, GetTotalPacketsSent,
///                                   GetTotalPacketsReceived
///   soap POST <prefix>WANDSLLinkC1   WANDSLLinkConfig: GetDSLLinkInfo, GetModulationType,
///                                   GetATMEncapsulation
///   soap POST <prefix>WANIPConn1     WANIPConnection: GetStatusInfo, GetExternalIPAddress,
///                                   ForceTermination
///
/// where <prefix> is /igdupnp/control/ (current routers) or /upnp/control/ (older routers).
/// A current router (the default) answers the older prefix as SetOlderPaths says (404 unless
/// told otherwise); an older one (SetNewerControlPath(false)) serves only the older prefix.
/// With the UPnP status information switched off (SetUpnpStatus(false)), the description
/// and every control path answer 404, as a router does whose owner switched it off.
///
/// Every value can be changed while the servers run; answers always reflect the latest one.
/// The routes stay valid when this object goes before the servers.
class TRouterPages
{
    Q_DISABLE_COPY_MOVE(TRouterPages)

public:
    /// The service type of the traffic counters.
    static inline const QByteArray kWANCommonInterfaceConfig =
        "urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1";
    static inline const QByteArray kGetAddonInfos = "GetAddonInfos";
    static inline const QByteArray kWANDSLLinkConfig = "urn:schemas-upnp-org:service:WANDSLLinkConfig:1";
    static inline const QByteArray kWANIPConnection = "urn:schemas-upnp-org:service:WANIPConnection:1";
    static inline const QByteArray kNewerControlPrefix = "/igdupnp/control/";
    static inline const QByteArray kOlderControlPrefix = "/upnp/control/";
    static inline const QByteArray kStatusPath = "/cgi-bin/system_status";
    static inline const QByteArray kBoxInfoPath = "/jason_boxinfo.xml";
    static inline const QByteArray kCheckIpPath = "/checkip";
    static inline const QByteArray kDescriptionPath = "/igddesc.xml";
    static inline const QByteArray kNewerControlPath = "/igdupnp/control/WANCommonIFC1";
    static inline const QByteArray kOlderControlPath = "/upnp/control/WANCommonIFC1";
    /// Running time 4 hours, 3 days, 2 months, 1 year; 12 restarts.
    static inline const QByteArray kDemoStatusText =
        "FRITZ!Box 7590-B-040302-010012-450715-630306-787902-1540750-101716-avm-de";
    static inline const QByteArray kDemoExternalAddress = "203.0.113.7";
    /// What GetExternalIPAddress reports while the router connects again.
    static inline const QByteArray kNoAddress = "0.0.0.0";

    /// Adds the routes of the pages to aWeb and of the device description and the traffic
    /// service to aSoap, with the demo values. Both servers must outlive their use.
    TRouterPages(TWebSim &aWeb, TWebSim &aSoap);
    ~TRouterPages();

    /// Serves aText as the whole status page.
    void SetStatusText(const QByteArray &aText);
    /// Serves a status page whose field 2 holds hours, days and months and whose field 3
    /// holds years (two digits each) and restarts (four digits). Values are written modulo
    /// their field width.
    void SetUptime(int aHours, int aDays, int aMonths, int aYears, int aRestarts);
    /// The status page as served now.
    QByteArray StatusText() const;

    /// Serves the box information file made from aInfo.
    void SetBoxInfo(const TSimBoxInfo &aInfo);
    /// Serves aText as the box information file instead, byte for byte (bad XML included).
    /// Leaves FirmwareVersion() unchanged.
    void SetBoxInfoText(const QByteArray &aText);
    /// The box information file as served now.
    QByteArray BoxInfoText() const;
    /// The Version of the last SetBoxInfo (at first the demo's "154.07.57").
    QByteArray FirmwareVersion() const;
    /// A function that returns FirmwareVersion() now; it stays usable after this object is
    /// gone, as the routes do.
    std::function<QByteArray()> FirmwareVersionReader() const;

    /// Serves an IP-echo page that shows aAddress and reports aAddress to
    /// GetExternalIPAddress.
    void SetExternalAddress(const QByteArray &aAddress);
    /// The external address as the router has it now (after ForceTermination already the
    /// new one, while GetExternalIPAddress may still report kNoAddress).
    QByteArray ExternalAddress() const;
    /// Serves aText as the IP-echo page instead; the external address stays as it is.
    void SetCheckIpText(const QByteArray &aText);
    /// The IP-echo page as served now.
    QByteArray CheckIpText() const;

    /// Whether /igddesc.xml is served at all (default true); false answers 404.
    void SetDescriptionServed(bool aServed);
    /// Whether the device description lists WANCommonInterfaceConfig (default true).
    void SetDescriptionListsTraffic(bool aListed);
    /// Whether the current routers' control path is served (default true). Without it only
    /// the older path answers, /igdupnp/… answers 404, and the description lists the older
    /// path, as an older router does.
    void SetNewerControlPath(bool aServed);
    /// How a current router answers the older control paths (default NotFound).
    void SetOlderPaths(TSimOlderPaths aAnswer);
    /// Whether the router gives status information over UPnP (default true); false answers
    /// the description and every control path with 404.
    void SetUpnpStatus(bool aOn);
    /// Serves aText as the device description instead, byte for byte (bad XML included);
    /// nullopt returns to the generated one.
    void SetDescriptionText(const std::optional<QByteArray> &aText);
    /// The device description as served now (also when switched off).
    QByteArray DescriptionText() const;

    /// Answers GetAddonInfos with aInfos.
    void SetAddonInfos(const TSimAddonInfos &aInfos);
    /// The values GetAddonInfos answers with now.
    TSimAddonInfos AddonInfos() const;
    /// Sets the 64-bit totals and the 32-bit counters that wrap them at 2^32.
    void SetTrafficTotals(quint64 aSent, quint64 aReceived);
    /// Answers GetAddonInfos on both control paths with aResponse instead (a fault, an error
    /// status, a broken answer); nullopt returns to the regular answer.
    void SetAddonInfosResponse(const std::optional<TWebResponse> &aResponse);
    /// Answers the SOAP action aAction (a name such as "GetStatusInfo") on both control
    /// paths with aResponse instead, without any change of state (ForceTermination then
    /// starts no reconnection); nullopt returns to the regular answer.
    void SetSoapActionResponse(const QByteArray &aAction, const std::optional<TWebResponse> &aResponse);

    /// Sets the line and connection values of GetCommonLinkProperties, GetDSLLinkInfo,
    /// GetModulationType, GetATMEncapsulation and GetStatusInfo.
    void SetConnection(const TSimConnection &aConnection);
    /// The line and connection values answered now.
    TSimConnection Connection() const;
    /// Sets the running time GetStatusInfo reports, in seconds.
    void SetConnectionUptime(qint64 aSeconds);
    /// How the router behaves after ForceTermination: the next aZeroAnswers answers to
    /// GetExternalIPAddress report kNoAddress, and then, with aNewAddress, an address whose
    /// last number is one higher, otherwise the old one (default 2 and true).
    void SetReconnectBehaviour(int aZeroAnswers, bool aNewAddress);

    /// The box information file for aInfo.
    static QByteArray BoxInfoXml(const TSimBoxInfo &aInfo);
    /// The IP-echo page for aAddress.
    static QByteArray CheckIpPage(const QByteArray &aAddress);
    /// The regular GetAddonInfos answer for aInfos.
    static TWebResponse AddonInfosAnswer(const TSimAddonInfos &aInfos);

private:
    struct TState;

    std::shared_ptr<TState> fState;
};
