#pragma once

#include <atomic>

#include <functional>

#include <QByteArray>
#include <QObject>

#include "TCallEventData.h"
#include "TConnect.h"
#include "TLimits.h"
#include "TLineSplitter.h"

class QSocketNotifier;
class TCallMonitor;

/// The endpoints of a call monitor connection, as 8-bit texts.
struct TConnection
{
    QByteArray RemoteIP;
    QByteArray RemotePort;
    QByteArray RemoteHost;
    QByteArray SocketIP;
    QByteArray SocketPort;
    QByteArray SocketHost;
    QByteArray LocalIP;
    QByteArray LocalHost;
};

/// Called once per received line with its event and the line as it was split from the block.
using TOnCallEvent = std::function<void(TCallMonitor *Sender, TCallEventData aCall, const QByteArray &aMsg)>;

/// Client of the router's call monitor port. Runs entirely on the thread that made it:
/// the socket's "can read" and "closed" events arrive through a QSocketNotifier.
/// A line may arrive in several reads: the text after the last line end of a read is
/// carried over and its event comes when its line end arrives, or when the connection ends.
class TCallMonitor : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCallMonitor)

public:
    /// The router's call monitor port.
    static constexpr int kDefaultPort = 1012;
    /// Bytes taken from the socket per notification; also the longest line delivered.
    static constexpr int kReceiveSize = 1024;
    /// Keep-alive: first probe after this many idle seconds, then every interval, and the
    /// peer counts as dead after the given number of unanswered probes (about 90 s in all).
    static constexpr int kKeepAliveIdleSec = 30;
    static constexpr int kKeepAliveIntervalSec = 10;
    static constexpr int kKeepAliveProbes = 6;

    /// Makes a monitor with no host and port 0; aLimits bounds its connect attempts.
    explicit TCallMonitor(QObject *aOwner = nullptr, const TNetLimits &aLimits = TNetLimits());
    ~TCallMonitor() override;

    QByteArray Host() const { return fHost; }
    /// Stores a different host; drops an open connection first. Does not reconnect.
    void SetHost(const QByteArray &aHost);

    int Port() const { return fPort; }
    /// Stores a different port in 0..65535 (others are ignored); drops an open connection
    /// first. Does not reconnect.
    void SetPort(int aPort);

    /// Copies the endpoints into aRecord when connected; leaves it unchanged otherwise.
    void Connection(TConnection &aRecord) const;

    /// Drops any open connection (its unfinished text is delivered first, as by
    /// FlushPending) and makes a new one, which starts with nothing carried; true when it is
    /// established. Blocks while it connects and looks the endpoints' names up: Open and
    /// Adopt do the same in two halves, the first on any thread.
    bool Connected();

    /// What Open brings: the connected socket (or why there is none) and its endpoints.
    struct TOpened
    {
        TConnectResult Result;
        TConnection Endpoints;
    };
    /// The blocking half of Connected: connects to aHost:aPort with the call monitor's socket
    /// options and reads the endpoints' addresses and names. Touches no call monitor, so it
    /// runs on any thread; aCancel, when given, ends the connect wait early.
    static TOpened Open(const QByteArray &aHost, int aPort, int aConnectTimeoutMs,
                        const std::atomic<bool> *aCancel = nullptr);
    /// The other half, on this object's thread: drops any open connection as Connected does
    /// and takes aOpened's socket as the new one; true when there is one.
    bool Adopt(const TOpened &aOpened);
    /// The connect bound of this call monitor.
    int ConnectTimeoutMs() const { return fConnectTimeoutMs; }

    /// Shuts the connection down, closes it and then delivers its unfinished text as by
    /// FlushPending; false when the shutdown failed (the connection and its unfinished text
    /// are then left as they were) or the close failed.
    bool DisConnected();

    /// Whether a connection is established.
    bool IsConnected() const { return fConnected; }

    /// True when every character of aHost is a digit or a dot (also for an empty text).
    static bool IsIPAddress(const QByteArray &aHost);

    /// Handles one read from the connection, as the socket's handler does: puts the text
    /// carried from earlier reads before aRead, hands the event of each line this completes
    /// to OnCallEvent and carries the text after the last line end to the next read. Carried
    /// text that reaches kReceiveSize bytes without a line end is delivered as a line of its
    /// own. A zero byte ends the text of its own line: the bytes after it up to that line's
    /// end are dropped, and the later lines are handled as usual. Each line is handled on its
    /// own: an error while it is handled (a TConvertError from ParseCallLine, or one raised by
    /// OnCallEvent) ends that line only and goes to OnError; the later lines of the read and
    /// its unfinished end are handled as usual, and nothing is raised.
    void ReceiveBlock(const QByteArray &aRead);

    /// Delivers the unfinished line, if any (its text may be empty when a zero byte started
    /// it), as a line of its own and starts afresh with nothing carried. Errors go to OnError, as in ReceiveBlock. Called when the connection
    /// ends, before OnClosed.
    void FlushPending();

    /// The text carried from earlier reads, waiting for its line end; empty when none.
    QByteArray Pending() const { return fSplitter.Pending(); }

    /// Splits aBlock on its own into lines (SplitLines: nothing is carried from or to other
    /// blocks, no bound on a line) and hands each line's event to OnCallEvent.
    /// A conversion failure stops the block at that line and is raised (TConvertError).
    void ParseData(const QByteArray &aBlock);

    /// Handler of every line.
    TOnCallEvent OnCallEvent;
    /// Called after the router closed the connection or it died (it is then closed here),
    /// once its unfinished text has been delivered.
    std::function<void()> OnClosed;
    /// Called with the message of an error raised while a received block was handled.
    std::function<void(const QString &aMessage)> OnError;

private slots:
    void SocketReadable();

private:
    void CloseSocket();
    void Deliver(const QByteArray &aLine);
    void Guarded(const std::function<void()> &aStep);

    bool fConnected = false;
    TConnection fConnection;
    QByteArray fHost;
    int fPort = 0;
    int fSocket = -1;
    int fConnectTimeoutMs;
    // the last Connected made a socket but no connection; it counts as one that is over
    bool fAttemptFailed = false;
    QSocketNotifier *fNotifier = nullptr;
    TLineSplitter fSplitter {kReceiveSize};
};
