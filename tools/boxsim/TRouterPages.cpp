/*
 * Simulates a router's status pages and its UPnP traffic service on two TWebSim servers, all
 * backed by one shared TState. The constructor registers every route once, and each handler holds
 * the state through a shared_ptr and locks its mutex, so the setters can change values while
 * requests are served and the next answer shows them. SOAP actions come from a fixed table in
 * which each entry pairs a service, a control segment and a function that builds the answer's
 * arguments from the state. Answer first decides whether the requested path is served at all, then
 * whether the action's answer is overridden. ForceTermination changes state, starting a
 * reconnection that GetExternalIPAddress then plays out.
 */
#include "TRouterPages.h"

#include <functional>
#include <map>
#include <mutex>

namespace {

// Keeps the last aWidth decimal digits of aValue, zero-padded; adding modulus before the second %
// maps negatives into range. For width 2, 4 gives "04", 123 gives "23" and -1 gives "99".
QByteArray Digits(int aValue, int aWidth)
{
    int modulus = 1;
    for (int i = 0; i < aWidth; ++i)
        modulus *= 10;
    return QByteArray::number(((aValue % modulus) + modulus) % modulus).rightJustified(aWidth, '0');
}

QByteArray Flag(bool aValue)
{
    return aValue ? "1" : "0";
}

// Builds one serviceList entry, giving the same path as both control URL and event subscription
// URL.
QByteArray Service(const QByteArray &aType, const QByteArray &aId, const QByteArray &aControlPath,
                   const QByteArray &aScpd)
{
    return "<service>\r\n<serviceType>" + aType + "</serviceType>\r\n<serviceId>" + aId + "</serviceId>\r\n<controlURL>"
        + aControlPath + "</controlURL>\r\n<eventSubURL>" + aControlPath + "</eventSubURL>\r\n<SCPDURL>" + aScpd
        + "</SCPDURL>\r\n</service>\r\n";
}

// Returns a device element that is still open, with a deviceList only when aDevices is non-empty.
// Every caller must append the closing tag, which lets the root add its presentation URL before
// it.
QByteArray Device(const QByteArray &aType, const QByteArray &aName, const QByteArray &aUuid,
                  const QByteArray &aServices, const QByteArray &aDevices)
{
    QByteArray xml = "<device>\r\n<deviceType>" + aType + "</deviceType>\r\n<friendlyName>" + aName
        + "</friendlyName>\r\n<manufacturer>AVM Berlin</manufacturer>\r\n"
          "<manufacturerURL>http://www.avm.de</manufacturerURL>\r\n<modelDescription>"
        + aName + "</modelDescription>\r\n<modelName>" + aName
        + "</modelName>\r\n<modelNumber>avm</modelNumber>\r\n<modelURL>http://www.avm.de</modelURL>\r\n<UDN>uuid:"
        + aUuid + "</UDN>\r\n<serviceList>\r\n" + aServices + "</serviceList>\r\n";
    if (!aDevices.isEmpty())
        xml += "<deviceList>\r\n" + aDevices + "</deviceList>\r\n";
    return xml;
}

// The GetAddonInfos arguments in answer order, with numbers as decimal text and booleans as "1" or
// "0". Both the live action and AddonInfosAnswer build their arguments here, so the two always
// agree.
QList<std::pair<QByteArray, QByteArray>> AddonInfosArguments(const TSimAddonInfos &aInfos)
{
    return {{"NewByteSendRate", QByteArray::number(aInfos.ByteSendRate)},
            {"NewByteReceiveRate", QByteArray::number(aInfos.ByteReceiveRate)},
            {"NewPacketSendRate", QByteArray::number(aInfos.PacketSendRate)},
            {"NewPacketReceiveRate", QByteArray::number(aInfos.PacketReceiveRate)},
            {"NewTotalBytesSent", QByteArray::number(aInfos.TotalBytesSent)},
            {"NewTotalBytesReceived", QByteArray::number(aInfos.TotalBytesReceived)},
            {"NewAutoDisconnectTime", QByteArray::number(aInfos.AutoDisconnectTime)},
            {"NewIdleDisconnectTime", QByteArray::number(aInfos.IdleDisconnectTime)},
            {"NewDNSServer1", aInfos.DNSServer1},
            {"NewDNSServer2", aInfos.DNSServer2},
            {"NewVoipDNSServer1", aInfos.VoipDNSServer1},
            {"NewVoipDNSServer2", aInfos.VoipDNSServer2},
            {"NewUpnpControlEnabled", Flag(aInfos.UpnpControlEnabled)},
            {"NewRoutedBridgedModeBoth", Flag(aInfos.RoutedBridgedModeBoth)},
            {"NewX_AVM_DE_TotalBytesSent64", QByteArray::number(aInfos.TotalBytesSent64)},
            {"NewX_AVM_DE_TotalBytesReceived64", QByteArray::number(aInfos.TotalBytesReceived64)},
            {"NewX_AVM_DE_WANAccessType", aInfos.WANAccessType}};
}

// the address a reconnection brings: the last number one higher (254 is followed by 1);
// a text that is no IPv4 address stays as it is
QByteArray NextAddress(const QByteArray &aAddress)
{
    QList<QByteArray> parts = aAddress.split('.');
    bool numeric = false;
    // Only a text with exactly four dot-separated parts, whose last part parses as an integer,
    // counts as an address. Otherwise numeric stays false and the text comes back unchanged, e.g.
    // "1.2.3".
    const int last = parts.size() == 4 ? parts.last().toInt(&numeric) : 0;
    if (!numeric)
        return aAddress;
    parts.last() = QByteArray::number(last % 254 + 1);
    return parts.join('.');
}

} // namespace

// Everything the routes answer from. Every field is read and written only with Mutex held, both by
// the route handlers and by the TRouterPages setters.
struct TRouterPages::TState
{
    using TArguments = QList<std::pair<QByteArray, QByteArray>>;

    /// One SOAP action: where it is served and how its arguments come from the state.
    struct TAction
    {
        QByteArray ServiceType;
        QByteArray Control; ///< the control path's last segment
        QByteArray Name;
        // Runs with Mutex held and may change the state, as ForceTermination and
        // GetExternalIPAddress do.
        std::function<TArguments(TState &)> Arguments;
    };

    // Mutable so that const members such as Description's callers can lock it.
    mutable std::mutex Mutex;
    QByteArray StatusText = kDemoStatusText;
    QByteArray BoxInfoText = BoxInfoXml(TSimBoxInfo());
    QByteArray FirmwareVersion = TSimBoxInfo().Version;
    // Starts as the echo page for the demo address, so it matches ExternalAddress from the first
    // request.
    QByteArray CheckIpText = CheckIpPage(kDemoExternalAddress);
    QByteArray ExternalAddress = kDemoExternalAddress;
    bool DescriptionServed = true;
    bool DescriptionListsTraffic = true;
    bool NewerControlPath = true;
    // Consulted only while NewerControlPath is true; an older router always serves its own prefix.
    TSimOlderPaths OlderPaths = TSimOlderPaths::NotFound;
    bool UpnpStatus = true;
    // When set, it is served in place of the generated Description(), byte for byte.
    std::optional<QByteArray> DescriptionText;
    TSimAddonInfos AddonInfos;
    TSimConnection Connection;
    // How many GetExternalIPAddress answers after a ForceTermination report kNoAddress.
    int ReconnectZeroAnswers = 2;
    bool ReconnectNewAddress = true;
    // The number of those answers still to come. It starts at 0, so the address is reported from
    // the first request.
    int ZeroAnswersLeft = 0;
    // Replacement answers keyed by action name alone, so a replacement applies to both prefixes
    // and to any service with that action name.
    std::map<QByteArray, TWebResponse> ActionResponses;

    static const QList<TAction> &Actions();
    QByteArray Description() const;
    TWebResponse Answer(const TAction &aAction, bool aNewerPath);
    void SetExternalAddress(const QByteArray &aAddress);
};

const QList<TRouterPages::TState::TAction> &TRouterPages::TState::Actions()
{
    // Last segments of the control paths; the constructor joins each with both prefixes.
    static const QByteArray common = "WANCommonIFC1";
    static const QByteArray dsl = "WANDSLLinkC1";
    static const QByteArray ip = "WANIPConn1";
    // Built once on first use. It holds twelve actions, and the constructor routes each one on
    // both prefixes.
    static const QList<TAction> actions {
        {kWANCommonInterfaceConfig, common, kGetAddonInfos,
         [](TState &aState) { return AddonInfosArguments(aState.AddonInfos); }},
        {kWANCommonInterfaceConfig, common, "GetCommonLinkProperties",
         [](TState &aState) {
             const TSimConnection &c = aState.Connection;
             return TArguments {{"NewWANAccessType", c.WANAccessType},
                                {"NewLayer1UpstreamMaxBitRate", c.UpstreamMaxBitRate},
                                {"NewLayer1DownstreamMaxBitRate", c.DownstreamMaxBitRate},
                                {"NewPhysicalLinkStatus", c.PhysicalLinkStatus}};
         }},
        {kWANCommonInterfaceConfig, common, "GetTotalBytesSent",
         [](TState &aState) {
             return TArguments {{"NewTotalBytesSent", QByteArray::number(aState.AddonInfos.TotalBytesSent)}};
         }},
        {kWANCommonInterfaceConfig, common, "GetTotalBytesReceived",
         [](TState &aState) {
             return TArguments {{"NewTotalBytesReceived", QByteArray::number(aState.AddonInfos.TotalBytesReceived)}};
         }},
        {kWANCommonInterfaceConfig, common, "GetTotalPacketsSent",
         [](TState &aState) {
             return TArguments {{"NewTotalPacketsSent", QByteArray::number(aState.AddonInfos.TotalPacketsSent)}};
         }},
        {kWANCommonInterfaceConfig, common, "GetTotalPacketsReceived",
         [](TState &aState) {
             return TArguments {
                 {"NewTotalPacketsReceived", QByteArray::number(aState.AddonInfos.TotalPacketsReceived)}};
         }},
        {kWANDSLLinkConfig, dsl, "GetDSLLinkInfo",
         [](TState &aState) {
             return TArguments {{"NewLinkType", aState.Connection.LinkType},
                                {"NewLinkStatus", aState.Connection.LinkStatus}};
         }},
        {kWANDSLLinkConfig, dsl, "GetModulationType",
         [](TState &aState) {
             return TArguments {{"NewModulationType", aState.Connection.ModulationType}};
         }},
        {kWANDSLLinkConfig, dsl, "GetATMEncapsulation",
         [](TState &aState) {
             return TArguments {{"NewATMEncapsulation", aState.Connection.ATMEncapsulation}};
         }},
        {kWANIPConnection, ip, "GetStatusInfo",
         [](TState &aState) {
             return TArguments {{"NewConnectionStatus", aState.Connection.ConnectionStatus},
                                {"NewLastConnectionError", aState.Connection.LastConnectionError},
                                {"NewUptime", QByteArray::number(aState.Connection.Uptime)}};
         }},
        {kWANIPConnection, ip, "GetExternalIPAddress",
         [](TState &aState) {
             // After a ForceTermination this reports kNoAddress ZeroAnswersLeft more times, then
             // the current address. With the default of 2, the third call sees the new address.
             if (aState.ZeroAnswersLeft <= 0)
                 return TArguments {{"NewExternalIPAddress", aState.ExternalAddress}};
             --aState.ZeroAnswersLeft;
             return TArguments {{"NewExternalIPAddress", kNoAddress}};
         }},
        {kWANIPConnection, ip, "ForceTermination",
         [](TState &aState) {
             // The address changes at once, so ExternalAddress() and the echo page already show
             // the new one while GetExternalIPAddress is still counting down.
             aState.ZeroAnswersLeft = aState.ReconnectZeroAnswers;
             if (aState.ReconnectNewAddress)
                 aState.SetExternalAddress(NextAddress(aState.ExternalAddress));
             return TArguments();
         }},
    };
    return actions;
}

QByteArray TRouterPages::TState::Description() const
{
    // The description advertises the prefix the router actually serves, so a client that follows
    // it reaches a path that answers.
    const QByteArray prefix = NewerControlPath ? kNewerControlPrefix : kOlderControlPrefix;
    const QByteArray name = "FRITZ!Box 7590";
    QByteArray wanServices;
    // Without this service, the WAN device's serviceList is empty and only its nested connection
    // device lists services.
    if (DescriptionListsTraffic)
        wanServices += Service(kWANCommonInterfaceConfig, "urn:upnp-org:serviceId:WANCommonIFC1",
                               NewerControlPath ? kNewerControlPath : kOlderControlPath, "/igdicfgSCPD.xml");
    const QByteArray connectionServices =
        Service(kWANDSLLinkConfig, "urn:upnp-org:serviceId:WANDSLLinkC1", prefix + "WANDSLLinkC1", "/igddslSCPD.xml")
        + Service(kWANIPConnection, "urn:upnp-org:serviceId:WANIPConn1", prefix + "WANIPConn1", "/igdconnSCPD.xml");
    // The root device holds the WAN device, which holds the connection device; each level appends
    // the closing tag of its own Device() element.
    const QByteArray connectionDevice =
        Device("urn:schemas-upnp-org:device:WANConnectionDevice:1", "WANConnectionDevice - " + name,
               "76802409-bccb-40e7-8e6b-989bcb2d4f30", connectionServices, QByteArray())
        + "</device>\r\n";
    const QByteArray wanDevice = Device("urn:schemas-upnp-org:device:WANDevice:1", "WANDevice - " + name,
                                        "76802409-bccb-40e7-8e6a-989bcb2d4f30", wanServices, connectionDevice)
        + "</device>\r\n";
    const QByteArray rootServices =
        Service("urn:schemas-any-com:service:Any:1", "urn:any-com:serviceId:any1", prefix + "any", "/any.xml");

    return "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">\r\n"
           "<specVersion>\r\n<major>1</major>\r\n<minor>0</minor>\r\n</specVersion>\r\n"
        + Device("urn:schemas-upnp-org:device:InternetGatewayDevice:1", name, "75802409-bccb-40e7-8e6a-989bcb2d4f30",
                 rootServices, wanDevice)
        + "<presentationURL>http://fritz.box</presentationURL>\r\n</device>\r\n</root>\r\n";
}

TWebResponse TRouterPages::TState::Answer(const TAction &aAction, bool aNewerPath)
{
    // A switched-off status, or the newer prefix on an older router, answers 404 before any
    // override is checked, so an override cannot make a hidden path answer.
    if (!UpnpStatus || (aNewerPath && !NewerControlPath))
        return TWebResponse::NotFound();
    // The older prefix on a current router answers 404 or a fault according to OlderPaths; Served
    // falls through and answers like the newer prefix.
    if (!aNewerPath && NewerControlPath && OlderPaths == TSimOlderPaths::NotFound)
        return TWebResponse::NotFound();
    if (!aNewerPath && NewerControlPath && OlderPaths == TSimOlderPaths::InvalidAction)
        return TWebResponse::SoapFault(401, "Invalid Action");
    // An override returns before Arguments runs, so an overridden action changes no state.
    const auto overridden = ActionResponses.find(aAction.Name);
    if (overridden != ActionResponses.end())
        return overridden->second;
    return TWebResponse::SoapAnswer(aAction.ServiceType, aAction.Name, aAction.Arguments(*this));
}

void TRouterPages::TState::SetExternalAddress(const QByteArray &aAddress)
{
    ExternalAddress = aAddress;
    // The echo page is rebuilt together with the address, whereas SetCheckIpText replaces only the
    // page.
    CheckIpText = CheckIpPage(aAddress);
}

TRouterPages::TRouterPages(TWebSim &aWeb, TWebSim &aSoap)
    : fState(std::make_shared<TState>())
{
    // the handlers hold the state, not this object, so they may outlive it
    const std::shared_ptr<TState> state = fState;
    // Each web handler copies the current text under the lock, so a setter running at the same
    // time yields either the old text or the new one, never a mix.
    aWeb.Route("GET", kStatusPath, [state](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        return TWebResponse::Text(state->StatusText, "text/plain; charset=iso-8859-1");
    });
    aWeb.Route("GET", kBoxInfoPath, [state](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        return TWebResponse::Text(state->BoxInfoText, "text/xml");
    });
    aWeb.Route("GET", kCheckIpPath, [state](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        return TWebResponse::Text(state->CheckIpText, "text/html");
    });
    aSoap.Route("GET", kDescriptionPath, [state](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        // Both switches are checked before the replacement text, so either switch also hides a
        // replaced description.
        if (!state->DescriptionServed || !state->UpnpStatus)
            return TWebResponse::NotFound();
        return TWebResponse::Text(state->DescriptionText.value_or(state->Description()), "text/xml");
    });
    for (const TState::TAction &action : TState::Actions()) {
        // Each action gets one route per prefix, and newer is captured so that Answer knows which
        // prefix the request used.
        for (const bool newer : {true, false}) {
            const QByteArray path = (newer ? kNewerControlPrefix : kOlderControlPrefix) + action.Control;
            aSoap.RouteSoap(path, action.ServiceType, action.Name, [state, action, newer](const TWebRequest &) {
                std::lock_guard<std::mutex> lock(state->Mutex);
                return state->Answer(action, newer);
            });
        }
    }
}

TRouterPages::~TRouterPages() = default;

void TRouterPages::SetStatusText(const QByteArray &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->StatusText = aText;
}

void TRouterPages::SetUptime(int aHours, int aDays, int aMonths, int aYears, int aRestarts)
{
    // For example, (4, 3, 2, 1, 12) gives the fields "040302" and "010012", which is exactly
    // kDemoStatusText.
    SetStatusText("FRITZ!Box 7590-B-" + Digits(aHours, 2) + Digits(aDays, 2) + Digits(aMonths, 2) + '-'
                  + Digits(aYears, 2) + Digits(aRestarts, 4) + "-450715-630306-787902-1540750-101716-avm-de");
}

QByteArray TRouterPages::StatusText() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->StatusText;
}

void TRouterPages::SetBoxInfo(const TSimBoxInfo &aInfo)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    // Both fields change under one lock, so a reader never sees the new file together with the old
    // version.
    fState->BoxInfoText = BoxInfoXml(aInfo);
    fState->FirmwareVersion = aInfo.Version;
}

void TRouterPages::SetBoxInfoText(const QByteArray &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->BoxInfoText = aText;
}

QByteArray TRouterPages::BoxInfoText() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->BoxInfoText;
}

QByteArray TRouterPages::FirmwareVersion() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->FirmwareVersion;
}

std::function<QByteArray()> TRouterPages::FirmwareVersionReader() const
{
    const std::shared_ptr<TState> state = fState;
    // Each call takes the lock and returns the value current at that moment, not the value from
    // when the reader was made.
    return [state] {
        std::lock_guard<std::mutex> lock(state->Mutex);
        return state->FirmwareVersion;
    };
}

void TRouterPages::SetExternalAddress(const QByteArray &aAddress)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    // The address and the echo page change under one lock, so no request sees one without the
    // other.
    fState->SetExternalAddress(aAddress);
}

QByteArray TRouterPages::ExternalAddress() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->ExternalAddress;
}

void TRouterPages::SetCheckIpText(const QByteArray &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->CheckIpText = aText;
}

QByteArray TRouterPages::CheckIpText() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->CheckIpText;
}

void TRouterPages::SetDescriptionServed(bool aServed)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->DescriptionServed = aServed;
}

void TRouterPages::SetDescriptionListsTraffic(bool aListed)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->DescriptionListsTraffic = aListed;
}

void TRouterPages::SetNewerControlPath(bool aServed)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->NewerControlPath = aServed;
}

void TRouterPages::SetOlderPaths(TSimOlderPaths aAnswer)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->OlderPaths = aAnswer;
}

void TRouterPages::SetUpnpStatus(bool aOn)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->UpnpStatus = aOn;
}

void TRouterPages::SetDescriptionText(const std::optional<QByteArray> &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->DescriptionText = aText;
}

QByteArray TRouterPages::DescriptionText() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    // Ignores DescriptionServed and UpnpStatus, and returns the replacement text when one is set.
    return fState->DescriptionText.value_or(fState->Description());
}

void TRouterPages::SetAddonInfos(const TSimAddonInfos &aInfos)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->AddonInfos = aInfos;
}

TSimAddonInfos TRouterPages::AddonInfos() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->AddonInfos;
}

void TRouterPages::SetTrafficTotals(quint64 aSent, quint64 aReceived)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    TSimAddonInfos &infos = fState->AddonInfos;
    infos.TotalBytesSent64 = aSent;
    infos.TotalBytesReceived64 = aReceived;
    // The cast keeps the low 32 bits, e.g. 9302201458 minus 2·2^32 gives 712266866, the struct's
    // default 32-bit count.
    infos.TotalBytesSent = quint32(aSent);
    infos.TotalBytesReceived = quint32(aReceived);
}

void TRouterPages::SetAddonInfosResponse(const std::optional<TWebResponse> &aResponse)
{
    SetSoapActionResponse(kGetAddonInfos, aResponse);
}

void TRouterPages::SetSoapActionResponse(const QByteArray &aAction, const std::optional<TWebResponse> &aResponse)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    // An override stays until it is cleared with nullopt, and setting another one for the same
    // name replaces it.
    if (aResponse)
        fState->ActionResponses[aAction] = *aResponse;
    else
        fState->ActionResponses.erase(aAction);
}

void TRouterPages::SetConnection(const TSimConnection &aConnection)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Connection = aConnection;
}

TSimConnection TRouterPages::Connection() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->Connection;
}

void TRouterPages::SetConnectionUptime(qint64 aSeconds)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    // Changes only the running time and leaves every other connection value as it was.
    fState->Connection.Uptime = aSeconds;
}

void TRouterPages::SetReconnectBehaviour(int aZeroAnswers, bool aNewAddress)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    // Takes effect at the next ForceTermination; a countdown already running keeps its remaining
    // answers.
    fState->ReconnectZeroAnswers = aZeroAnswers;
    fState->ReconnectNewAddress = aNewAddress;
}

QByteArray TRouterPages::BoxInfoXml(const TSimBoxInfo &aInfo)
{
    // The order of this table is the order of the elements in the file.
    const std::pair<const char *, const QByteArray *> fields[] = {
        {"Name", &aInfo.Name},         {"HW", &aInfo.HW},         {"Version", &aInfo.Version},
        {"Revision", &aInfo.Revision}, {"Serial", &aInfo.Serial}, {"OEM", &aInfo.OEM},
        {"Lang", &aInfo.Lang},         {"Annex", &aInfo.Annex},   {"Lab", &aInfo.Lab},
        {"Country", &aInfo.Country},   {"Flag", &aInfo.Flag},     {"UpdateConfig", &aInfo.UpdateConfig}};
    QByteArray xml = "<j:BoxInfo xmlns:j=\"http://jason.avm.de/updatecheck/\">\n";
    for (const auto &[name, value] : fields) {
        // Empty values become self-closing elements; the default empty Lab, for instance, gives
        // <j:Lab/>.
        if (value->isEmpty())
            xml += QByteArray("<j:") + name + "/>\n";
        else
            xml += QByteArray("<j:") + name + '>' + *value + "</j:" + name + ">\n";
    }
    xml += "</j:BoxInfo>\n";
    return xml;
}

QByteArray TRouterPages::CheckIpPage(const QByteArray &aAddress)
{
    return "<html><head><title>Current IP Check</title></head><body>Current IP Address: " + aAddress
        + "</body></html>\r\n";
}

TWebResponse TRouterPages::AddonInfosAnswer(const TSimAddonInfos &aInfos)
{
    // Builds the same arguments as the live GetAddonInfos route, so for equal infos the two
    // answers match.
    return TWebResponse::SoapAnswer(kWANCommonInterfaceConfig, kGetAddonInfos, AddonInfosArguments(aInfos));
}
