/*
 * Reads the router's status and device information over TR-064 through a TTr64Asker that wraps the
 * given TTr64Client for one reading. Before its first question the asker reads the router's
 * description. After an unreachable or non-TR-064 error it marks the router down, and later
 * questions return nothing without touching the client. Login, certificate and trust-file errors
 * are rethrown. ReadTr64Info fills a TTr64Info from the downloaded description and the actions in
 * kDslActions, recording which field names came; TakeTr64Info then copies only those into the
 * caller's records. ReadTr64Status and ReadTr64Traffic ask single actions and leave out whatever
 * gives nothing.
 */
#include "TTr64Status.h"

#include <utility>

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>

#include "TError.h"
#include "TFritzBox.h"
#include "TTr64Client.h"
#include "TXmlReader.h"

namespace {

// one field of TDSL that TR-064 gives: the action's out argument and the field's name
struct TDslArgument
{
    // The key looked up in the action's answer map.
    const char *Argument;
    // The name appended to DslCame and removed from aMissing by TakeTr64Info.
    const char *Field;
    // A pointer to member, so one loop can write any QString field of TDSL.
    QString TDSL::*Member;
};

struct TDslAction
{
    const char *Action;
    // ReadTr64Info and TakeTr64Info walk all four slots, so every action in kDslActions fills
    // every slot.
    TDslArgument Arguments[4];
};

// the two link actions of WANCommonInterfaceConfig; the DSL line's own service is not asked
const TDslAction kDslActions[] = {{"GetCommonLinkProperties",
                                   {{"NewWANAccessType", "WANAccessType", &TDSL::WANAccessType},
                                    {"NewLayer1UpstreamMaxBitRate", "UpstreamMaxBR", &TDSL::UpstreamMaxBR},
                                    {"NewLayer1DownstreamMaxBitRate", "DownstreamMaxBR", &TDSL::DownstreamMaxBR},
                                    {"NewPhysicalLinkStatus", "PhysLinkStatus", &TDSL::PhysLinkStatus}}},
                                  {"GetAddonInfos",
                                   {{"NewDNSServer1", "DNSServer1", &TDSL::DNSServer1},
                                    {"NewDNSServer2", "DNSServer2", &TDSL::DNSServer2},
                                    {"NewVoipDNSServer1", "VoipDNSServer1", &TDSL::VoipDNSServer1},
                                    {"NewVoipDNSServer2", "VoipDNSServer2", &TDSL::VoipDNSServer2}}}};

QString WanIp()
{
    return QString::fromLatin1(router::kWanIpConnectionService);
}

QString WanCommon()
{
    return QString::fromLatin1(router::kWanCommonInterfaceService);
}

// The device of a description's device element, as TFritzBox reads the UPnP one.
TDevice DeviceOf(const QDomElement &aDevice)
{
    TDevice device;
    // Pairs of a child element's tag name and the TDevice field its trimmed text goes into.
    const std::pair<const char *, QString *> fields[] = {{"deviceType", &device.deviceType},
                                                         {"friendlyName", &device.friendlyName},
                                                         {"manufacturer", &device.manufacturer},
                                                         {"manufacturerURL", &device.manufacturerURL},
                                                         {"modelDescription", &device.modelDescription},
                                                         {"modelName", &device.modelName},
                                                         {"modelNumber", &device.modelNumber},
                                                         {"modelURL", &device.modelURL},
                                                         {"UDN", &device.UDN},
                                                         {"presentationURL", &device.presentationURL}};
    // A missing child gives a null element whose text is empty, so its field becomes an empty
    // string.
    for (const auto &[name, target] : fields)
        *target = aDevice.firstChildElement(QLatin1String(name)).text().trimmed();
    return device;
}

} // namespace

TTr64Asker::TTr64Asker(TTr64Client &aClient)
    : fClient(aClient)
{
}

// Usable may read the description first. A SOAP fault or unknown service gives nothing for this
// action only, while Unreachable or NotTr64 also stops every later question.
std::optional<QMap<QString, QString>> TTr64Asker::operator()(const QString &aService, const QByteArray &aAction)
{
    if (!Usable())
        return std::nullopt;
    try {
        return fClient.Call(aService, QString::fromLatin1(aAction));
    } catch (const TTr64Error &error) {
        // The bare throw rethrows the caught object itself, keeping its kind and message.
        if (Take(error))
            throw;
        return std::nullopt;
    }
}

std::optional<QByteArray> TTr64Asker::Download(const QString &aUrl)
{
    if (!Usable())
        return std::nullopt;
    try {
        return fClient.Download(aUrl);
    } catch (const TTr64Error &error) {
        if (Take(error))
            throw;
        return std::nullopt;
    }
}

// A successful description read sets fDescribed, so it happens once per asker; a failed one sets
// fDown, so the router is never asked again. An ending error propagates before either flag is set.
bool TTr64Asker::Usable()
{
    if (!fDown && !fDescribed) {
        try {
            fClient.ReadDescription();
            fDescribed = true;
        } catch (const TTr64Error &error) {
            if (Ends(error))
                throw;
            fDown = true;
        }
    }
    return !fDown;
}

// The same three kinds for which Take returns true.
bool TTr64Asker::Ends(const TTr64Error &aError)
{
    return aError.Kind() == TTr64Error::TKind::LoginRefused || aError.Kind() == TTr64Error::TKind::CertificateChanged
        || aError.Kind() == TTr64Error::TKind::TrustFileBroken;
}

// Only Unreachable and NotTr64 change state; a fault or missing service loses just the one value
// and the router stays askable.
bool TTr64Asker::Take(const TTr64Error &aError)
{
    switch (aError.Kind()) {
    case TTr64Error::TKind::LoginRefused:
    case TTr64Error::TKind::CertificateChanged:
    case TTr64Error::TKind::TrustFileBroken:
        return true;
    case TTr64Error::TKind::Unreachable:
    case TTr64Error::TKind::NotTr64:
        fDown = true;
        break;
    case TTr64Error::TKind::SoapFault:
    case TTr64Error::TKind::MissingService:
        break;
    }
    return false;
}

namespace router {

// One asker serves the download and both actions, so the description is read once and a router
// found down skips the actions.
TTr64Info ReadTr64Info(TTr64Client &aClient)
{
    TTr64Info info;
    TTr64Asker ask(aClient);
    // the TR-064 description names the same device as the UPnP one, in the same form
    if (const std::optional<QByteArray> bytes = ask.Download(QString::fromLatin1(kTr64DescriptionPath))) {
        //: names the document in "XML-Fehler in %1"
        const QString source = QCoreApplication::translate("TTr64Status", "der Gerätebeschreibung des Routers");
        // A description that does not parse raises here instead of giving an empty document.
        const QDomDocument description = platform::ReadXml(*bytes, source);
        const QDomElement root = description.documentElement();
        const QDomElement device = root.firstChildElement(QStringLiteral("device"));
        // A downloaded description without a device element leaves DeviceCame false.
        if (!device.isNull()) {
            info.Device = DeviceOf(device);
            // Without specVersion the version strings stay empty while DeviceCame is still set.
            const QDomElement version = root.firstChildElement(QStringLiteral("specVersion"));
            info.Version.major = version.firstChildElement(QStringLiteral("major")).text().trimmed();
            info.Version.minor = version.firstChildElement(QStringLiteral("minor")).text().trimmed();
            info.DeviceCame = true;
        }
    }
    // An answered action lists all four of its field names even if a key is absent. value() then
    // gives "", so GetAddonInfos answered without NewVoipDNSServer2 sets VoipDNSServer2 to "" and
    // still names it in DslCame.
    for (const TDslAction &action : kDslActions) {
        const auto answer = ask(WanCommon(), action.Action);
        if (!answer)
            continue;
        for (const TDslArgument &argument : action.Arguments) {
            info.DSL.*argument.Member = answer->value(QLatin1String(argument.Argument));
            info.DslCame.append(QLatin1String(argument.Field));
        }
    }
    return info;
}

// Looks up each named field through kDslActions to reach its member; removeAll drops every
// occurrence of a name from aMissing.
void TakeTr64Info(const TTr64Info &aInfo, TDevice &aDevice, TUPnPVersion &aVersion, TDSL &aDsl, QStringList &aMissing)
{
    if (aInfo.DeviceCame) {
        aDevice = aInfo.Device;
        aVersion = aInfo.Version;
        aMissing.removeAll(QStringLiteral("Device"));
    }
    for (const TDslAction &action : kDslActions) {
        for (const TDslArgument &argument : action.Arguments) {
            const QString field = QLatin1String(argument.Field);
            if (!aInfo.DslCame.contains(field))
                continue;
            aDsl.*argument.Member = aInfo.DSL.*argument.Member;
            aMissing.removeAll(field);
        }
    }
}

TStatusValues ReadTr64Status(TTr64Client &aClient, const TClock &aClock)
{
    TStatusValues values;
    TTr64Asker ask(aClient);
    if (const auto answer = ask(WanIp(), "GetStatusInfo")) {
        values.Status.ConnectionStatus = answer->value(QStringLiteral("NewConnectionStatus"));
        values.Status.LastConnectionError = answer->value(QStringLiteral("NewLastConnectionError"));
        // A non-integer uptime raises a conversion error from here and ends the reading.
        values.Status.Uptime = UptimeToDateTime(answer->value(QStringLiteral("NewUptime")), aClock.Now());
        values.StatusCame = true;
    }
    if (const auto answer = ask(WanIp(), "GetExternalIPAddress")) {
        values.External = answer->value(QStringLiteral("NewExternalIPAddress"));
        values.ExternalCame = true;
    }
    const std::pair<const char *, QString *> counters[] = {
        {"TotalBytesSent", &values.Counters.TotalBytesSent},
        {"TotalBytesReceived", &values.Counters.TotalBytesReceived},
        {"TotalPacketsSent", &values.Counters.TotalPacketsSent},
        {"TotalPacketsReceived", &values.Counters.TotalPacketsReceived}};
    // Each name builds both the action and its out argument: "TotalBytesSent" asks
    // GetTotalBytesSent and reads NewTotalBytesSent. Once the router is down, each remaining
    // counter goes straight into MissingCounters.
    for (const auto &[name, target] : counters) {
        if (const auto answer = ask(WanCommon(), "Get" + QByteArray(name)))
            *target = answer->value(QStringLiteral("New") + QLatin1String(name));
        else
            values.MissingCounters.append(QLatin1String(name));
    }
    return values;
}

// A fresh asker still reads the description before the single action; nothing comes back if either
// fails without ending the run.
std::optional<QMap<QString, QString>> ReadTr64Traffic(TTr64Client &aClient)
{
    TTr64Asker ask(aClient);
    return ask(WanCommon(), "GetAddonInfos");
}

} // namespace router
