/*
 * Talks to a home router over HTTP. Init reads its identity and device description once, and SOAP
 * actions on the SOAP port give link, status, address and traffic data. The web port serves the
 * session page, the login, the phone book queries and the ring block page. Requests are built by
 * PrepareRequest or PrepareSoap and sent through Execute, which picks one of two kept connections
 * and records the latest failure. Each session page read refreshes the SID, challenge and rights,
 * and LogIn picks its scheme from the firmware version ReadBoxInfo stored, so it relies on Init
 * having read the box information.
 */
#include "TFritzBox.h"

#include <chrono>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QDomDocument>
#include <QDomElement>
#include <QLocale>
#include <QRegularExpression>

#include "TCodePage.h"
#include "THTTPRequest.h"
#include "TIntConvert.h"
#include "TLoginResponse.h"
#include "TPlainText.h"
#include "TQueryAnswer.h"
#include "TRingBlockPage.h"
#include "TRouterLog.h"
#include "TServiceDescription.h"
#include "TUrlEncode.h"
#include "TXmlReader.h"

namespace {

// The three UPnP service types whose actions are called; each is a possible key of fControlPaths
// and has a fixed fallback path in ControlPath.
const QString kWANCommonInterfaceConfig = QStringLiteral("urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1");
const QString kWANDSLLinkConfig = QStringLiteral("urn:schemas-upnp-org:service:WANDSLLinkConfig:1");
const QString kWANIPConnection = QStringLiteral("urn:schemas-upnp-org:service:WANIPConnection:1");

const QString kTextXml = QStringLiteral("text/xml");
const QString kFormContent = QStringLiteral("application/x-www-form-urlencoded");
const QString kLoginPage = QStringLiteral("login_sid.lua");
// asks current routers for the PBKDF2 challenge; older ones ignore it
const QString kSessionVersion = QStringLiteral("&version=2");
// Reconnect returns this when the termination request got no answer, and it never counts as a new
// address while Reconnect polls.
const QString kNoAddress = QStringLiteral("0.0.0.0");

/// Self-test values: challenge "-" password as 8-bit text, and the response they give.
const QByteArray kPasstestText = "4d2f1a9c-tonwacht1";
// Passtest rebuilds this from kPasstestText: the text before the first "-", then "-", then the MD5
// hex of the whole text.
const QString kPasstestResponse = QStringLiteral("4d2f1a9c-1622e49fa87e8950318959a877dd6ad4");

// the address of at most this many resolved addresses are reported
constexpr int kMaxInternAddresses = 11;

// A missing child gives a null element, whose text is empty, so an absent field reads as empty
// text and overwrites the target.
QString ChildText(const QDomElement &aParent, const QString &aName)
{
    return aParent.firstChildElement(aName).text();
}

// "name=value&name=value": the router splits a query at "&" only, so every value goes
// percent-encoded into a pair of its own
QString QueryPairs(std::initializer_list<std::pair<const char *, QString>> aPairs)
{
    QStringList pairs;
    for (const auto &[name, value] : aPairs)
        pairs.append(QLatin1String(name) + u'=' + platform::PercentEncodeComponent(value));
    return pairs.join(u'&');
}

QString EntryQuery(qint64 aIndex)
{
    // For index 3 the query asks for Entry3's name, category, number count and number list
    // (Number, Type, Prio columns); OPB reads the answers back by the pair names Name, Category,
    // Count and Number.
    const QString entry = QStringLiteral("telcfg:settings/Phonebook0/Entry") + QString::number(aIndex);
    return QueryPairs({{"Name", entry + QStringLiteral("/Name")},
                       {"Category", entry + QStringLiteral("/Category")},
                       {"Count", entry + QStringLiteral("/Number/count")},
                       {"Number", entry + QStringLiteral("/Number/list(Number,Type,Prio)")}});
}

// the page's session element, or a null element when the page holds none
QDomElement SessionInfo(const QDomDocument &aDocument)
{
    const QDomElement root = aDocument.documentElement();
    // Any other root, such as an HTML error page that parsed as XML, gives a null element, which
    // callers take as "no session information".
    return root.tagName() == QLatin1String("SessionInfo") ? root : QDomElement();
}

} // namespace

TFritzBox::TFritzBox(const TFritzBoxAddress &aAddress, const TFritzBoxLimits &aLimits, bool aProbe)
    : fAddress(aAddress)
    , fLimits(aLimits)
{
    // With aProbe false no request is sent. Init runs only after Ping opened a connection, so an
    // unreachable host costs one ping time-out rather than all of Init's exchanges.
    if (aProbe && Ping())
        Init();
}

TFritzBox::~TFritzBox()
{
    // There is nothing to end when no session page named a real session; LogOut would otherwise
    // send session page requests from the destructor.
    if (fSession.SID.isEmpty() || fSession.SID == kNoSession)
        return;
    // LogOut can raise TXmlError through GetXml for a session page that does not parse; a
    // destructor must not let that escape, so every exception is swallowed.
    try {
        LogOut();
    } catch (...) {
        // the session ends on the router's own time-out
    }
}

// URLs

QString TFritzBox::SOAPURL(const QString &aPath) const
{
    return QStringLiteral("http://") + fAddress.Host + u':' + QString::number(fAddress.SoapPort) + u'/' + aPath;
}

QString TFritzBox::WebURL(const QString &aPath) const
{
    return QStringLiteral("http://") + fAddress.Host + u':' + QString::number(fAddress.WebPort) + u'/' + aPath;
}

QString TFritzBox::WebcmPage(const QString &aFile) const
{
    // The SID is appended as stored: kNoSession after Init, or whatever the latest session page
    // named.
    return QStringLiteral("getpage=../html/") + aFile + QStringLiteral("&sid=") + fSession.SID;
}

QString TFritzBox::LuaURL(const QString &aFolder, const QString &aFile, const QString &aExtra) const
{
    // With an empty folder no slash is added. LuaURL("", "login_sid.lua", "&version=2") gives
    // WebURL("login_sid.lua") + "?sid=" + SID + "&version=2", so aExtra must bring its own leading
    // "&".
    const QString path = aFolder.isEmpty() ? aFile : aFolder + u'/' + aFile;
    return WebURL(path) + QStringLiteral("?sid=") + fSession.SID + aExtra;
}

QString TFritzBox::QueryURL(const QString &aQuery) const
{
    // aQuery follows the SID after "&" and must already be encoded, as QueryPairs builds it.
    return WebURL(QStringLiteral("query.lua")) + QStringLiteral("?sid=") + fSession.SID + u'&' + aQuery;
}

QString TFritzBox::ControlPath(const QString &aServiceType) const
{
    // Paths named by the description win. The fixed paths below serve when the description was not
    // fetched, failed, or named no such service. An unknown service type gives an empty path, so
    // its URL ends at the port's "/".
    const auto found = fControlPaths.constFind(aServiceType);
    if (found != fControlPaths.constEnd())
        return *found;
    if (aServiceType == kWANCommonInterfaceConfig)
        return QStringLiteral("upnp/control/WANCommonIFC1");
    if (aServiceType == kWANDSLLinkConfig)
        return QStringLiteral("upnp/control/WANDSLLinkC1");
    if (aServiceType == kWANIPConnection)
        return QStringLiteral("upnp/control/WANIPConn1");
    return QString();
}

// Requests

bool TFritzBox::Execute(THTTPRequest &aRequest) const
{
    // the web port's connection also serves a port that is both
    const bool soap = aRequest.Port() == fAddress.SoapPort && aRequest.Port() != fAddress.WebPort;
    // Requests to the SOAP port go over fSoapConnection only when that port differs from the web
    // port. When both numbers are equal, every request shares fWebConnection and only one
    // connection is kept.
    const bool answered = aRequest.Execute(soap ? fSoapConnection : fWebConnection);
    // Overwritten on every exchange, success included, so LastFailure always describes the most
    // recent one.
    fLastFailure = aRequest.Failure();
    return answered;
}

void TFritzBox::PrepareRequest(THTTPRequest &aRequest) const
{
    // Every request gets the exchange limits; only Ping's connection setup uses the shorter ping
    // bounds.
    aRequest.SetLimits(fLimits.Exchange);
}

void TFritzBox::PrepareSoap(THTTPRequest &aRequest, const QString &aServiceType, const QString &aAction) const
{
    // Runs before ControlPath below, so even the first SOAP action of an object that skipped Init
    // uses the paths the router's description names.
    EnsureDescription();
    PrepareRequest(aRequest);
    aRequest.SetMethod(QStringLiteral("POST"));
    aRequest.SetContentType(kTextXml);
    aRequest.SetSOAPName(aServiceType);
    aRequest.SetSOAPRequest(aAction);
    aRequest.SetURL(SOAPURL(ControlPath(aServiceType)));
}

std::unique_ptr<QDomDocument> TFritzBox::GetXml(const QString &aUrl, int *aStatus, TXmlSniff aSniff) const
{
    THTTPRequest request;
    PrepareRequest(request);
    request.SetAccept(kTextXml);
    request.SetURL(aUrl);
    const bool answered = Execute(request);
    // The status is stored before the answered check, so the status of a refused request still
    // reaches the caller; a 404 for the description is how DescriptionNotFound learns of it.
    if (aStatus)
        *aStatus = request.HTTPRcvd().StatusCode;
    if (!answered)
        return nullptr;
    // Null when the answer is not taken for XML by its Content-Type and declaration, the
    // TXmlSniff::Declared rule.
    std::unique_ptr<QDomDocument> document = request.XMLDoc();
    if (!document && aSniff == TXmlSniff::ByContent) {
        // older routers serve their session page as text/html without a declaration; any
        // other page (an HTML error page, say) stays no session page
        const QString content = platform::TrimBlanks(request.Content());
        if (content.startsWith(QLatin1String("<SessionInfo"))) {
            //: names the document in "XML-Fehler in %1"; %1 is the page's address
            const QString source = tr("der Antwort von %1").arg(aUrl.section(u'?', 0, 0));
            // ReadXml raises TXmlError when the text does not parse, and that goes on to the
            // caller.
            document = std::make_unique<QDomDocument>(platform::ReadXml(content, source));
        }
    }
    return document;
}

bool TFritzBox::CallSoap(const QString &aServiceType, const QString &aAction,
                         std::initializer_list<TSoapValue> aValues) const
{
    THTTPRequest request;
    PrepareSoap(request, aServiceType, aAction);
    if (!Execute(request))
        return false;
    // Targets are written only after an answer; on failure every target keeps its earlier value,
    // which is how Init's failed steps keep their fields.
    for (const TSoapValue &value : aValues)
        *value.Target = request.ReadString(QLatin1String(value.Element));
    return true;
}

// Probe and identity

bool TFritzBox::Ping() const
{
    // The exchange limits are copied, and both the connect and the exchange time-out are cut to
    // the ping bound for this probe.
    TClientLimits limits = fLimits.Exchange;
    limits.ConnectTimeoutMs = fLimits.PingTimeoutMs;
    limits.ExchangeTimeoutMs = fLimits.PingTimeoutMs;
    // the client resolves first and connects only to an address the name gave; the
    // connection it opens serves the first request to the web port
    fWebConnection.SetLimits(limits);
    fWebConnection.SetHost(fAddress.Host);
    fWebConnection.SetPort(fAddress.WebPort);
    return fWebConnection.Connected();
}

bool TFritzBox::Init()
{
    fPassword.clear();
    fSession.isWriteAccess.clear();
    // kNoSession rather than empty, so the destructor sends no logout until a session page names a
    // real session.
    fSession.SID = kNoSession;
    fSession.Challenge.clear();
    fSession.BlockTime.clear();
    // ReadDescription below refills the paths from a fresh description, whatever EnsureDescription
    // fetched earlier.
    fControlPaths.clear();

    fInitMissing.clear();
    const bool boxInfoRead = ReadBoxInfo();
    if (!boxInfoRead)
        fInitMissing.append(QStringLiteral("BoxInfo"));
    const bool described = ReadDescription();
    if (!described)
        fInitMissing.append(QStringLiteral("Device"));

    // The five actions run while the array is built, in the written order, since a braced
    // initializer is evaluated left to right. Each result is paired with the TDSL field names its
    // action fills, and an action without answer adds all of its names to fInitMissing.
    const std::pair<bool, QStringList> links[] = {
        {CallSoap(kWANCommonInterfaceConfig, QStringLiteral("GetCommonLinkProperties"),
                  {{"NewWANAccessType", &fDSL.WANAccessType},
                   {"NewLayer1UpstreamMaxBitRate", &fDSL.UpstreamMaxBR},
                   {"NewLayer1DownstreamMaxBitRate", &fDSL.DownstreamMaxBR},
                   {"NewPhysicalLinkStatus", &fDSL.PhysLinkStatus}}),
         {QStringLiteral("WANAccessType"), QStringLiteral("UpstreamMaxBR"), QStringLiteral("DownstreamMaxBR"),
          QStringLiteral("PhysLinkStatus")}},
        {CallSoap(kWANCommonInterfaceConfig, QStringLiteral("GetAddonInfos"),
                  {{"NewDNSServer1", &fDSL.DNSServer1},
                   {"NewDNSServer2", &fDSL.DNSServer2},
                   {"NewVoipDNSServer1", &fDSL.VoipDNSServer1},
                   {"NewVoipDNSServer2", &fDSL.VoipDNSServer2}}),
         {QStringLiteral("DNSServer1"), QStringLiteral("DNSServer2"), QStringLiteral("VoipDNSServer1"),
          QStringLiteral("VoipDNSServer2")}},
        {CallSoap(kWANDSLLinkConfig, QStringLiteral("GetDSLLinkInfo"),
                  {{"NewLinkType", &fDSL.LinkType}, {"NewLinkStatus", &fDSL.LinkStatus}}),
         {QStringLiteral("LinkType"), QStringLiteral("LinkStatus")}},
        {CallSoap(kWANDSLLinkConfig, QStringLiteral("GetModulationType"),
                  {{"NewModulationType", &fDSL.ModulationType}}),
         {QStringLiteral("ModulationType")}},
        {CallSoap(kWANDSLLinkConfig, QStringLiteral("GetATMEncapsulation"),
                  {{"NewATMEncapsulation", &fDSL.ATMEncapsulation}}),
         {QStringLiteral("ATMEncapsulation")}},
    };
    for (const auto &[answered, fields] : links) {
        if (!answered)
            fInitMissing += fields;
    }
    qCDebug(LogRouter).noquote() << "router read; missing:"
                                 << (fInitMissing.isEmpty() ? QStringLiteral("nothing") : fInitMissing.join(u' '));
    // Only box information and description decide the result; the link actions count only toward
    // fInitMissing.
    return boxInfoRead && described;
}

bool TFritzBox::ReadBoxInfo()
{
    const std::unique_ptr<QDomDocument> document = GetXml(WebURL(QStringLiteral("jason_boxinfo.xml")));
    if (!document)
        return false;
    const QDomElement info = document->documentElement();
    // The root is compared with its prefix as literal text, so the router's document must use the
    // "j:" prefix.
    if (info.tagName() != QLatin1String("j:BoxInfo"))
        return false;
    const std::pair<const char *, QString *> fields[] = {
        {"j:Name", &fBoxInfo.Name},         {"j:HW", &fBoxInfo.HW},         {"j:Version", &fBoxInfo.Version},
        {"j:Revision", &fBoxInfo.Revision}, {"j:Serial", &fBoxInfo.Serial}, {"j:OEM", &fBoxInfo.OEM},
        {"j:Lang", &fBoxInfo.Lang},         {"j:Annex", &fBoxInfo.Annex},   {"j:Lab", &fBoxInfo.Lab},
        {"j:Country", &fBoxInfo.Country},   {"j:Flag", &fBoxInfo.Flag}};
    // All eleven fields are overwritten, and those the document lacks become empty.
    for (const auto &[name, target] : fields)
        *target = ChildText(info, QLatin1String(name));
    return true;
}

std::unique_ptr<QDomDocument> TFritzBox::FetchDescription() const
{
    // Set before the request, so a failing description is not asked again by EnsureDescription;
    // only Init, through ReadDescription, fetches it anew.
    fDescriptionTried = true;
    // Cleared first, so a failed fetch leaves ControlPath on its fixed fallback paths.
    fControlPaths.clear();
    std::unique_ptr<QDomDocument> document = GetXml(SOAPURL(QStringLiteral("igddesc.xml")), &fDescriptionStatus);
    if (!document || document->documentElement().tagName() != QLatin1String("root"))
        return nullptr;
    for (const QString &service : {kWANCommonInterfaceConfig, kWANDSLLinkConfig, kWANIPConnection}) {
        const QString path = router::FindControlPath(*document, service);
        if (!path.isEmpty())
            fControlPaths.insert(service, path.mid(1));
    }
    return document;
}

void TFritzBox::EnsureDescription() const
{
    if (!fDescriptionTried)
        FetchDescription();
}

bool TFritzBox::ReadDescription()
{
    const std::unique_ptr<QDomDocument> document = FetchDescription();
    // A fetch that failed or had another root leaves the device record and the UPnP version as
    // they were.
    if (!document)
        return false;
    const QDomElement root = document->documentElement();
    const QDomElement device = root.firstChildElement(QStringLiteral("device"));
    // A root without device or specVersion still counts as read, keeping the earlier values of the
    // part it lacks.
    if (!device.isNull()) {
        const std::pair<const char *, QString *> fields[] = {{"deviceType", &fDevice.deviceType},
                                                             {"friendlyName", &fDevice.friendlyName},
                                                             {"manufacturer", &fDevice.manufacturer},
                                                             {"manufacturerURL", &fDevice.manufacturerURL},
                                                             {"modelDescription", &fDevice.modelDescription},
                                                             {"modelName", &fDevice.modelName},
                                                             {"modelNumber", &fDevice.modelNumber},
                                                             {"modelURL", &fDevice.modelURL},
                                                             {"UDN", &fDevice.UDN},
                                                             {"presentationURL", &fDevice.presentationURL}};
        for (const auto &[name, target] : fields)
            *target = ChildText(device, QLatin1String(name));
    }
    const QDomElement version = root.firstChildElement(QStringLiteral("specVersion"));
    if (!version.isNull()) {
        fUPnPVer.major = ChildText(version, QStringLiteral("major"));
        fUPnPVer.minor = ChildText(version, QStringLiteral("minor"));
    }
    return true;
}

// Session and login

bool TFritzBox::UsesLuaLogin() const
{
    return router::UsesLuaLogin(fBoxInfo.Version);
}

bool TFritzBox::ReadSessionInfo()
{
    // fSessionPageRead records only the latest read; both login paths check it before computing a
    // response.
    fSessionPageRead = UsesLuaLogin() ? ReadSessionInfoLua() : ReadSessionInfoWebcm();
    return fSessionPageRead;
}

bool TFritzBox::ReadSessionInfoWebcm()
{
    // The URL is "cgi-bin/webcm?getpage=../html/login_sid.xml&sid=" followed by the stored SID.
    const std::unique_ptr<QDomDocument> document =
        GetXml(WebURL(QStringLiteral("cgi-bin/webcm")) + u'?' + WebcmPage(QStringLiteral("login_sid.xml")), nullptr,
               TXmlSniff::ByContent);
    if (!document)
        return false;
    const QDomElement info = SessionInfo(*document);
    // A page without a session element still counts as read, but it leaves the session fields
    // unchanged.
    if (!info.isNull()) {
        fSession.isWriteAccess = ChildText(info, QStringLiteral("iswriteaccess"));
        fSession.SID = ChildText(info, QStringLiteral("SID"));
        fSession.Challenge = ChildText(info, QStringLiteral("Challenge"));
    }
    return true;
}

bool TFritzBox::ReadSessionInfoLua()
{
    const std::unique_ptr<QDomDocument> document =
        GetXml(LuaURL(QString(), kLoginPage, kSessionVersion), nullptr, TXmlSniff::ByContent);
    if (!document)
        return false;
    const QDomElement info = SessionInfo(*document);
    if (!info.isNull())
        ReadLuaSession(info);
    return true;
}

void TFritzBox::ReadLuaSession(const QDomElement &aInfo)
{
    fSession.SID = ChildText(aInfo, QStringLiteral("SID"));
    fSession.Challenge = ChildText(aInfo, QStringLiteral("Challenge"));
    // Any of these three children that is missing becomes empty, so a page naming a session clears
    // an earlier block time.
    fSession.BlockTime = ChildText(aInfo, QStringLiteral("BlockTime"));
    // the list alternates Name and Access; a last Name without its Access is left out
    QList<TRights> rights;
    const QDomElement list = aInfo.firstChildElement(QStringLiteral("Rights"));
    int position = 0;
    for (QDomElement child = list.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement(), ++position) {
        // Pairing goes by position, not by name. A record starts at each even position, so an
        // element that is neither Name nor Access still uses a slot.
        if (position % 2 == 0)
            rights.append(TRights());
        // Only the part after the last ":" is compared, so "x:Name" and "Name" both match.
        const QString name = child.tagName().section(u':', -1);
        if (name == QLatin1String("Name"))
            rights.last().Name = child.text();
        else if (name == QLatin1String("Access"))
            rights.last().Access = child.text();
    }
    // For children Name, Access, Name, position ends at 3. The odd count removes the third record,
    // leaving one pair.
    if (position % 2 != 0)
        rights.removeLast();
    fSession.Rights = rights;
}

// Sends a session page request on every call; nothing cached decides the answer.
bool TFritzBox::IsLoggedIn()
{
    // a page without an id names no session either
    return ReadSessionInfo() && !fSession.SID.isEmpty() && fSession.SID != kNoSession;
}

bool TFritzBox::LogIn()
{
    return UsesLuaLogin() ? LogInLua() : LogInWebcm();
}

bool TFritzBox::LogInWebcm()
{
    // This read also fetches the fresh challenge the response below must answer.
    if (IsLoggedIn())
        return true;
    // without the session page there is no challenge to answer
    if (!fSessionPageRead)
        return false;
    const QString response = router::Md5Response(fSession.Challenge, fPassword);

    THTTPRequest request;
    PrepareRequest(request);
    request.SetMethod(QStringLiteral("POST"));
    request.SetAccept(QStringLiteral("text/html"));
    request.SetContentType(kFormContent);
    request.SetURL(WebURL(QStringLiteral("cgi-bin/webcm")));
    request.SetSendStream(QStringLiteral("getpage=../html/de/menus/menu2.html&login:command/response=") + response);
    if (Execute(request)) {
        const QString page = request.ReceiveText();
        const QLatin1String marker("name=\"sid\" value=\"");
        // The new SID is the 16 characters after the marker in the returned HTML; without the
        // marker the SID stays as IsLoggedIn left it.
        const qsizetype at = page.indexOf(marker);
        if (at >= 0)
            fSession.SID = page.mid(at + marker.size(), 16);
    }
    // The session page, not the HTML, decides the result. Reading it again also replaces the SID
    // just parsed with what the router reports.
    const bool loggedIn = IsLoggedIn();
    qCDebug(LogRouter) << "login with the form page:" << (loggedIn ? "logged in" : "refused");
    return loggedIn;
}

bool TFritzBox::LogInLua()
{
    if (IsLoggedIn())
        return true;
    if (!fSessionPageRead)
        return false;
    const QString response = router::LoginResponse(fSession.Challenge, fPassword);
    // a challenge the response cannot be computed for is no login at all
    if (response.isEmpty())
        return false;

    // the answer is the session page itself: it names the new session with its rights, or
    // no session with the block time the refusal started; asking again would only cost time
    const std::unique_ptr<QDomDocument> answer =
        GetXml(LuaURL(QString(), kLoginPage,
                      kSessionVersion + QStringLiteral("&username=") + platform::PercentEncodeComponent(fUsername)
                          + QStringLiteral("&response=") + response),
               nullptr, TXmlSniff::ByContent);
    // A missing answer or a page that is not a session page gives a null element.
    const QDomElement info = answer ? SessionInfo(*answer) : QDomElement();
    if (info.isNull()) {
        qCDebug(LogRouter) << "login with the session page: no session information in the answer";
        // Without session information in the answer, the router is asked directly whether a
        // session is open.
        return IsLoggedIn();
    }
    ReadLuaSession(info);
    // Decided by the SID alone; on a refusal ReadLuaSession has already stored the block time, and
    // it is never waited out.
    const bool loggedIn = !fSession.SID.isEmpty() && fSession.SID != kNoSession;
    qCDebug(LogRouter).noquote() << "login with the session page:" << (loggedIn ? "logged in" : "refused")
                                 << (fSession.BlockTime.isEmpty() ? QString()
                                                                  : QStringLiteral("block time ") + fSession.BlockTime);
    return loggedIn;
}

bool TFritzBox::LogOut()
{
    // Only an open session is ended. With the IsLoggedIn calls before and after, one LogOut sends
    // up to three exchanges.
    if (IsLoggedIn()) {
        THTTPRequest request;
        PrepareRequest(request);
        if (UsesLuaLogin()) {
            // current routers have no form handler: the session page ends the session
            request.SetAccept(kTextXml);
            // The logout URL is login_sid.lua with "?sid=", the SID, "&version=2&logout=1".
            request.SetURL(LuaURL(QString(), kLoginPage, kSessionVersion + QStringLiteral("&logout=1")));
        } else {
            request.SetMethod(QStringLiteral("POST"));
            request.SetAccept(QStringLiteral("text/html"));
            request.SetContentType(kFormContent);
            request.SetURL(WebURL(QStringLiteral("cgi-bin/webcm")));
            request.SetSendStream(QStringLiteral("getpage=../html/de/menus/menu2.html&sid=") + fSession.SID
                                  + QStringLiteral("&security:command/logout=logout"));
        }
        // The result is not checked; the session page read below decides what LogOut returns.
        Execute(request);
    }
    return IsLoggedIn();
}

TSession TFritzBox::Session()
{
    // On a failed read an empty record comes back, while fSession keeps its last values for
    // SessionState.
    return ReadSessionInfo() ? fSession : TSession();
}

QStringList TFritzBox::UserNameList() const
{
    QStringList names;
    // Names come in the order of the stored rights list, which ReadLuaSession fills; the form
    // scheme never fills it.
    for (const TRights &rights : fSession.Rights)
        names.append(rights.Name);
    return names;
}

bool TFritzBox::Passtest() const
{
    const QString text = platform::AnsiToString(kPasstestText);
    const QString challenge = text.section(u'-', 0, 0);
    // MD5Hex gets the full "challenge-password" text. The expected value is the challenge, a "-"
    // and that digest, the same layout as a login response.
    return challenge + u'-' + router::MD5Hex(text) == kPasstestResponse;
}

// Phone book and night service

QString TFritzBox::QueryLua(const QString &aQuery)
{
    // the session checked by the caller is used as it is; only a query that finds it gone
    // (403, or a page that is no JSON) logs in again, once
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second pass logs in first, so one call sends at most two queries and one login.
        if (attempt > 0 && !LogIn())
            return QString();
        THTTPRequest request;
        PrepareRequest(request);
        request.SetMethod(QStringLiteral("GET"));
        request.SetAccept(kTextXml);
        request.SetContentType(kFormContent);
        request.SetURL(QueryURL(aQuery));
        const bool answered = Execute(request);
        // the body is JSON in UTF-8, taken whole: a name may hold "<" and ">"
        QString body = QString::fromUtf8(platform::StringToAnsi(request.Content()));
        // A body counts as JSON when its first non-blank character is "{".
        if (answered && platform::TrimBlanks(body).startsWith(u'{'))
            return body;
        // 403, or an answer that is no JSON (the login page), says the session is gone
        if (!answered && request.HTTPRcvd().StatusCode != 403)
            return QString();
    }
    return QString();
}

bool TFritzBox::OPB()
{
    // Reset before anything is sent, so a failed OPB leaves empty lists, an announced count of -1
    // and no cut.
    fIntern.clear();
    fExtern.clear();
    fOPBAnnounced = -1;
    fOPBCut = false;
    if (!LogIn())
        return false;
    const QString countAnswer =
        QueryLua(QueryPairs({{"Count", QStringLiteral("telcfg:settings/Phonebook0/Entry/count")}}));
    const TQueryAnswer count(countAnswer.toUtf8());
    qint64 entries = 0;
    const QString announced = count.Value(QStringLiteral("Count"));
    if (router::ReadPositiveCount(announced, entries))
        fOPBAnnounced = entries;
    else if (announced == QLatin1String("0"))
        fOPBAnnounced = 0;
    // For an announced "0", fOPBAnnounced becomes 0 but no entry is queried and the result is
    // false.
    if (entries <= 0)
        return false;
    // Example: an announced 15000 with MaxPhoneBookEntries 10000 reads 10000 entries and sets
    // fOPBCut.
    if (entries > fLimits.MaxPhoneBookEntries) {
        entries = fLimits.MaxPhoneBookEntries;
        fOPBCut = true;
    }

    // a router that never leaves the name out is still asked no more than it announced
    qint64 read = 0;
    // The bound is inclusive. For a count of 3, indices 0 to 3 are queried, and index 3 is
    // expected to name no entry and end the loop, so at most count plus one queries are sent.
    for (qint64 index = 0; index <= entries; ++index) {
        // past the bound the loop has read all it may; the end query is not needed
        if (fOPBCut && index == entries)
            break;
        const TQueryAnswer entry(QueryLua(EntryQuery(index)).toUtf8());
        const QString name = entry.Value(QStringLiteral("Name"));
        if (name == TQueryAnswer::kAbsent)
            break;
        const TNumbers numbers = entry.Numbers(QStringLiteral("Number"));
        // The type comes from the first number only, compared in lower case; an entry without
        // numbers gets kAbsent and goes to the extern list.
        const QString type = numbers.isEmpty() ? TQueryAnswer::kAbsent : numbers.first()._Type.toLower();
        TPhones phone;
        phone.Name = name;
        phone.Category = entry.Value(QStringLiteral("Category"));
        qint64 numberCount = 0;
        // The number list is kept only when the entry's Count reads as a positive number;
        // otherwise phone.Number stays empty.
        if (router::ReadPositiveCount(entry.Value(QStringLiteral("Count")), numberCount))
            phone.Number = numbers;
        (type == QLatin1String("intern") ? fIntern : fExtern).append(phone);
        ++read;
    }
    return read >= 1;
}

TNightServiceExtension TFritzBox::NightServiceExtension()
{
    if (!LogIn())
        return TNightServiceExtension();
    THTTPRequest request;
    PrepareRequest(request);
    request.SetMethod(QStringLiteral("GET"));
    request.SetAccept(QStringLiteral("text/html"));
    request.SetContentType(kFormContent);
    request.SetURL(LuaURL(QStringLiteral("system"), QStringLiteral("ring_block.lua"), QString()));
    if (!Execute(request))
        return TNightServiceExtension();
    return router::ReadRingBlockPage(request.Content());
}

void TFritzBox::SetNightServiceExtension(const TNightServiceExtension &aValue)
{
    // Built before the login, so a TRangeError for a bad hour or minute is raised before anything
    // is sent.
    const QString form = router::RingBlockForm(aValue);
    if (!LogIn())
        return;
    THTTPRequest request;
    PrepareRequest(request);
    request.SetMethod(QStringLiteral("POST"));
    request.SetAccept(QStringLiteral("text"));
    request.SetContentType(kFormContent);
    request.SetURL(LuaURL(QStringLiteral("system"), QStringLiteral("ring_block.lua"), QString()));
    request.SetSendStream(form);
    // The result is not returned; LastFailure tells the caller whether the form got an answer.
    Execute(request);
}

// Status queries

QDateTime TFritzBox::Now() const
{
    // The header requires Clock to be non-null and to outlive this object, so it is dereferenced
    // unchecked.
    return fLimits.Clock->Now();
}

QString TFritzBox::UptimeToDateTime(const QString &aText) const
{
    return router::UptimeToDateTime(aText, Now());
}

TStatus TFritzBox::ConnectionStatus(bool *aAnswered) const
{
    TStatus result;
    THTTPRequest request;
    PrepareSoap(request, kWANIPConnection, QStringLiteral("GetStatusInfo"));
    const bool answered = Execute(request);
    if (aAnswered)
        *aAnswered = answered;
    if (!answered)
        return result;
    result.ConnectionStatus = request.ReadString(QStringLiteral("NewConnectionStatus"));
    result.LastConnectionError = request.ReadString(QStringLiteral("NewLastConnectionError"));
    // Raises TConvertError when the uptime text is not an integer, after status and error are
    // read.
    result.Uptime = UptimeToDateTime(request.ReadString(QStringLiteral("NewUptime")));
    return result;
}

QString TFritzBox::IPExtern(bool *aAnswered) const
{
    THTTPRequest request;
    PrepareSoap(request, kWANIPConnection, QStringLiteral("GetExternalIPAddress"));
    request.SetAccept(QStringLiteral("*/*"));
    const bool answered = Execute(request);
    if (aAnswered)
        *aAnswered = answered;
    return request.ReadString(QStringLiteral("NewExternalIPAddress"));
}

QString TFritzBox::IPIntern() const
{
    // Resolves the host name with the system resolver; no HTTP request goes to the router.
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(fAddress.Host.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return QString();
    QStringList addresses;
    // At most kMaxInternAddresses addresses are taken, in the resolver's order.
    for (const addrinfo *entry = found; entry && addresses.size() < kMaxInternAddresses; entry = entry->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ai_addr);
        // With AF_INET in the hints, each ai_addr is a sockaddr_in. An entry inet_ntop cannot
        // format is skipped.
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            addresses.append(QString::fromLatin1(text));
    }
    ::freeaddrinfo(found);
    // freeaddrinfo runs only after a successful lookup; on failure nothing was allocated.
    return addresses.join(QStringLiteral(", "));
}

QString TFritzBox::Reconnect() const
{
    // The address before the termination; a later address must differ from it to count as new.
    const QString before = IPExtern();
    THTTPRequest request;
    PrepareSoap(request, kWANIPConnection, QStringLiteral("ForceTermination"));
    request.SetAccept(QStringLiteral("*/*"));
    if (!Execute(request))
        return kNoAddress;

    using TSteady = std::chrono::steady_clock;
    const auto deadline = TSteady::now() + std::chrono::milliseconds(fLimits.ReconnectTimeoutMs);
    const auto pause = std::chrono::milliseconds(fLimits.ReconnectPollMs);
    // With a poll of 1000 ms and a bound of 120000 ms, the address is asked at once and then about
    // once a second. The loop gives up when the next pause would reach the deadline. An empty
    // answer differs from a non-empty earlier address and so ends the loop with empty text.
    for (;;) {
        QString address = IPExtern();
        if (address != before && address != kNoAddress)
            return address;
        if (TSteady::now() + pause >= deadline)
            return QString();
        std::this_thread::sleep_for(pause);
    }
}

TUpDown TFritzBox::UpDown(QStringList *aMissing) const
{
    TUpDown result;
    const std::pair<const char *, QString *> counters[] = {{"TotalBytesSent", &result.TotalBytesSent},
                                                           {"TotalBytesReceived", &result.TotalBytesReceived},
                                                           {"TotalPacketsSent", &result.TotalPacketsSent},
                                                           {"TotalPacketsReceived", &result.TotalPacketsReceived}};
    // one request for all four, cleared between the actions
    THTTPRequest request;
    bool first = true;
    for (const auto &[name, target] : counters) {
        // Cleared between actions, so no answer or setting of the previous counter carries over
        // into the next one.
        if (!first)
            request.clear();
        first = false;
        // The action is "GetTotalBytesSent" and its answer element is "NewTotalBytesSent"; the
        // other counters follow the same pattern.
        PrepareSoap(request, kWANCommonInterfaceConfig, QStringLiteral("Get") + QLatin1String(name));
        if (Execute(request))
            *target = request.ReadString(QStringLiteral("New") + QLatin1String(name));
        else if (aMissing)
            aMissing->append(QLatin1String(name));
    }
    return result;
}

namespace router {

QString UptimeToDateTime(const QString &aText, const QDateTime &aNow)
{
    // StrToInt raises TConvertError for a text that is not an integer.
    const int seconds = platform::StrToInt(platform::StringToAnsi(aText));
    // Example: aText "3600" with aNow at 12:00 gives 11:00 on the same day.
    const QDateTime moment = aNow.addSecs(-qint64(seconds));
    const QLocale locale = QLocale::system();
    QString text = locale.toString(moment.date(), QLocale::ShortFormat);
    // A moment exactly at midnight shows the date alone.
    if (moment.time().msecsSinceStartOfDay() == 0)
        return text;
    // the long time without the time zone, as the desktop shows a time of day
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Removes each "t" run (the time zone) with the blanks before it, so "HH:mm:ss t" becomes
    // "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return text + u' ' + locale.toString(moment.time(), format.trimmed());
}

} // namespace router
