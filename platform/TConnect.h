#pragma once

#include <atomic>

#include <functional>

#include <QByteArray>
#include <QString>

/// Why a connection did not open.
enum class TConnectError
{
    None,    ///< the connection is open
    Address, ///< the host is neither a dotted IPv4 address nor a name that resolves
    Socket,  ///< no socket could be made or set up
    Connect, ///< the host refused or could not be reached
    Timeout, ///< the connection did not open within the bound
};

/// The outcome of ConnectTcp: the connected socket, or why there is none. Like a
/// cpp-httplib Result it tests true when it holds a connection.
struct TConnectResult
{
    /// The connected socket, which the caller then owns and closes; -1 on failure.
    int Socket = -1;
    TConnectError Error = TConnectError::None;
    /// errno of the failed step; 0 when there was none.
    int SystemError = 0;
    /// A translated sentence on the failure for a person; empty on success.
    QString Reason;

    explicit operator bool() const { return Error == TConnectError::None; }
};

/// Called with the new socket before it connects, to set its options; false stops the
/// attempt (TConnectError::Socket).
using TSocketSetup = std::function<bool(int aSocket)>;

namespace platform {

/// Opens a TCP connection over IPv4 to aHost:aPort. A host of digits and dots is read as a
/// dotted address (inet_aton forms such as "127.1" included); any other host is looked up
/// by name, and a name that does not resolve fails without a connection attempt. The
/// connect waits at most aTimeoutMs, and ends early (TConnectError::Timeout) once aCancel,
/// when given, turns true. The socket is close-on-exec and is left non-blocking. On failure
/// no socket stays open.
TConnectResult ConnectTcp(const QByteArray &aHost, int aPort, int aTimeoutMs, const TSocketSetup &aSetup = {},
                          const std::atomic<bool> *aCancel = nullptr);

/// Waits up to aTimeoutMs until aSocket is ready for aEvents (poll(2) events); interrupted
/// waits go on with the time left. False when the time ran out, the wait failed or aCancel,
/// when given, turned true (it is looked at every kCancelCheckMs).
bool WaitForSocket(int aSocket, short aEvents, int aTimeoutMs, const std::atomic<bool> *aCancel = nullptr);

/// How often a wait looks at its cancel flag.
inline constexpr int kCancelCheckMs = 50;

} // namespace platform
