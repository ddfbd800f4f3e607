#include "TRouterPages.h"

#include <mutex>

namespace {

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

TWebResponse NotFound()
{
    TWebResponse response = TWebResponse::Text("<html><body>404 Not Found</body></html>\r\n");
    response.Status = 404;
    response.Reason = "Not Found";
    return response;
}

QByteArray Service(const QByteArray &aType, const QByteArray &aId, const QByteArray &aControlPath,
                   const QByteArray &aScpd)
{
    return "<service>\r\n<serviceType>" + aType + "</serviceType>\r\n<serviceId>" + aId
        + "</serviceId>\r\n<controlURL>" + aControlPath + "</controlURL>\r\n<eventSubURL>" + aControlPath
        + "</eventSubURL>\r\n<SCPDURL>" + aScpd + "</SCPDURL>\r\n</service>\r\n";
}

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

} // namespace

struct TRouterPages::TState
{
    mutable std::mutex Mutex;
    QByteArray StatusText = kDemoStatusText;
    QByteArray BoxInfoText = BoxInfoXml(TSimBoxInfo());
    QByteArray CheckIpText = CheckIpPage(kDemoExternalAddress);
    bool DescriptionServed = true;
    bool DescriptionListsTraffic = true;
    bool NewerControlPath = true;
    TSimAddonInfos AddonInfos;
    std::optional<TWebResponse> AddonInfosResponse;

    QByteArray Description() const;
    TWebResponse AnswerAddonInfos(bool aNewerPath) const;
};

QByteArray TRouterPages::TState::Description() const
{
    const QByteArray prefix = NewerControlPath ? "/igdupnp/control/" : "/upnp/control/";
    const QByteArray name = "FRITZ!Box 7590";
    QByteArray wanServices;
    if (DescriptionListsTraffic)
        wanServices += Service(kWANCommonInterfaceConfig, "urn:upnp-org:serviceId:WANCommonIFC1",
                               NewerControlPath ? kNewerControlPath : kOlderControlPath, "/igdicfgSCPD.xml");
    const QByteArray connectionServices =
        Service("urn:schemas-upnp-org:service:WANDSLLinkConfig:1", "urn:upnp-org:serviceId:WANDSLLinkC1",
                prefix + "WANDSLLinkC1", "/igddslSCPD.xml")
        + Service("urn:schemas-upnp-org:service:WANIPConnection:1", "urn:upnp-org:serviceId:WANIPConn1",
                  prefix + "WANIPConn1", "/igdconnSCPD.xml");
    const QByteArray connectionDevice =
        Device("urn:schemas-upnp-org:device:WANConnectionDevice:1", "WANConnectionDevice - " + name,
               "76802409-bccb-40e7-8e6b-989bcb2d4f30", connectionServices, QByteArray())
        + "</device>\r\n";
    const QByteArray wanDevice = Device("urn:schemas-upnp-org:device:WANDevice:1", "WANDevice - " + name,
                                        "76802409-bccb-40e7-8e6a-989bcb2d4f30", wanServices, connectionDevice)
        + "</device>\r\n";
    const QByteArray rootServices = Service("urn:schemas-any-com:service:Any:1", "urn:any-com:serviceId:any1",
                                            prefix + "any", "/any.xml");

    return "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">\r\n"
           "<specVersion>\r\n<major>1</major>\r\n<minor>0</minor>\r\n</specVersion>\r\n"
        + Device("urn:schemas-upnp-org:device:InternetGatewayDevice:1", name, "75802409-bccb-40e7-8e6a-989bcb2d4f30",
                 rootServices, wanDevice)
        + "<presentationURL>http://fritz.box</presentationURL>\r\n</device>\r\n</root>\r\n";
}

TWebResponse TRouterPages::TState::AnswerAddonInfos(bool aNewerPath) const
{
    if (aNewerPath && !NewerControlPath)
        return NotFound();
    if (AddonInfosResponse)
        return *AddonInfosResponse;
    return AddonInfosAnswer(AddonInfos);
}

TRouterPages::TRouterPages(TWebSim &aWeb, TWebSim &aSoap)
    : fState(std::make_shared<TState>())
{
    // the handlers hold the state, not this object, so they may outlive it
    const std::shared_ptr<TState> state = fState;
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
        if (!state->DescriptionServed)
            return NotFound();
        return TWebResponse::Text(state->Description(), "text/xml");
    });
    aSoap.RouteSoap(kNewerControlPath, kWANCommonInterfaceConfig, kGetAddonInfos, [state](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        return state->AnswerAddonInfos(true);
    });
    aSoap.RouteSoap(kOlderControlPath, kWANCommonInterfaceConfig, kGetAddonInfos, [state](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        return state->AnswerAddonInfos(false);
    });
}

TRouterPages::~TRouterPages() = default;

void TRouterPages::SetStatusText(const QByteArray &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->StatusText = aText;
}

void TRouterPages::SetUptime(int aHours, int aDays, int aMonths, int aYears, int aRestarts)
{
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
    SetBoxInfoText(BoxInfoXml(aInfo));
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

void TRouterPages::SetExternalAddress(const QByteArray &aAddress)
{
    SetCheckIpText(CheckIpPage(aAddress));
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

QByteArray TRouterPages::DescriptionText() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->Description();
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
    infos.TotalBytesSent = quint32(aSent);
    infos.TotalBytesReceived = quint32(aReceived);
}

void TRouterPages::SetAddonInfosResponse(const std::optional<TWebResponse> &aResponse)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->AddonInfosResponse = aResponse;
}

QByteArray TRouterPages::BoxInfoXml(const TSimBoxInfo &aInfo)
{
    const std::pair<const char *, const QByteArray *> fields[] = {
        {"Name", &aInfo.Name},       {"HW", &aInfo.HW},       {"Version", &aInfo.Version},
        {"Revision", &aInfo.Revision}, {"Serial", &aInfo.Serial}, {"OEM", &aInfo.OEM},
        {"Lang", &aInfo.Lang},       {"Annex", &aInfo.Annex}, {"Lab", &aInfo.Lab},
        {"Country", &aInfo.Country}, {"Flag", &aInfo.Flag},   {"UpdateConfig", &aInfo.UpdateConfig}};
    QByteArray xml = "<j:BoxInfo xmlns:j=\"http://jason.avm.de/updatecheck/\">\n";
    for (const auto &[name, value] : fields) {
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
    return TWebResponse::SoapAnswer(
        kWANCommonInterfaceConfig, kGetAddonInfos,
        {{"NewByteSendRate", QByteArray::number(aInfos.ByteSendRate)},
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
         {"NewX_AVM_DE_WANAccessType", aInfos.WANAccessType}});
}
