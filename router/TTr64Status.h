#pragma once

#include <optional>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include "TClock.h"
#include "TFritzBoxRecords.h"

class TTr64Client;
class TTr64Error;

// The router's status and information over TR-064, for a router whose owner switched its
// UPnP status information off: the device and its link, the connection's state and its
// counters, the traffic values. Every reading asks through the client it is given and
// raises TTr64Error only for what ends a run (a refused login, a changed certificate, a
// damaged trust file); an action the router refuses or does not know leaves its values out.

namespace router {

inline constexpr char kWanIpConnectionService[] = "urn:dslforum-org:service:WANIPConnection:1";
inline constexpr char kWanCommonInterfaceService[] = "urn:dslforum-org:service:WANCommonInterfaceConfig:1";

/// Out arguments of GetAddonInfos that the window's traffic labels show.
inline constexpr char kTrafficBytesSent[] = "NewTotalBytesSent";
inline constexpr char kTrafficBytesReceived[] = "NewTotalBytesReceived";
inline constexpr char kTrafficBytesSent64[] = "NewX_AVM_DE_TotalBytesSent64";
inline constexpr char kTrafficBytesReceived64[] = "NewX_AVM_DE_TotalBytesReceived64";
inline constexpr char kTrafficDnsServer1[] = "NewDNSServer1";
inline constexpr char kTrafficDnsServer2[] = "NewDNSServer2";
inline constexpr char kTrafficWanAccessType[] = "NewX_AVM_DE_WANAccessType";

} // namespace router

/// What status reads, over UPnP or TR-064: each value with whether it came.
struct TStatusValues
{
    TStatus Status;
    bool StatusCame = false;
    QString External;
    bool ExternalCame = false;
    TUpDown Counters;
    QStringList MissingCounters; ///< field names of TUpDown that did not come

    /// Whether anything came from the router.
    bool Any() const { return StatusCame || ExternalCame || MissingCounters.size() < 4; }
};

/// What the router tells about itself over TR-064: the device of its TR-064 description and
/// the link fields of WANCommonInterfaceConfig, each with whether it came.
struct TTr64Info
{
    TDevice Device;       ///< the description's root/device
    TUPnPVersion Version; ///< the UPnP version the description names
    bool DeviceCame = false;
    TDSL DSL;            ///< the fields of GetCommonLinkProperties and GetAddonInfos
    QStringList DslCame; ///< the field names of TDSL that came, in the order asked
};

/// Asks one TR-064 action after the other: an action the router refuses or does not know
/// gives nothing; once the router is unreachable or speaks no TR-064, nothing more is asked,
/// so that a silent router costs one time-out, not one per action. A refused login, a changed
/// certificate and a damaged trust file are raised as TTr64Error.
class TTr64Asker
{
public:
    /// An asker over aClient, which must outlive it; asks nothing yet.
    explicit TTr64Asker(TTr64Client &aClient);

    /// The out arguments of aAction of aService; nothing when the router refused the action,
    /// does not know it, or can no longer be asked.
    std::optional<QMap<QString, QString>> operator()(const QString &aService, const QByteArray &aAction);
    /// The file at aUrl (see TTr64Client::Download) under the same rules as an action.
    std::optional<QByteArray> Download(const QString &aUrl);

    /// Whether the router may still be asked: it answered TR-064 so far, or nothing was asked.
    /// The first call reads the router's TR-064 description.
    bool Usable();

    /// Whether aError ends the run rather than leave a value out: a refused login, a changed
    /// certificate, a damaged trust file.
    static bool Ends(const TTr64Error &aError);

private:
    /// Whether aError, raised by an action or a download, ends the run; marks the router as
    /// down when it is unreachable or speaks no TR-064.
    bool Take(const TTr64Error &aError);

    TTr64Client &fClient;
    bool fDown = false;
    bool fDescribed = false;
};

namespace router {

/// The device of the TR-064 description (with the UPnP version it names) and the link
/// fields of GetCommonLinkProperties and GetAddonInfos of WANCommonInterfaceConfig. Raises
/// TTr64Error for the kinds that end a run and TXmlError when the description does not
/// parse; what did not come stays empty and is not named in the result.
TTr64Info ReadTr64Info(TTr64Client &aClient);

/// Puts what came in aInfo over aDevice, aVersion and the fields of aDsl, and takes the names
/// of what came ("Device" and the TDSL field names, as TFritzBox::InitMissing names them) out
/// of aMissing. Leaves everything that did not come as it is.
void TakeTr64Info(const TTr64Info &aInfo, TDevice &aDevice, TUPnPVersion &aVersion, TDSL &aDsl, QStringList &aMissing);

/// The connection's state (GetStatusInfo of WANIPConnection, the uptime turned into the
/// moment the connection came up by aClock), the external address (GetExternalIPAddress)
/// and the four counters of WANCommonInterfaceConfig, each with whether it came. Raises
/// TTr64Error for the kinds that end a run and TConvertError for an uptime that is no
/// integer.
TStatusValues ReadTr64Status(TTr64Client &aClient, const TClock &aClock = TClock::System());

/// The out arguments of GetAddonInfos of WANCommonInterfaceConfig by name (the traffic
/// counters, the DNS servers, the access type: kTraffic…); nothing when the router does not
/// answer it. Raises TTr64Error for the kinds that end a run.
std::optional<QMap<QString, QString>> ReadTr64Traffic(TTr64Client &aClient);

} // namespace router
