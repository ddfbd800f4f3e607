#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "TTamSim.h"
#include "TWebSim.h"

/// A phone book the router names in GetPhonebook.
struct TSimPhonebook
{
    QByteArray Name;
    QByteArray Xml; ///< served byte for byte at the book's URL
};

/// One entry of the simulated router's call barring list.
struct TSimBarredEntry
{
    QByteArray UniqueId;
    QString Name;
    QStringList Numbers; ///< as they were given
};

/// The router's TR-064 interface, served by the simulator's SOAP service:
///
///   GET  /tr64desc.xml                    device description of the services below
///   POST /upnp/control/deviceinfo         DeviceInfo: GetInfo, GetSecurityPort, GetDeviceLog
///   POST /upnp/control/deviceconfig       DeviceConfig: X_AVM-DE_GetConfigFile (a fault 402
///                                         for an empty export password)
///   POST /upnp/control/x_contact          X_AVM-DE_OnTel: GetPhonebookList, GetPhonebook,
///                                         GetCallList, GetCallBarringList,
///                                         GetCallBarringEntryByNum (fault 714 for a number
///                                         not on the list), SetCallBarringEntry,
///                                         DeleteCallBarringEntryUID (fault 714 for an
///                                         unknown id)
///   POST /upnp/control/x_voip             X_VoIP: X_AVM-DE_DialNumber, X_AVM-DE_DialHangup
///   POST /upnp/control/wanipconnection1   WANIPConnection: GetInfo, GetExternalIPAddress,
///                                         GetStatusInfo
///   POST /upnp/control/wancommonifconfig1 WANCommonInterfaceConfig: GetCommonLinkProperties,
///                                         GetAddonInfos, GetTotalBytesSent/-Received,
///                                         GetTotalPacketsSent/-Received
///   GET  /phonebook.lua?sid=…&pbid=N       the phone book N
///   GET  /calllist.lua?sid=…[&days=N]      the call list; with days only the calls of the last
///                                         N days (and those without a date it can read)
///   GET  /cgi-bin/firmwarecfg?sid=…        the configuration export, behind the digest login
///   GET  /callbarring.lua?sid=…            the call barring list as a phone book document
///   POST /upnp/control/x_tam              X_AVM-DE_TAM, with its message lists and
///                                         recordings: see TTamSim.h (Tam())
///
/// Every control URL asks for the digest login (realm "F!Box SOAP-Auth") of the one user,
/// except for GetSecurityPort, which real routers answer to anybody (unless
/// SetSecurityPortLogin); a wrong password is
/// answered with 401, an unknown action with the UPnP fault 401. GetSecurityPort is known
/// only once SetSecurityPort named a port (an older router answers it with that fault). The
/// same routes can be served on the TLS port as well (ServeAlsoOn). The
/// file URLs carry a session id that the simulator checks (403 otherwise). Values can be
/// changed while the server runs. The routes stay valid when this object goes before the
/// server.
class TTr64Sim
{
    Q_DISABLE_COPY_MOVE(TTr64Sim)

public:
    static inline const QByteArray kRealm = "F!Box SOAP-Auth";
    static inline const QByteArray kDescriptionPath = "/tr64desc.xml";
    static inline const QByteArray kDeviceInfo = "urn:dslforum-org:service:DeviceInfo:1";
    static inline const QByteArray kOnTel = "urn:dslforum-org:service:X_AVM-DE_OnTel:1";
    static inline const QByteArray kVoip = "urn:dslforum-org:service:X_VoIP:1";
    static inline const QByteArray kWanIpConnection = "urn:dslforum-org:service:WANIPConnection:1";
    static inline const QByteArray kWanCommonInterface = "urn:dslforum-org:service:WANCommonInterfaceConfig:1";
    static inline const QByteArray kPhonebookPath = "/phonebook.lua";
    static inline const QByteArray kCallListPath = "/calllist.lua";
    static inline const QByteArray kDeviceConfig = "urn:dslforum-org:service:DeviceConfig:1";
    static inline const QByteArray kConfigFilePath = "/cgi-bin/firmwarecfg";
    static inline const QByteArray kBarringListPath = "/callbarring.lua";
    /// The UPnP error code for a barring entry that is not there.
    static constexpr int kNoSuchEntryCode = 714;
    /// The UPnP error code of a dialling action while the dialling help is off.
    static constexpr int kDiallingHelpOffCode = 820;

    /// Adds the routes to aSoap with the user aUser and password aPassword and the built-in
    /// books and call list. aSoap must outlive their use.
    TTr64Sim(TWebSim &aSoap, const QByteArray &aUser, const QByteArray &aPassword);
    ~TTr64Sim();

    /// Replaces the login's user and password.
    void SetUser(const QByteArray &aUser, const QByteArray &aPassword);
    /// Makes every nonce handed out so far stale; the next request with one of them is
    /// answered 401 with stale=true.
    void ExpireNonces();
    /// Serves aBooks (ids 0, 1, … in this order) instead of the built-in ones.
    void SetPhonebooks(const QList<TSimPhonebook> &aBooks);
    /// Names aCount phone books in GetPhonebookList (ids 0 to aCount - 1) while serving the
    /// books set as before; GetPhonebook answers each further id with the name "Buch N" and
    /// a file of an empty book, as a router with a great many books would. 0 (the default)
    /// names the books served.
    void SetListedPhonebooks(int aCount);
    /// Waits aMs before each answer to GetPhonebook and each phone book file (default 0): a
    /// slow router.
    void SetPhonebookDelay(int aMs);
    /// How many times GetPhonebook was asked.
    int PhonebookQuestions() const;
    /// Serves aXml as the call list instead of the built-in one.
    void SetCallList(const QByteArray &aXml);
    /// Stops the simulated router's clock at aNow, which the call list's days count back
    /// from; a null aNow runs it with the system's clock again (the default).
    void SetNow(const QDateTime &aNow);
    /// Whether the dialling help is on (default true); off answers both dialling actions
    /// with the UPnP fault 820.
    void SetDiallingHelp(bool aOn);
    /// The port GetSecurityPort reports; 0 (the default) answers it with the UPnP fault 401,
    /// as routers without TR-064 over TLS do.
    void SetSecurityPort(int aPort);
    /// Whether GetSecurityPort wants the digest login like every other action (default
    /// false: it is answered to anybody, as most routers do).
    void SetSecurityPortLogin(bool aOn);
    /// Adds the same routes to aSecure, the server behind the TLS port (TTlsFront::Inner),
    /// naming "https://" in the file URLs. aSecure must outlive their use.
    void ServeAlsoOn(TWebSim &aSecure);
    /// Called on the server's thread with every number dialled and with "" for a hang-up.
    void SetDialObserver(std::function<void(const QByteArray &)> aObserver);

    /// Every number X_AVM-DE_DialNumber was asked to dial, oldest first.
    QList<QByteArray> DialledNumbers() const;
    /// How many times X_AVM-DE_DialHangup was called.
    int HangUps() const;
    /// Serves aBytes as the configuration export instead of the built-in one.
    void SetConfigFile(const QByteArray &aBytes);
    /// Names aHostAndPort ("host:port") in the URL of the configuration export instead of
    /// the host the client addressed (empty: that one again); a router that points elsewhere.
    void SetConfigFileHost(const QByteArray &aHostAndPort);
    /// The export password the last X_AVM-DE_GetConfigFile was given.
    QByteArray ExportPassword() const;
    /// How many times the configuration export was served.
    int ConfigDownloads() const;
    /// Serves aText as the event log of GetDeviceLog instead of the built-in one.
    void SetDeviceLog(const QByteArray &aText);
    /// Replaces the call barring list (empty by default).
    void SetBarredEntries(const QList<TSimBarredEntry> &aEntries);
    /// The call barring list as it stands, oldest entry first.
    QList<TSimBarredEntry> BarredEntries() const;
    /// Whether a number of the barring list is aNumber in any of the forms the phone book
    /// matching knows (own country 49, no area code): a router drops such a call.
    bool IsBarred(const QByteArray &aNumber) const;
    /// The session id the file URLs carry.
    QByteArray SessionId() const;
    /// The answering machines, their messages and recordings.
    TTamSim &Tam() { return *fTam; }

    /// The built-in phone books: two books with contacts in several number forms.
    static QList<TSimPhonebook> DefaultPhonebooks();
    /// The built-in call list, one call of every type.
    static QByteArray DefaultCallList();
    /// The built-in configuration export: a short made-up text.
    static QByteArray DefaultConfigFile();
    /// The built-in event log: a few German lines, separated by line feeds.
    static QByteArray DefaultDeviceLog();

private:
    struct TState;

    void AddRoutes(TWebSim &aSoap, const QByteArray &aScheme);
    void AddBarringRoutes(TWebSim &aSoap, const QByteArray &aScheme);

    std::shared_ptr<TState> fState;
    std::unique_ptr<TTamSim> fTam;
};
