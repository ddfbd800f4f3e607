#pragma once

#include <QtGlobal>

namespace platform {

// Network bounds of the whole program, in milliseconds and bytes. Each connection type keeps
// its bounds in a limits record whose defaults are these, so that tests can shorten them.

/// Longest wait for a TCP connection to open (router, call monitor, web servers).
inline constexpr int kConnectTimeoutMs = 5000;
/// Longest time of one HTTP GET to a web server, connection included.
inline constexpr int kHttpTotalTimeoutMs = 10000;
/// Longest time of one exchange with the router, from opening the connection to the answer's
/// last byte.
inline constexpr int kExchangeTimeoutMs = 15000;
/// Largest answer accepted; a longer one fails the exchange.
inline constexpr qint64 kMaxAnswerBytes = 16 * 1024 * 1024;

} // namespace platform

/// The bounds of one connection to a host; the defaults suit a host on the local network.
struct TNetLimits
{
    /// Longest wait for the connection to open.
    int ConnectTimeoutMs = platform::kConnectTimeoutMs;
};
