#pragma once

#include <atomic>

#include <chrono>

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include "TLimits.h"

namespace router {

/// Size of the socket's send and receive buffers and of one read.
inline constexpr int kSocketBufferSize = 65536;

} // namespace router

/// The bounds of one exchange. The defaults suit a router on the local network; tests shorten
/// them.
struct TClientLimits
{
    int ConnectTimeoutMs = platform::kConnectTimeoutMs;
    int ExchangeTimeoutMs = platform::kExchangeTimeoutMs;
    qsizetype MaxAnswerBytes = qsizetype(platform::kMaxAnswerBytes);
    /// When set, every wait ends as failed once it turns true; it must outlive the exchanges.
    const std::atomic<bool> *Cancel = nullptr;
};

/// A blocking TCP client for HTTP exchanges over one IPv4 connection: sends the request
/// bytes, reads the answer until it is complete and splits it into header and body at the
/// first empty line. Exchange keeps the connection for the next exchange when the answer's
/// framing and header allow it (HTTP/1.1 keep-alive) and opens a new one when the router has
/// closed it. Every wait is bounded by the client's limits, each exchange afresh. Not for
/// use from several threads at once.
class TClient
{
    Q_DISABLE_COPY_MOVE(TClient)
    Q_DECLARE_TR_FUNCTIONS(TClient)

public:
    TClient();
    /// Closes the connection when one is open.
    ~TClient();

    /// Bytes received by the last ReceiveBuffer; -1 before the first one after Connected.
    int BytesReceived() const { return fBytesRcvd; }
    /// Bytes sent since the connection was opened.
    quint32 BytesSent() const { return fBytesSent; }
    /// Whether a connection is open.
    bool IsOpen() const { return fConnected; }

    /// Host name or dotted IPv4 address to connect to.
    QString Host() const { return fHost; }
    /// Sets the host; a different value closes an open connection first, an equal one changes
    /// nothing.
    void SetHost(const QString &aHost);
    /// TCP port to connect to.
    int Port() const { return fPort; }
    /// Sets the port, with the same rule as SetHost.
    void SetPort(int aPort);

    /// The bounds of the exchange.
    const TClientLimits &Limits() const { return fLimits; }
    /// Replaces the bounds; they apply from the next Connected or Exchange on.
    void SetLimits(const TClientLimits &aLimits) { fLimits = aLimits; }

    /// Opens the connection (closing an open one first) and returns whether it is open.
    /// Raises TRangeError when the port lies outside 0..65535. A host of digits and dots is
    /// taken as a dotted IPv4 address, any other host is looked up by name.
    bool Connected();
    /// Shuts the connection down in both directions and closes it. Returns whether the close
    /// succeeded; when the shutdown fails it returns false and the connection stays open.
    bool DisConnected();

    /// Sends aBufSize bytes from aBuf (aFlags as for send(2); callers pass 0). Returns the
    /// bytes sent, which are added to BytesSent, or -1 when not connected or nothing could be
    /// sent before the exchange's time ran out.
    int SendBuffer(const void *aBuf, int aBufSize, int aFlags);
    /// Reads the answer until it is complete (see TAnswerFraming), the peer closes, or the
    /// exchange's time runs out. Returns the count of bytes received when an answer came or
    /// the peer closed, 0 when the peer closed without sending, -1 when not connected, on a
    /// read error, at the time limit, when the answer is larger than the limit or a line of
    /// its chunked coding longer than TChunkedDecoder::kMaxLineLength (these keep nothing of
    /// what came; Failure tells which).
    int ReceiveBuffer();
    /// Why the last ReceiveBuffer or Exchange returned -1, translated ("Antwort des Routers zu
    /// groß (mehr als 16 MB)", a time-out, no connection, …); empty after one that did not
    /// fail.
    QString Failure() const { return fFailure; }

    /// One exchange within the exchange bound: sends aRequest and receives its answer as
    /// ReceiveBuffer does, on the open connection when the router has not closed it and it
    /// is kept (the last answer allowed it) or unused (Connected), else on a new one. A kept connection that turns out closed before a byte of
    /// the answer came (the router ended it while idle, or as the request arrived) is given
    /// up and the request sent once more on a new connection; never once the answer began,
    /// never when the connection was opened for this exchange. Afterwards the connection
    /// stays open only when KeepsConnection. Returns what ReceiveBuffer returns, -1 also when
    /// no connection opens ("Keine Verbindung zum Router"). Raises TRangeError when the port
    /// lies outside 0..65535.
    int Exchange(const QByteArray &aRequest);
    /// Whether the last answer leaves the connection open for a further exchange (see
    /// TAnswerFraming::KeepsConnection; nothing came after the answer).
    bool KeepsConnection() const { return fKeep; }

    /// Header part of the answer (status line included), every line ended by CR LF. Splits
    /// the answer on first use (reading it first when no receive happened) and writes it to
    /// "temp.xml" in the private temporary folder; raises TIOError when that fails.
    QString Header();
    /// Body part of the answer, every line ended by CR LF; split like Header.
    QString Content();
    /// The body bytes exactly as they came (transfer coding included), from after the
    /// header's empty line; empty when the answer has no empty line. Split like Header. The
    /// view lasts while the client lives and receives nothing new.
    QByteArrayView Body();

    /// Status number of the first received line ("HTTP/1.1 404 Not Found" gives 404); 0 when
    /// there is no such number.
    int ResponseCode();

    /// Whether aText consists only of digits and dots (the empty text included).
    static bool IsIPAddress(const QString &aText);

private:
    bool SplitResponse();
    void EnsureSplit();
    void CloseSocket();
    bool Open();
    bool StillOpen() const;
    int RemainingMs() const;

    QByteArray fBufferStr;
    QString fFailure;
    int fBytesRcvd = -1;
    quint32 fBytesSent = 0;
    bool fConnected = false;
    bool fKeep = false;
    // of the last ReceiveBuffer: a byte of the answer came; the peer closed or reset the
    // connection
    bool fAnswerStarted = false;
    bool fPeerClosed = false;
    QString fContent;
    QString fHeader;
    QString fHost;
    int fPort = 0;
    int fSocket = -1;
    qsizetype fBodyStart = -1;
    // the body's text is made on first use: a chunked answer never needs it
    bool fContentPending = false;
    qsizetype fTextEnd = 0;
    TClientLimits fLimits;
    std::chrono::steady_clock::time_point fDeadline;
};

namespace router {

/// The private temporary folder of the user, with its trailing "/".
QString GetTempDirectory();

} // namespace router
