#include "TTr64Sim.h"

#include <mutex>
#include <optional>

#include <QRandomGenerator>
#include <QUrlQuery>

#include "TCallBarring.h"
#include "TCallList.h"
#include "TDigestAuth.h"
#include "TPhoneNumber.h"
#include "TRouterPhoneBook.h"
#include "TRouterTelephony.h"

namespace {

using TArguments = QList<std::pair<QByteArray, QByteArray>>;

// Control paths of the services. Each one is both controlURL and eventSubURL in the description,
// and AddRoutes puts the login guard on each of them.
const QByteArray kDeviceInfoPath = "/upnp/control/deviceinfo";
const QByteArray kOnTelPath = "/upnp/control/x_contact";
const QByteArray kVoipPath = "/upnp/control/x_voip";
const QByteArray kWanIpPath = "/upnp/control/wanipconnection1";
const QByteArray kWanCommonPath = "/upnp/control/wancommonifconfig1";
const QByteArray kDeviceConfigPath = "/upnp/control/deviceconfig";

// Builds one service element. The values go in unescaped, so callers must pass text that is
// already valid XML.
QByteArray Service(const QByteArray &aType, const QByteArray &aId, const QByteArray &aControlPath,
                   const QByteArray &aScpd)
{
    return "<service>\r\n<serviceType>" + aType + "</serviceType>\r\n<serviceId>" + aId + "</serviceId>\r\n<controlURL>"
        + aControlPath + "</controlURL>\r\n<eventSubURL>" + aControlPath + "</eventSubURL>\r\n<SCPDURL>" + aScpd
        + "</SCPDURL>\r\n</service>\r\n";
}

// The device description: a root device with five services and one embedded WAN device with two.
// It is served at kDescriptionPath, which the login guard does not cover.
QByteArray Description()
{
    return "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:dslforum-org:device-1-0\">\r\n"
           "<specVersion>\r\n<major>1</major>\r\n<minor>0</minor>\r\n</specVersion>\r\n"
           "<device>\r\n<deviceType>urn:dslforum-org:device:InternetGatewayDevice:1</deviceType>\r\n"
           "<friendlyName>FRITZ!Box 7590</friendlyName>\r\n<manufacturer>AVM</manufacturer>\r\n"
           "<modelName>FRITZ!Box 7590</modelName>\r\n<serviceList>\r\n"
        + Service(TTr64Sim::kDeviceInfo, "urn:DeviceInfo-com:serviceId:DeviceInfo1", kDeviceInfoPath,
                  "/deviceinfoSCPD.xml")
        + Service(TTr64Sim::kOnTel, "urn:X_AVM-DE_OnTel-com:serviceId:X_AVM-DE_OnTel1", kOnTelPath,
                  "/x_contactSCPD.xml")
        + Service(TTr64Sim::kVoip, "urn:X_VoIP-com:serviceId:X_VoIP1", kVoipPath, "/x_voipSCPD.xml")
        + Service(TTr64Sim::kDeviceConfig, "urn:DeviceConfig-com:serviceId:DeviceConfig1", kDeviceConfigPath,
                  "/deviceconfigSCPD.xml")
        + Service(TTamSim::kService, "urn:X_AVM-DE_TAM-com:serviceId:X_AVM-DE_TAM1", TTamSim::kControlPath,
                  "/x_tamSCPD.xml")
        + "</serviceList>\r\n<deviceList>\r\n<device>\r\n"
          "<deviceType>urn:dslforum-org:device:WANDevice:1</deviceType>\r\n<friendlyName>WANDevice - FRITZ!Box "
          "7590</friendlyName>\r\n"
          "<serviceList>\r\n"
        + Service(TTr64Sim::kWanCommonInterface, "urn:WANCIfConfig-com:serviceId:WANCommonInterfaceConfig1",
                  kWanCommonPath, "/wancommonifconfigSCPD.xml")
        + Service(TTr64Sim::kWanIpConnection, "urn:WANIPConnection-com:serviceId:WANIPConnection1", kWanIpPath,
                  "/wanipconnSCPD.xml")
        + "</serviceList>\r\n</device>\r\n</deviceList>\r\n</device>\r\n</root>\r\n";
}

// the value of the argument aName in a request's envelope, entities undone; empty when absent
QByteArray ArgumentOf(const QByteArray &aBody, const QByteArray &aName)
{
    // Matches only a bare opening tag with no prefix or attributes, so "<u:NewNumber>" or
    // "<NewNumber a=\"1\">" give an empty value. Only the first occurrence counts.
    const QByteArray open = '<' + aName + '>';
    const qsizetype start = aBody.indexOf(open);
    if (start < 0)
        return QByteArray();
    const qsizetype end = aBody.indexOf("</" + aName + '>', start);
    if (end < 0)
        return QByteArray();
    // The value is the text strictly between the tags. For "<N>x</N>", start is 0, the opening tag
    // has size 3, end is 4, and the result is mid(3, 1), which is "x".
    QByteArray value = aBody.mid(start + open.size(), end - start - open.size());
    // "&amp;" is undone last, so "&amp;lt;" becomes the literal "&lt;" and not "<".
    value.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
    return value;
}

// QString::toHtmlEscaped escapes <, >, & and the double quote. The round trip through QString
// treats the bytes as UTF-8.
QByteArray XmlEscaped(const QByteArray &aValue)
{
    return QString::fromUtf8(aValue).toHtmlEscaped().toUtf8();
}

// Numbers are counted from id 0, only the first gets prio "1", and nid is the number count. The
// name and the numbers go in raw, which is why a default contact name already carries "&amp;".
QByteArray Contact(const QByteArray &aName, const QList<std::pair<QByteArray, QByteArray>> &aNumbers, int aId)
{
    QByteArray xml = "<contact>\r\n<category>0</category>\r\n<person><realName>" + aName
        + "</realName></person>\r\n<uniqueid>" + QByteArray::number(aId) + "</uniqueid>\r\n<telephony nid=\""
        + QByteArray::number(aNumbers.size()) + "\">\r\n";
    int id = 0;
    for (const auto &[type, number] : aNumbers) {
        xml += "<number type=\"" + type + "\" prio=\"" + (id == 0 ? "1" : "0") + "\" id=\"" + QByteArray::number(id)
            + "\">" + number + "</number>\r\n";
        ++id;
    }
    return xml + "</telephony>\r\n</contact>\r\n";
}

// Wraps the contact elements in a phonebooks document that holds a single phonebook named aName,
// inserted unescaped.
QByteArray Book(const QByteArray &aName, const QByteArray &aContacts)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<phonebooks>\r\n<phonebook name=\"" + aName + "\">\r\n"
        + aContacts + "</phonebook>\r\n</phonebooks>\r\n";
}

// aCalled fills both Called and CalledNumber. Number type, device, port and the empty Count and
// Path are the same for every call.
QByteArray Call(int aId, int aType, const QByteArray &aCaller, const QByteArray &aCalled, const QByteArray &aName,
                const QByteArray &aDate, const QByteArray &aDuration)
{
    return "<Call>\r\n<Id>" + QByteArray::number(aId) + "</Id>\r\n<Type>" + QByteArray::number(aType)
        + "</Type>\r\n<Caller>" + aCaller + "</Caller>\r\n<Called>" + aCalled + "</Called>\r\n<CalledNumber>" + aCalled
        + "</CalledNumber>\r\n<Name>" + aName
        + "</Name>\r\n<Numbertype>sip</Numbertype>\r\n"
          "<Device>Mobilteil 1</Device>\r\n<Port>10</Port>\r\n<Date>"
        + aDate + "</Date>\r\n<Duration>" + aDuration + "</Duration>\r\n<Count></Count>\r\n<Path />\r\n</Call>\r\n";
}

// the call list aXml with only the calls of the aDays days before aNow, and those whose date
// cannot be read; everything around the calls as it is
QByteArray CallsOfLastDays(const QByteArray &aXml, int aDays, const QDateTime &aNow)
{
    // The cut-off is aNow minus aDays. With aNow at 12:00 and aDays 2, the cut-off is 12:00 two
    // days earlier, so a call at 09:15 that day is dropped and a later one is kept.
    const QDateTime from = aNow.addDays(-aDays);
    const QByteArray open = "<Call>";
    const QByteArray close = "</Call>";
    QByteArray kept;
    qsizetype at = 0;
    for (;;) {
        const qsizetype start = aXml.indexOf(open, at);
        // The loop stops at the first "<Call>" that has no "</Call>" after it. Everything from the
        // previous end onwards, including an unclosed call, is appended unchanged after the loop.
        const qsizetype end = start < 0 ? -1 : aXml.indexOf(close, start);
        if (end < 0)
            break;
        // Text between calls, such as the XML header and the timestamp before the first call, is
        // always kept.
        kept += aXml.mid(at, start - at);
        const QByteArray call = aXml.mid(start, end + close.size() - start);
        const QDateTime date = router::ReadCallDate(QString::fromUtf8(ArgumentOf(call, "Date")));
        // A call whose date does not parse is kept rather than dropped.
        if (!date.isValid() || date >= from)
            kept += call;
        at = end + close.size();
    }
    return kept + aXml.mid(at);
}

// A 401 that carries the digest challenge in WWW-Authenticate. Every login failure below is
// answered this way.
TWebResponse Unauthorized(const QByteArray &aChallenge)
{
    TWebResponse response =
        TWebResponse::WithStatus(401, "Unauthorized", "<html><body>401 Unauthorized</body></html>\r\n");
    response.Headers.append({"WWW-Authenticate", aChallenge});
    return response;
}

} // namespace

// The state shared by the route lambdas of every server they were added to and by TTr64Sim's
// setters. Every field is read and written only while Mutex is held.
struct TTr64Sim::TState
{
    std::mutex Mutex;
    // The user and password start empty; the constructor and SetUser fill them in.
    router::TDigestServer Digest {kRealm, QByteArray(), QByteArray()};
    QList<TSimPhonebook> Books = DefaultPhonebooks();
    // The number of books GetPhonebookList claims. When it is larger than Books, BookOf makes up
    // empty books for the extra ids.
    int Listed = 0;
    // Delay applied by Slowed to GetPhonebook answers and to phonebook downloads.
    int PhonebookDelayMs = 0;
    int PhonebookQuestions = 0;
    QByteArray CallList = DefaultCallList();
    QByteArray ConfigFile = DefaultConfigFile();
    QByteArray ConfigFileHost; ///< empty: the host the client addressed
    QByteArray ExportPassword;
    int ConfigDownloads = 0;
    QByteArray DeviceLog = DefaultDeviceLog();
    QDateTime Now; ///< null: the system's clock
    bool DiallingHelp = true;
    // Zero or less makes GetSecurityPort answer a fault.
    int SecurityPort = 0;
    // False lets GetSecurityPort pass the login guard without credentials.
    bool SecurityPortLogin = false;
    QByteArray SessionId;
    QList<QByteArray> Dialled;
    int HangUps = 0;
    // Called outside the mutex with the dialled number, or with an empty array on hang-up.
    std::function<void(const QByteArray &)> DialObserver;
    QList<TSimBarredEntry> Barred;
    // Starts at 1 and only ever grows, so an id is not handed out again after its entry is
    // deleted.
    int NextBarredId = 1;

    // the barring list as the router serves it; the mutex is held
    QByteArray BarringListXml() const
    {
        // Each barred entry becomes a contact in category "0" whose numbers are all typed "home",
        // inside one book named "Sperrliste".
        QList<TBookContact> contacts;
        for (const TSimBarredEntry &entry : Barred) {
            TBookContact contact;
            contact.Name = entry.Name;
            contact.Category = QStringLiteral("0");
            contact.UniqueId = QString::fromUtf8(entry.UniqueId);
            for (const QString &number : entry.Numbers)
                contact.Numbers.append({number, QStringLiteral("home"), 1, QString()});
            contacts.append(contact);
        }
        TRouterPhoneBook book;
        book.Name = QStringLiteral("Sperrliste");
        book.Contacts = contacts;
        return router::PhoneBooksXml({book});
    }

    // Returns nullopt when the request may pass, otherwise a 401. No Authorization header and a
    // Missing or Refused verdict get a fresh challenge; Stale gets Challenge(true). It locks Mutex
    // itself, so a caller must not hold it.
    std::optional<TWebResponse> CheckLogin(const TWebRequest &aRequest)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        const QByteArray credentials = aRequest.Header("Authorization");
        if (credentials.isEmpty())
            return Unauthorized(Digest.Challenge());
        switch (Digest.Check(aRequest.Method, credentials)) {
        case router::TDigestVerdict::Accepted:
            return std::nullopt;
        case router::TDigestVerdict::Stale:
            return Unauthorized(Digest.Challenge(true));
        case router::TDigestVerdict::Missing:
        case router::TDigestVerdict::Refused:
            break;
        }
        return Unauthorized(Digest.Challenge());
    }

    // the host and port the client addressed, as the router names them in its URLs
    static QByteArray Origin(const TWebRequest &aRequest, const QByteArray &aScheme)
    {
        const QByteArray host = aRequest.Header("Host");
        return aScheme + (host.isEmpty() ? QByteArray("fritz.box:49000") : host);
    }

    bool SessionIdOk(const TWebRequest &aRequest)
    {
        // The query is the target after the path and one separator character, so "/p?sid=ab" with
        // path "/p" gives "sid=ab". SessionId is always 16 characters, so a missing sid never
        // matches it.
        const QUrlQuery query(QString::fromUtf8(aRequest.Target.mid(aRequest.Path.size() + 1)));
        std::lock_guard<std::mutex> lock(Mutex);
        return query.queryItemValue(QStringLiteral("sid")).toUtf8() == SessionId;
    }

    // the book of aId: one set, or a generated empty one for a further id named; the mutex
    // is held
    std::optional<TSimPhonebook> BookOf(int aId) const
    {
        // Valid ids run from 0 to max(Listed, Books.size()) - 1. With two books and Listed 4, ids
        // 0 and 1 are the set books, 2 and 3 are empty "Buch 2" and "Buch 3", and 4 gives nullopt.
        // A Listed below Books.size() hides no book.
        if (aId < 0 || aId >= qMax(qsizetype(Listed), Books.size()))
            return std::nullopt;
        if (aId < Books.size())
            return Books.at(aId);
        const QByteArray name = "Buch " + QByteArray::number(aId);
        return TSimPhonebook {name, "<phonebooks><phonebook name=\"" + name + "\"></phonebook></phonebooks>"};
    }

    // Reads PhonebookDelayMs, so the caller must hold the mutex.
    TWebResponse Slowed(TWebResponse aResponse) const
    {
        aResponse.Delivery.DelayMs = PhonebookDelayMs;
        return aResponse;
    }
};

TTr64Sim::TTr64Sim(TWebSim &aSoap, const QByteArray &aUser, const QByteArray &aPassword)
    : fState(std::make_shared<TState>())
{
    fState->Digest.SetUser(aUser, aPassword);
    // A random 64-bit number in hex, padded with zeros on the left to 16 characters. It stays
    // fixed for the simulator's lifetime and is also given to the answering machine simulator.
    fState->SessionId = QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
    fTam = std::make_unique<TTamSim>(fState->SessionId);
    AddRoutes(aSoap, "http://");
}

void TTr64Sim::ServeAlsoOn(TWebSim &aSecure)
{
    // Uses the same state, so books, barring list, counters and session id are common to both
    // servers; only the scheme in the URLs handed out differs.
    AddRoutes(aSecure, "https://");
}

void TTr64Sim::AddRoutes(TWebSim &aSoap, const QByteArray &aScheme)
{
    // Each lambda holds its own copy of this pointer, so the state lives as long as any registered
    // route does.
    const std::shared_ptr<TState> state = fState;

    aSoap.Route("GET", kDescriptionPath,
                [](const TWebRequest &) { return TWebResponse::Text(Description(), "text/xml"); });
    // The digest guard covers the control paths, the config download and the answering machine
    // path. The phonebook, call list and barring list downloads are checked only by their sid.
    for (const QByteArray &path : {kDeviceInfoPath, kOnTelPath, kVoipPath, kWanIpPath, kWanCommonPath,
                                   kDeviceConfigPath, kConfigFilePath, TTamSim::kControlPath}) {
        aSoap.GuardPath(path, [state](const TWebRequest &aRequest) -> std::optional<TWebResponse> {
            // routers answer the question for their TLS port to anybody
            if (aRequest.Header("SoapAction").contains(kDeviceInfo + "#GetSecurityPort")) {
                // The lock ends with this block, before CheckLogin locks the same non-recursive
                // mutex again.
                std::unique_lock<std::mutex> lock(state->Mutex);
                if (!state->SecurityPortLogin)
                    return std::nullopt;
            }
            return state->CheckLogin(aRequest);
        });
    }

    const auto answer = [](const QByteArray &aType, const QByteArray &aAction, const TArguments &aArguments) {
        return TWebResponse::SoapAnswer(aType, aAction, aArguments);
    };
    aSoap.RouteSoap(kDeviceInfoPath, kDeviceInfo, "GetInfo", [answer](const TWebRequest &) {
        return answer(kDeviceInfo, "GetInfo",
                      {{"NewManufacturerName", "AVM"},
                       {"NewManufacturerOUI", "00040E"},
                       {"NewModelName", "FRITZ!Box 7590"},
                       {"NewDescription", "FRITZ!Box 7590 154.07.57"},
                       {"NewProductClass", "AVMFB"},
                       {"NewSerialNumber", "C80E77A1B2C3"},
                       {"NewSoftwareVersion", "154.07.57"},
                       {"NewHardwareVersion", "FRITZ!Box 7590"},
                       {"NewSpecVersion", "1.0"},
                       {"NewProvisioningCode", ""},
                       {"NewUpTime", "86400"},
                       {"NewDeviceLog", ""}});
    });
    aSoap.RouteSoap(kDeviceInfoPath, kDeviceInfo, "GetSecurityPort", [state, answer](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        // A fault, not an answer, while no TLS port is set.
        if (state->SecurityPort <= 0)
            return TWebResponse::SoapFault(401, "Invalid Action");
        return answer(kDeviceInfo, "GetSecurityPort", {{"NewSecurityPort", QByteArray::number(state->SecurityPort)}});
    });

    aSoap.RouteSoap(kDeviceInfoPath, kDeviceInfo, "GetDeviceLog", [state, answer](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        return answer(kDeviceInfo, "GetDeviceLog", {{"NewDeviceLog", XmlEscaped(state->DeviceLog)}});
    });
    aSoap.RouteSoap(
        kDeviceConfigPath, kDeviceConfig, "X_AVM-DE_GetConfigFile",
        [state, answer, aScheme](const TWebRequest &aRequest) {
            // The password is read before locking. An empty or absent one is refused before
            // anything is stored.
            const QByteArray password = ArgumentOf(aRequest.Body, "NewX_AVM-DE_Password");
            std::lock_guard<std::mutex> lock(state->Mutex);
            // the router refuses an export without a password to encrypt it with
            if (password.isEmpty())
                return TWebResponse::SoapFault(402, "Invalid Args");
            // Keeps the last accepted password so a test can read it through ExportPassword.
            state->ExportPassword = password;
            // A set ConfigFileHost replaces the client's Host header in the URL; the scheme still
            // comes from the server the route was added to.
            const QByteArray origin =
                state->ConfigFileHost.isEmpty() ? TState::Origin(aRequest, aScheme) : aScheme + state->ConfigFileHost;
            const QByteArray url = origin + kConfigFilePath + "?sid=" + state->SessionId;
            return answer(kDeviceConfig, "X_AVM-DE_GetConfigFile", {{"NewX_AVM-DE_ConfigFileUrl", XmlEscaped(url)}});
        });

    aSoap.RouteSoap(kOnTelPath, kOnTel, "GetPhonebookList", [state, answer](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        QByteArray ids;
        // Ids from 0 to count - 1 joined by commas. With the two default books and Listed 0 the
        // list is "0,1"; with Listed 3 it is "0,1,2"; with no books and Listed 0 it is empty.
        const qsizetype count = qMax(qsizetype(state->Listed), state->Books.size());
        for (qsizetype i = 0; i < count; ++i)
            ids += (i == 0 ? "" : ",") + QByteArray::number(i);
        return answer(kOnTel, "GetPhonebookList", {{"NewPhonebookList", ids}});
    });
    aSoap.RouteSoap(kOnTelPath, kOnTel, "GetPhonebook", [state, answer, aScheme](const TWebRequest &aRequest) {
        bool numeric = false;
        // An absent or non-numeric id leads to fault 713. The question counter below still counts
        // it, because it grows before the check.
        const int id = ArgumentOf(aRequest.Body, "NewPhonebookID").toInt(&numeric);
        std::lock_guard<std::mutex> lock(state->Mutex);
        ++state->PhonebookQuestions;
        const std::optional<TSimPhonebook> book = numeric ? state->BookOf(id) : std::nullopt;
        if (!book)
            return TWebResponse::SoapFault(713, "SpecifiedArrayIndexInvalid");
        // The URL points at kPhonebookPath and carries both the sid and the book id that the
        // download route reads back.
        const QByteArray url = TState::Origin(aRequest, aScheme) + kPhonebookPath + "?sid=" + state->SessionId
            + "&pbid=" + QByteArray::number(id);
        return state->Slowed(answer(kOnTel, "GetPhonebook",
                                    {{"NewPhonebookName", XmlEscaped(book->Name)},
                                     {"NewPhonebookExtraID", ""},
                                     {"NewPhonebookURL", XmlEscaped(url)}}));
    });
    aSoap.RouteSoap(kOnTelPath, kOnTel, "GetCallList", [state, answer, aScheme](const TWebRequest &aRequest) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        const QByteArray url = TState::Origin(aRequest, aScheme) + kCallListPath + "?sid=" + state->SessionId;
        return answer(kOnTel, "GetCallList", {{"NewCallListURL", XmlEscaped(url)}});
    });
    AddBarringRoutes(aSoap, aScheme);
    fTam->AddRoutes(aSoap, aScheme);

    aSoap.RouteSoap(kVoipPath, kVoip, "X_AVM-DE_DialNumber", [state, answer](const TWebRequest &aRequest) {
        const QByteArray number = ArgumentOf(aRequest.Body, "NewX_AVM-DE_PhoneNumber");
        // The observer is copied under the lock and called after it is released, so it may call
        // the simulator's own setters without a deadlock.
        std::function<void(const QByteArray &)> observer;
        {
            std::lock_guard<std::mutex> lock(state->Mutex);
            // With dialling help off, the number is neither recorded nor passed to the observer.
            if (!state->DiallingHelp)
                return TWebResponse::SoapFault(kDiallingHelpOffCode, "Internal Error");
            state->Dialled.append(number);
            observer = state->DialObserver;
        }
        if (observer)
            observer(number);
        return answer(kVoip, "X_AVM-DE_DialNumber", {});
    });
    aSoap.RouteSoap(kVoipPath, kVoip, "X_AVM-DE_DialHangup", [state, answer](const TWebRequest &) {
        std::function<void(const QByteArray &)> observer;
        {
            std::lock_guard<std::mutex> lock(state->Mutex);
            if (!state->DiallingHelp)
                return TWebResponse::SoapFault(kDiallingHelpOffCode, "Internal Error");
            ++state->HangUps;
            observer = state->DialObserver;
        }
        // An empty number tells the observer that this was a hang-up and not a dial.
        if (observer)
            observer(QByteArray());
        return answer(kVoip, "X_AVM-DE_DialHangup", {});
    });

    aSoap.RouteSoap(kWanIpPath, kWanIpConnection, "GetInfo", [answer](const TWebRequest &) {
        return answer(kWanIpConnection, "GetInfo",
                      {{"NewEnable", "1"},
                       {"NewConnectionStatus", "Connected"},
                       {"NewConnectionType", "IP_Routed"},
                       {"NewName", "mstv"},
                       {"NewUptime", "86400"},
                       {"NewLastConnectionError", "ERROR_NONE"},
                       {"NewExternalIPAddress", "203.0.113.7"},
                       {"NewDNSServers", "198.51.100.53, 198.51.100.54"}});
    });
    aSoap.RouteSoap(kWanIpPath, kWanIpConnection, "GetExternalIPAddress", [answer](const TWebRequest &) {
        return answer(kWanIpConnection, "GetExternalIPAddress", {{"NewExternalIPAddress", "203.0.113.7"}});
    });
    aSoap.RouteSoap(kWanIpPath, kWanIpConnection, "GetStatusInfo", [answer](const TWebRequest &) {
        return answer(
            kWanIpConnection, "GetStatusInfo",
            {{"NewConnectionStatus", "Connected"}, {"NewLastConnectionError", "ERROR_NONE"}, {"NewUptime", "86400"}});
    });
    // The four total counters are registered in a loop, and each lambda captures its own copies of
    // action, name and value.
    const std::pair<const char *, const char *> totals[] = {{"GetTotalBytesSent", "NewTotalBytesSent"},
                                                            {"GetTotalBytesReceived", "NewTotalBytesReceived"},
                                                            {"GetTotalPacketsSent", "NewTotalPacketsSent"},
                                                            {"GetTotalPacketsReceived", "NewTotalPacketsReceived"}};
    // Values pair with totals by index: bytes sent, bytes received, packets sent, packets
    // received.
    const QByteArray totalValues[] = {"2123456789", "9876543210", "8153123", "12345678"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray action = totals[i].first;
        const QByteArray name = totals[i].second;
        const QByteArray value = totalValues[i];
        aSoap.RouteSoap(kWanCommonPath, kWanCommonInterface, action,
                        [answer, action, name, value](const TWebRequest &) {
                            return answer(kWanCommonInterface, action, {{name, value}});
                        });
    }
    aSoap.RouteSoap(kWanCommonPath, kWanCommonInterface, "GetAddonInfos", [answer](const TWebRequest &) {
        // The wrapped received count is 9876543210 - 2 × 4294967296 = 1286608618.
        return answer(kWanCommonInterface, "GetAddonInfos",
                      {{"NewByteSendRate", "1200"},
                       {"NewByteReceiveRate", "34000"},
                       // the counters of GetTotalBytesSent/-Received, the 32-bit ones wrapped
                       {"NewTotalBytesSent", "2123456789"},
                       {"NewTotalBytesReceived", "1286608618"},
                       {"NewDNSServer1", "198.51.100.53"},
                       {"NewDNSServer2", "198.51.100.54"},
                       {"NewVoipDNSServer1", "198.51.100.53"},
                       {"NewVoipDNSServer2", "198.51.100.54"},
                       {"NewX_AVM_DE_TotalBytesSent64", "2123456789"},
                       {"NewX_AVM_DE_TotalBytesReceived64", "9876543210"},
                       {"NewX_AVM_DE_WANAccessType", "DSL"}});
    });
    aSoap.RouteSoap(kWanCommonPath, kWanCommonInterface, "GetCommonLinkProperties", [answer](const TWebRequest &) {
        return answer(kWanCommonInterface, "GetCommonLinkProperties",
                      {{"NewWANAccessType", "DSL"},
                       {"NewLayer1UpstreamMaxBitRate", "46720000"},
                       {"NewLayer1DownstreamMaxBitRate", "116732000"},
                       {"NewPhysicalLinkStatus", "Up"}});
    });

    // A wrong sid gives 403 before the book id is looked at. A missing, non-numeric or
    // out-of-range pbid gives 404, with the same id rules as GetPhonebook.
    aSoap.Route("GET", kPhonebookPath, [state](const TWebRequest &aRequest) {
        if (!state->SessionIdOk(aRequest))
            return TWebResponse::WithStatus(403, "Forbidden", "<html><body>403 Forbidden</body></html>\r\n");
        // The query is parsed again here, because SessionIdOk only returns whether the sid
        // matched.
        const QUrlQuery query(QString::fromUtf8(aRequest.Target.mid(aRequest.Path.size() + 1)));
        bool numeric = false;
        const int id = query.queryItemValue(QStringLiteral("pbid")).toInt(&numeric);
        std::lock_guard<std::mutex> lock(state->Mutex);
        const std::optional<TSimPhonebook> book = numeric ? state->BookOf(id) : std::nullopt;
        if (!book)
            return TWebResponse::NotFound();
        return state->Slowed(TWebResponse::Text(book->Xml, "text/xml"));
    });
    aSoap.Route("GET", kConfigFilePath, [state](const TWebRequest &aRequest) {
        if (!state->SessionIdOk(aRequest))
            return TWebResponse::WithStatus(403, "Forbidden", "<html><body>403 Forbidden</body></html>\r\n");
        std::lock_guard<std::mutex> lock(state->Mutex);
        // Only downloads that passed the sid check are counted.
        ++state->ConfigDownloads;
        return TWebResponse::Text(state->ConfigFile, "application/octet-stream");
    });
    aSoap.Route("GET", kCallListPath, [state](const TWebRequest &aRequest) {
        if (!state->SessionIdOk(aRequest))
            return TWebResponse::WithStatus(403, "Forbidden", "<html><body>403 Forbidden</body></html>\r\n");
        const QUrlQuery query(QString::fromUtf8(aRequest.Target.mid(aRequest.Path.size() + 1)));
        bool numeric = false;
        // A missing, non-numeric, zero or negative "days" serves the whole list. Otherwise the
        // list is filtered against the set Now, or the system clock while Now is null.
        const int days = query.queryItemValue(QStringLiteral("days")).toInt(&numeric);
        std::lock_guard<std::mutex> lock(state->Mutex);
        if (!numeric || days <= 0)
            return TWebResponse::Text(state->CallList, "text/xml");
        const QDateTime now = state->Now.isNull() ? QDateTime::currentDateTime() : state->Now;
        return TWebResponse::Text(CallsOfLastDays(state->CallList, days, now), "text/xml");
    });
}

void TTr64Sim::AddBarringRoutes(TWebSim &aSoap, const QByteArray &aScheme)
{
    const std::shared_ptr<TState> state = fState;
    // The barring list URL, fetched through the GET route at the end of this method.
    aSoap.RouteSoap(kOnTelPath, kOnTel, "GetCallBarringList", [state, aScheme](const TWebRequest &aRequest) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        const QByteArray url = TState::Origin(aRequest, aScheme) + kBarringListPath + "?sid=" + state->SessionId;
        return TWebResponse::SoapAnswer(kOnTel, "GetCallBarringList", {{"NewPhonebookURL", XmlEscaped(url)}});
    });
    aSoap.RouteSoap(kOnTelPath, kOnTel, "GetCallBarringEntryByNum", [state](const TWebRequest &aRequest) {
        // the router compares the digits as they were stored
        const QString number = QString::fromUtf8(ArgumentOf(aRequest.Body, "NewNumber")).trimmed();
        std::lock_guard<std::mutex> lock(state->Mutex);
        // This is an exact text match on the trimmed number, unlike IsBarred. The first entry
        // holding it wins, and the answer carries only that number.
        for (const TSimBarredEntry &entry : std::as_const(state->Barred)) {
            if (!entry.Numbers.contains(number))
                continue;
            TBookContact contact;
            contact.Name = entry.Name;
            contact.UniqueId = QString::fromUtf8(entry.UniqueId);
            contact.Numbers.append({number, QStringLiteral("home"), 1, QString()});
            TRouterPhoneBook book;
            book.Contacts.append(contact);
            QByteArray xml = router::PhoneBooksXml({book});
            // the entry alone, as the router gives it
            const qsizetype start = xml.indexOf("<contact>");
            const qsizetype end = xml.indexOf("</contact>");
            xml = xml.mid(start, end + 10 - start);
            return TWebResponse::SoapAnswer(kOnTel, "GetCallBarringEntryByNum",
                                            {{"NewPhonebookEntryData", XmlEscaped(xml)}});
        }
        return TWebResponse::SoapFault(kNoSuchEntryCode, "No matching entry found");
    });
    aSoap.RouteSoap(kOnTelPath, kOnTel, "SetCallBarringEntry", [state](const TWebRequest &aRequest) {
        QList<TRouterPhoneBook> books;
        try {
            // A parse exception becomes fault 402. The data must hold at least one contact with at
            // least one number, and only the first contact of the first book is stored.
            books = router::ReadRouterPhoneBooks(ArgumentOf(aRequest.Body, "NewPhonebookEntryData"),
                                                 QStringLiteral("SetCallBarringEntry"), 1);
        } catch (const std::exception &) {
            return TWebResponse::SoapFault(402, "Invalid Args");
        }
        if (books.isEmpty() || books.first().Contacts.isEmpty() || books.first().Contacts.first().Numbers.isEmpty())
            return TWebResponse::SoapFault(402, "Invalid Args");
        const TBookContact &contact = books.first().Contacts.first();
        std::lock_guard<std::mutex> lock(state->Mutex);
        TSimBarredEntry entry;
        // The new entry always gets the next id. An entry that already holds the same number is
        // not merged; a second entry is added.
        entry.UniqueId = QByteArray::number(state->NextBarredId++);
        entry.Name = contact.Name;
        for (const TBookNumber &number : contact.Numbers)
            entry.Numbers.append(number.Number);
        state->Barred.append(entry);
        return TWebResponse::SoapAnswer(kOnTel, "SetCallBarringEntry", {{"NewPhonebookEntryUniqueID", entry.UniqueId}});
    });
    aSoap.RouteSoap(kOnTelPath, kOnTel, "DeleteCallBarringEntryUID", [state](const TWebRequest &aRequest) {
        // Removes every entry with this trimmed id. When nothing matches, the answer is the
        // no-such-entry fault.
        const QByteArray id = ArgumentOf(aRequest.Body, "NewPhonebookEntryUniqueID").trimmed();
        std::lock_guard<std::mutex> lock(state->Mutex);
        const qsizetype removed =
            state->Barred.removeIf([&id](const TSimBarredEntry &aEntry) { return aEntry.UniqueId == id; });
        if (removed == 0)
            return TWebResponse::SoapFault(kNoSuchEntryCode, "No matching entry found");
        return TWebResponse::SoapAnswer(kOnTel, "DeleteCallBarringEntryUID", {});
    });
    aSoap.Route("GET", kBarringListPath, [state](const TWebRequest &aRequest) {
        if (!state->SessionIdOk(aRequest))
            return TWebResponse::WithStatus(403, "Forbidden", "<html><body>403 Forbidden</body></html>\r\n");
        std::lock_guard<std::mutex> lock(state->Mutex);
        return TWebResponse::Text(state->BarringListXml(), "text/xml");
    });
}

TTr64Sim::~TTr64Sim() = default;

void TTr64Sim::SetBarredEntries(const QList<TSimBarredEntry> &aEntries)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    // Replaces the whole list. Entries that bring an id keep it, and only entries without one take
    // ids from the counter.
    fState->Barred = aEntries;
    for (TSimBarredEntry &entry : fState->Barred)
        if (entry.UniqueId.isEmpty())
            entry.UniqueId = QByteArray::number(fState->NextBarredId++);
}

QList<TSimBarredEntry> TTr64Sim::BarredEntries() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->Barred;
}

// Compares with router::SameNumber over every number of every entry, unlike the exact match of
// GetCallBarringEntryByNum.
bool TTr64Sim::IsBarred(const QByteArray &aNumber) const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    const QString number = QString::fromUtf8(aNumber);
    for (const TSimBarredEntry &entry : std::as_const(fState->Barred))
        for (const QString &barred : entry.Numbers)
            if (router::SameNumber(barred, number, QString()))
                return true;
    return false;
}

// Only changes the digest server's user under the lock; the session id stays the same.
void TTr64Sim::SetUser(const QByteArray &aUser, const QByteArray &aPassword)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Digest.SetUser(aUser, aPassword);
}

void TTr64Sim::ExpireNonces()
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Digest.ExpireNonces();
}

// Replaces the books; a book's id is its index in aBooks.
void TTr64Sim::SetPhonebooks(const QList<TSimPhonebook> &aBooks)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Books = aBooks;
}

// Sets Listed, which together with the number of books decides which ids exist, as BookOf shows.
void TTr64Sim::SetListedPhonebooks(int aCount)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Listed = aCount;
}

void TTr64Sim::SetPhonebookDelay(int aMs)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->PhonebookDelayMs = aMs;
}

// Counts every GetPhonebook question, including those answered with a fault.
int TTr64Sim::PhonebookQuestions() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->PhonebookQuestions;
}

void TTr64Sim::SetCallList(const QByteArray &aXml)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->CallList = aXml;
}

// A null aNow switches back to the system clock. Only the "days" filter of the call list reads it.
void TTr64Sim::SetNow(const QDateTime &aNow)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Now = aNow;
}

void TTr64Sim::SetDiallingHelp(bool aOn)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->DiallingHelp = aOn;
}

// Zero or less makes GetSecurityPort answer with a fault.
void TTr64Sim::SetSecurityPort(int aPort)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->SecurityPort = aPort;
}

void TTr64Sim::SetSecurityPortLogin(bool aOn)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->SecurityPortLogin = aOn;
}

// Stored under the lock but always called outside it by the dial and hang-up routes.
void TTr64Sim::SetDialObserver(std::function<void(const QByteArray &)> aObserver)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->DialObserver = std::move(aObserver);
}

QList<QByteArray> TTr64Sim::DialledNumbers() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->Dialled;
}

int TTr64Sim::HangUps() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->HangUps;
}

void TTr64Sim::SetConfigFile(const QByteArray &aBytes)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->ConfigFile = aBytes;
}

void TTr64Sim::SetConfigFileHost(const QByteArray &aHostAndPort)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->ConfigFileHost = aHostAndPort;
}

QByteArray TTr64Sim::ExportPassword() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->ExportPassword;
}

int TTr64Sim::ConfigDownloads() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->ConfigDownloads;
}

void TTr64Sim::SetDeviceLog(const QByteArray &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->DeviceLog = aText;
}

QByteArray TTr64Sim::DefaultConfigFile()
{
    // made up by us in the form of a settings export: a header, a few values, a closing line
    return "**** TONWACHT-BOXSIM CONFIGURATION EXPORT\n"
           "Product=FRITZ!Box 7590\n"
           "Firmware=154.07.57\n"
           "Password=$$$$ENCRYPTED-BY-EXPORT-PASSWORD\n"
           "\n"
           "**** CFGFILE:telefonie.cfg\n"
           "nachtschaltung { aktiv = no; beginn = 22:00; ende = 06:30; }\n"
           "**** END OF EXPORT 5A3C19E0 ****\n";
}

// Served XML-escaped by GetDeviceLog, one entry per line, newest first.
QByteArray TTr64Sim::DefaultDeviceLog()
{
    return "14.12.26 03:12:40 Internetverbindung wurde erfolgreich hergestellt. IP-Adresse: 203.0.113.7\n"
           "14.12.26 03:12:31 DSL ist verfügbar (DSL-Synchronisierung besteht mit 116732/46720 kbit/s).\n"
           "14.12.26 03:10:05 Anmeldung der Internetrufnummer 030123456 war erfolgreich.\n"
           "13.12.26 22:00:00 Klingelsperre aktiviert.\n"
           "13.12.26 19:45:12 WLAN-Gerät angemeldet (5 GHz), Mobilteil-PC, IP 192.168.178.23.";
}

QByteArray TTr64Sim::SessionId() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->SessionId;
}

QList<TSimPhonebook> TTr64Sim::DefaultPhonebooks()
{
    // numbers as people type them: national, international with "+" and "00", with blanks,
    // slashes and dashes, an internal number and a short code
    const QByteArray family =
        Book("Telefonbuch",
             Contact("Anna Schmidt", {{"home", "030 1234567"}, {"mobile", "+49 170 1234567"}}, 1)
                 + Contact("Bäckerei Müller", {{"work", "089/98765-0"}}, 2)
                 + Contact("Oma &amp; Opa", {{"home", "0049 40 555123"}, {"fax_work", "040 555124"}}, 3)
                 + Contact("Küche", {{"intern", "**611"}}, 4));
    // Each call to DefaultPhonebooks builds new XML, and each book's name appears both in its pair
    // and in its XML.
    const QByteArray work = Book("Firma",
                                 Contact("Zentrale", {{"work", "+49 (0)221 4711-0"}}, 1)
                                     + Contact("Service-Hotline", {{"work", "0800 3301000"}, {"other", "116117"}}, 2));
    return {{"Telefonbuch", family}, {"Firma", work}};
}

QByteArray TTr64Sim::DefaultCallList()
{
    // types: 1 incoming, 2 missed, 3 outgoing, 9 active incoming, 10 rejected, 11 active outgoing
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n<timestamp>1797100000</timestamp>\r\n"
        + Call(6, 11, "987654", "0301234567", "Anna Schmidt", "13.12.26 11:02", "0:00")
        + Call(5, 9, "01701234567", "987654", "Anna Schmidt", "13.12.26 10:58", "0:00")
        + Call(4, 10, "0800123456", "987654", "", "12.12.26 19:20", "0:00")
        + Call(3, 3, "987654", "08998765 0", "Bäckerei Müller", "12.12.26 09:15", "0:03")
        + Call(2, 2, "", "987654", "", "11.12.26 18:40", "0:00")
        + Call(1, 1, "0301234567", "987654", "Anna Schmidt", "11.12.26 17:05", "1:12") + "</root>\r\n";
}
