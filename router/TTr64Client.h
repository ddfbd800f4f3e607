#pragma once

#include <utility>

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QString>

#include "TClient.h"
#include "TDigestAuth.h"
#include "TError.h"

namespace router {

/// The realm a FRITZ!Box names for its TR-064 actions.
inline constexpr char kTr64Realm[] = "F!Box SOAP-Auth";
/// Where the router describes its TR-064 services, on the SOAP port.
inline constexpr char kTr64DescriptionPath[] = "/tr64desc.xml";

} // namespace router

/// A TR-064 exchange that failed, with the kind of failure kept apart from the text.
class TTr64Error : public TError
{
public:
    enum class TKind {
        Unreachable,    ///< no connection, time-out, cancelled, cut or oversized answer
        LoginRefused,   ///< the router refused the digest login
        SoapFault,      ///< the router answered the action with a UPnP error
        MissingService, ///< the description does not list the service
        NotTr64,        ///< an answer that is no TR-064 answer (bad status, bad XML, no description)
    };

    TTr64Error(TKind aKind, const QString &aMessage, int aFaultCode = 0, const QString &aFaultDescription = QString());

    TKind Kind() const { return fKind; }
    /// The UPnP errorCode of a SOAP fault; 0 otherwise.
    int FaultCode() const { return fFaultCode; }
    /// The UPnP errorDescription of a SOAP fault, as the router wrote it.
    QString FaultDescription() const { return fFaultDescription; }

private:
    TKind fKind;
    int fFaultCode;
    QString fFaultDescription;
};

/// Arguments of a TR-064 action, in the order they are sent.
using TTr64Arguments = QList<std::pair<QString, QString>>;

/// The router's TR-064 interface: SOAP actions over HTTP with digest login, and the files
/// that actions name (phone books, call lists).
///
/// The exchanges go over libcurl (platform::HttpSend), not over the router library's own
/// TCP client: the next step carries them over TLS on the router's security port, with the
/// router's self-signed certificate trusted on first use. libcurl brings TLS, reports the
/// peer certificate (CURLINFO_CERTINFO) and pins a public key (CURLOPT_PINNEDPUBLICKEY),
/// so that step changes the base URL and two options, where the own client would need a
/// TLS layer of its own. The bounds are those of the router's other exchanges
/// (TClientLimits); the environment's proxy settings are ignored, as the router is on the
/// local network and a proxy has no business seeing digest logins or session ids.
///
/// Neither the password, a digest response nor a session id of a file URL ever appears in
/// a message.
class TTr64Client
{
    Q_DISABLE_COPY_MOVE(TTr64Client)

public:
    /// A client for the router at aHost:aPort (the SOAP port) logging in as aUser with
    /// aPassword. Talks to nobody before the first Call or Download.
    TTr64Client(const QString &aHost, int aPort, const QString &aUser, const QString &aPassword,
                const TClientLimits &aLimits = TClientLimits());

    /// Reads the device description unless it was read already. Raises TTr64Error.
    void ReadDescription();
    /// Whether the description lists aServiceType (reads it first). Raises TTr64Error.
    bool HasService(const QString &aServiceType);

    /// Runs aAction of aServiceType with aArguments at the service's control URL, logging in
    /// with the digest the router asks for, and returns the answer's out arguments by name.
    /// Raises TTr64Error; the failure kinds are those of TTr64Error::TKind.
    QMap<QString, QString> Call(const QString &aServiceType, const QString &aAction,
                                const TTr64Arguments &aArguments = TTr64Arguments());

    /// Fetches a file that an answer names (aUrl absolute or a path). Only its path and
    /// query are used, on this client's host and port: a session id in the query never
    /// goes anywhere but to the router. Bounded by the answer limit. Raises TTr64Error.
    QByteArray Download(const QString &aUrl);

    /// The base URL, "http://host:port".
    QString BaseUrl() const;

private:
    QByteArray Post(const QString &aControlPath, const QByteArray &aSoapAction, const QByteArray &aBody, long &aStatus);

    QString fHost;
    int fPort;
    TClientLimits fLimits;
    router::TDigestAuth fAuth;
    bool fDescriptionRead = false;
    QDomDocument fDescription;
};

namespace router {

/// The SOAP envelope of aAction of aServiceType with aArguments, values escaped for XML.
/// Raises TTr64Error (NotTr64) for an action or argument name that is no XML name.
QByteArray Tr64Envelope(const QString &aServiceType, const QString &aAction, const TTr64Arguments &aArguments);

/// aText with every "sid=…" value of a URL query replaced by "sid=…", for messages.
QString WithoutSessionId(const QString &aText);

} // namespace router
