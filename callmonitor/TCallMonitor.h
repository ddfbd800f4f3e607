#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>

#include "TCallEventData.h"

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
class TCallMonitor : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCallMonitor)

public:
    /// The router's call monitor port.
    static constexpr int kDefaultPort = 1012;
    /// Bound of one connect attempt; the system's own bound is two minutes.
    static constexpr int kConnectTimeoutMs = 5000;
    /// Bytes taken from the socket per notification.
    static constexpr int kReceiveSize = 1024;
    /// Keep-alive: first probe after this many idle seconds, then every interval, and the
    /// peer counts as dead after the given number of unanswered probes (about 90 s in all).
    static constexpr int kKeepAliveIdleSec = 30;
    static constexpr int kKeepAliveIntervalSec = 10;
    static constexpr int kKeepAliveProbes = 6;

    explicit TCallMonitor(QObject *aOwner = nullptr);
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

    /// Drops any open connection and makes a new one; true when it is established.
    bool Connected();

    /// Shuts the connection down and closes it; false when the shutdown failed (the
    /// connection is then left as it was) or the close failed.
    bool DisConnected();

    /// Whether a connection is established.
    bool IsConnected() const { return fConnected; }

    /// True when every character of aHost is a digit or a dot (also for an empty text).
    static bool IsIPAddress(const QByteArray &aHost);

    /// Splits a received block into lines and hands each line's event to OnCallEvent.
    /// A conversion failure stops the block at that line and is raised (TConvertError).
    void ParseData(const QByteArray &aBlock);

    /// Handler of every line.
    TOnCallEvent OnCallEvent;
    /// Called after the router closed the connection or it died (it is then closed here).
    std::function<void()> OnClosed;
    /// Called with the message of an error raised while a received block was handled.
    std::function<void(const QString &aMessage)> OnError;

    /// Shortens the connect bound (tests).
    void SetConnectTimeout(int aMilliseconds) { fConnectTimeoutMs = aMilliseconds; }

private slots:
    void SocketReadable();

private:
    void CloseSocket();
    void FillConnection();

    bool fConnected = false;
    TConnection fConnection;
    QByteArray fHost;
    int fPort = 0;
    int fSocket = -1;
    int fConnectTimeoutMs = kConnectTimeoutMs;
    QSocketNotifier *fNotifier = nullptr;
};
