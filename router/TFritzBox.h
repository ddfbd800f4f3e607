#pragma once

#include <memory>

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "TClient.h"
#include "TClock.h"
#include "TFritzBoxRecords.h"
#include "TSettings.h"

class QDomDocument;
class QDomElement;
class THTTPRequest;

/// Where the router is reached.
struct TFritzBoxAddress
{
    QString Host = TSettings::kDefaultRouterHost;
    int WebPort = TSettings::kDefaultWebPort;
    int SoapPort = TSettings::kDefaultSoapPort;
};

namespace router {

/// Pause between two address queries of Reconnect.
inline constexpr int kReconnectPollMs = 1000;
/// Longest wait of Reconnect for a new address.
inline constexpr int kReconnectTimeoutMs = 120000;
/// Most phone book entries read from the router.
inline constexpr qint64 kMaxPhoneBookEntries = 10000;

/// The moment the connection came up, aText seconds (the router's uptime) before aNow, as
/// TStatus::Uptime shows it: the system locale's short date, and its long time of day
/// without the time zone unless the moment is midnight. Raises TConvertError when aText is
/// not an integer.
QString UptimeToDateTime(const QString &aText, const QDateTime &aNow);

} // namespace router

/// The bounds and the clock of a router object. The defaults suit a router on the local
/// network; tests shorten them and set the clock.
struct TFritzBoxLimits
{
    TClientLimits Exchange;                          ///< every HTTP exchange
    int PingTimeoutMs = platform::kConnectTimeoutMs; ///< longest wait of Ping for the connection to open
    int ReconnectPollMs = router::kReconnectPollMs;
    int ReconnectTimeoutMs = router::kReconnectTimeoutMs;
    /// Most phone book entries OPB reads, whatever count the router claims.
    qint64 MaxPhoneBookEntries = router::kMaxPhoneBookEntries;
    /// The current local date and time; never null, and it outlives the router object.
    const TClock *Clock = &TClock::System();
};

/// The router access object: identity, device description and link data read by Init, the
/// login session of either scheme, the phone book, the night-time ring block and the status
/// queries. Every operation that talks to the router does so anew on each call, bounded by
/// the limits; nothing is cached but what Init, the session operations and OPB store. The
/// exchanges go over one kept connection to the web port and one to the SOAP port (HTTP/1.1
/// keep-alive; Ping's connection serves the first request): one the router closed, while
/// the object lay idle or as a request arrived, is opened anew (TClient::Exchange). Network
/// failures are results (false, an empty text, an untouched record); XML that does not parse
/// raises TXmlError to the caller. Not for use from several threads at once.
class TFritzBox
{
    Q_DISABLE_COPY_MOVE(TFritzBox)
    Q_DECLARE_TR_FUNCTIONS(TFritzBox)

public:
    /// The session id that stands for no session.
    static inline const QString kNoSession = QStringLiteral("0000000000000000");

    /// Makes the object with empty fields; with aProbe it then runs Ping and, when the router
    /// answers, Init. Raises what Init raises.
    explicit TFritzBox(const TFritzBoxAddress &aAddress = TFritzBoxAddress(),
                       const TFritzBoxLimits &aLimits = TFritzBoxLimits(), bool aProbe = true);
    /// Ends an open session (LogOut) when the object holds one; raises nothing.
    ~TFritzBox();

    const TFritzBoxAddress &Address() const { return fAddress; }
    const TFritzBoxLimits &Limits() const { return fLimits; }

    /// Whether a TCP connection to the router's web port opens within the ping bound; it is
    /// kept for the next request there. A host name that does not resolve gives false
    /// without a connection attempt.
    bool Ping() const;
    /// Resets the session and the password, then reads box information, device description
    /// (with the services' control paths) and the five link actions; a failed step keeps its
    /// fields. True when box information and device description were both read. Raises
    /// TXmlError for a box information or description that is not well-formed.
    bool Init();
    /// What the last Init did not get: "BoxInfo", "Device" (the description, and with it the
    /// UPnP version), and the names of the TDSL fields whose action got no answer; empty
    /// before Init and when everything came.
    const QStringList &InitMissing() const { return fInitMissing; }
    /// Whether the router answered the device description with 404, as it does when its owner
    /// has switched off the status information over UPnP; false before the description was
    /// asked for.
    bool DescriptionNotFound() const { return fDescriptionStatus == 404; }

    /// Copies of what Init read; they send nothing.
    TBoxInfo BoxInfo() const { return fBoxInfo; }
    TDevice Device() const { return fDevice; }
    TDSL DSL() const { return fDSL; }
    TUPnPVersion UPnP() const { return fUPnPVer; }

    // Session and login

    /// Stores the user name for the next login.
    void SetUsername(const QString &aName) { fUsername = aName; }
    /// Stores the password for the next login; Init empties it.
    void SetPassword(const QString &aPassword) { fPassword = aPassword; }
    /// Reads the session page; true when it arrived and names a session.
    bool IsLoggedIn();
    /// Logs in with the scheme the firmware version selects, unless a session is open. False
    /// at once when the router refuses the response (its block time is stored, never waited
    /// out). Raises TXmlError for a session page or login answer that is not well-formed.
    bool LogIn();
    /// Ends the session and reads the state back: false means the session is gone.
    bool LogOut();
    /// The session as the router reports it now; an empty record when the page did not
    /// arrive.
    TSession Session();
    /// The session as last read, without asking the router.
    const TSession &SessionState() const { return fSession; }
    /// Whether the last session page read arrived as an XML document.
    bool SessionPageRead() const { return fSessionPageRead; }
    /// Why the latest exchange with the router got no answer, translated (no connection, a
    /// time-out, "Antwort des Routers zu groß (mehr als 16 MB)", …: THTTPRequest::Failure);
    /// empty when it got one.
    QString LastFailure() const { return fLastFailure; }
    /// Number of entries of the stored rights list; sends nothing.
    int UserCount() const { return int(fSession.Rights.size()); }
    /// The names of the stored rights list in order; sends nothing.
    QStringList UserNameList() const;
    /// Known-answer self-test of the MD5 response computation; sends nothing.
    bool Passtest() const;

    // Phone book and night service

    /// Reads the router's first phone book, entry by entry, into the intern and extern
    /// lists (both replaced), within one session: checked once at the start, logged in again
    /// only when a query finds it gone. True when one or more entries were read. Never sends
    /// more entry queries than the router's entry count plus one, and reads at most
    /// MaxPhoneBookEntries entries whatever count the router claims.
    bool OPB();
    /// The entry count the router announced at the last OPB: 0 for an empty book, -1 when
    /// the count could not be read (no login, no answer, no number).
    qint64 OPBAnnounced() const { return fOPBAnnounced; }
    /// Whether the last OPB stopped at MaxPhoneBookEntries before the announced count.
    bool OPBCut() const { return fOPBCut; }
    int OPBInternCount() const { return int(fIntern.size()); }
    int OPBExternCount() const { return int(fExtern.size()); }
    /// Entries of the last OPB whose first number has the type intern.
    const QList<TPhones> &Intern() const { return fIntern; }
    /// All other entries of the last OPB.
    const QList<TPhones> &Extern() const { return fExtern; }
    /// The ring block as the router's page shows it; Active false and empty texts when the
    /// login or the page fails.
    TNightServiceExtension NightServiceExtension();
    /// Sends new ring block settings (after a login). Raises TRangeError, before anything is
    /// sent, when Active is set and an hour is not 0-23 or a minute not 0-59 (one or two
    /// digits).
    void SetNightServiceExtension(const TNightServiceExtension &aValue);

    // Status queries (no login needed)

    /// GetStatusInfo; the fields stay empty when the router does not answer. aAnswered, when
    /// given, tells whether it answered. Raises TConvertError when the answer's uptime is not
    /// an integer.
    TStatus ConnectionStatus(bool *aAnswered = nullptr) const;
    /// The router's external IPv4 address; empty when it does not answer. aAnswered, when
    /// given, tells whether it answered.
    QString IPExtern(bool *aAnswered = nullptr) const;
    /// The router host's IPv4 addresses (at most 11) joined by ", "; empty when the name does
    /// not resolve.
    QString IPIntern() const;
    /// Makes the router reconnect and waits for a new external address, asking once per poll
    /// period: the new address; "0.0.0.0" when the router refused; empty when no new address
    /// came within the reconnect bound or the router stopped answering.
    QString Reconnect() const;
    /// The four traffic counters; a counter whose action fails stays empty, and its field
    /// name is added to aMissing when given.
    TUpDown UpDown(QStringList *aMissing = nullptr) const;
    /// The moment the connection came up, aText seconds (the router's uptime) before the
    /// clock's now, as TStatus::Uptime shows it. Raises TConvertError when aText is not an
    /// integer.
    QString UptimeToDateTime(const QString &aText) const;

    // URLs

    /// "http://host:soapport/" followed by aPath.
    QString SOAPURL(const QString &aPath) const;
    /// "http://host:webport/" followed by aPath.
    QString WebURL(const QString &aPath) const;
    /// "getpage=../html/" aFile "&sid=" SID: the older scheme's page request.
    QString WebcmPage(const QString &aFile) const;
    /// "http://host:webport/" [aFolder "/"] aFile "?sid=" SID, then aExtra unchanged.
    QString LuaURL(const QString &aFolder, const QString &aFile, const QString &aExtra) const;
    /// "http://host:webport/query.lua?sid=" SID "&" aQuery.
    QString QueryURL(const QString &aQuery) const;
    /// The control path (without its leading "/") of aServiceType as the device description
    /// named it, or the older routers' path when there is no description or it names none.
    /// Sends nothing: the description is read by Init or by the first SOAP action.
    QString ControlPath(const QString &aServiceType) const;

private:
    struct TSoapValue
    {
        const char *Element;
        QString *Target;
    };

    /// Whether a document is taken for XML by the answer's Content-Type and declaration, or
    /// also by its content (a session page served as text/html without a declaration).
    enum class TXmlSniff
    {
        Declared,
        ByContent
    };

    void PrepareRequest(THTTPRequest &aRequest) const;
    std::unique_ptr<QDomDocument> GetXml(const QString &aUrl, int *aStatus = nullptr,
                                         TXmlSniff aSniff = TXmlSniff::Declared) const;
    std::unique_ptr<QDomDocument> FetchDescription() const;
    void EnsureDescription() const;
    /// aRequest.Execute over the kept connection to its port, keeping its failure for
    /// LastFailure.
    bool Execute(THTTPRequest &aRequest) const;
    void PrepareSoap(THTTPRequest &aRequest, const QString &aServiceType, const QString &aAction) const;
    bool CallSoap(const QString &aServiceType, const QString &aAction, std::initializer_list<TSoapValue> aValues) const;
    bool ReadBoxInfo();
    bool ReadDescription();
    bool UsesLuaLogin() const;
    bool ReadSessionInfo();
    bool ReadSessionInfoWebcm();
    bool ReadSessionInfoLua();
    void ReadLuaSession(const QDomElement &aInfo);
    bool LogInWebcm();
    bool LogInLua();
    QString QueryLua(const QString &aQuery);
    QDateTime Now() const;

    TFritzBoxAddress fAddress;
    TFritzBoxLimits fLimits;
    TBoxInfo fBoxInfo;
    QList<TPhones> fIntern;
    QList<TPhones> fExtern;
    TDevice fDevice;
    TDSL fDSL;
    QString fUsername;
    QString fPassword;
    TSession fSession;
    TUPnPVersion fUPnPVer;
    QStringList fInitMissing;
    // the description is read once per object, by Init or by the first SOAP action
    mutable QString fLastFailure;
    // the kept connections; a request does not change what the object holds
    mutable TClient fWebConnection;
    mutable TClient fSoapConnection;
    mutable bool fDescriptionTried = false;
    mutable int fDescriptionStatus = 0;            ///< HTTP status of the description's answer; 0: none came
    mutable QHash<QString, QString> fControlPaths; ///< service type → path without leading "/"
    bool fSessionPageRead = false;
    qint64 fOPBAnnounced = -1;
    bool fOPBCut = false;
};
