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
inline constexpr qint64 kMaxAnswerBytes = qint64(16) * 1024 * 1024;

// Bounds of every XML document the program reads (platform::ReadXml), so that reading one of
// kMaxAnswerBytes takes a fraction of a second whatever its shape; a document past one of them
// is refused with the reader's usual error.

/// Deepest nesting of elements: the document element is at level 1.
inline constexpr int kMaxXmlDepth = 256;
/// Most elements and attributes of one document, together; comments, processing
/// instructions, CDATA sections and entity references count as well.
inline constexpr int kMaxXmlItems = 100000;
/// Most attributes of one element: the XML parser's work for one element grows with the
/// square of their number.
inline constexpr int kMaxXmlAttributes = 256;
/// Most entries (quoted values and #REQUIRED, #IMPLIED, #FIXED) of the declarations in a
/// document type declaration: each attribute default declared there is added to every
/// element it names.
inline constexpr int kMaxXmlDtdEntries = 256;

} // namespace platform

/// The bounds of one connection to a host; the defaults suit a host on the local network.
struct TNetLimits
{
    /// Longest wait for the connection to open.
    int ConnectTimeoutMs = platform::kConnectTimeoutMs;
};
