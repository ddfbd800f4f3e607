/*
 * Keeps one TCP connection to the router's call monitor and turns what arrives into call events
 * for callbacks. Open connects with keep-alive set and gathers the addresses of both ends. Adopt
 * closes any old socket, flushes the unfinished line and watches the new socket with a notifier.
 * Each block that arrives is split into lines, and each line is parsed and handed to OnCallEvent
 * behind its own guard, so an exception goes to OnError. A closed or broken connection flushes the
 * last partial line before OnClosed is called.
 */
#include "TCallMonitor.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "TCallMonitorLog.h"
#include "TConnect.h"
#include "TError.h"
#include "TLineSplitter.h"
#include "TPlainText.h"

namespace {

QByteArray DottedAddress(const sockaddr_in &aAddress)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &aAddress.sin_addr, text, sizeof text);
    return QByteArray(text);
}

// NI_NAMEREQD makes a missing name an error, so an address without a name gives empty text rather
// than the dotted address again.
QByteArray ReverseLookup(const sockaddr_in &aAddress)
{
    char name[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&aAddress), sizeof aAddress, name, sizeof name, nullptr, 0,
                    NI_NAMEREQD)
        != 0)
        return QByteArray();
    return QByteArray(name);
}

// the addresses and names of both ends of a connected socket, and of this computer
TConnection Endpoints(int aSocket)
{
    TConnection endpoints;
    sockaddr_in address {};
    socklen_t length = sizeof address;
    if (getpeername(aSocket, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
        endpoints.RemoteIP = DottedAddress(address);
        endpoints.RemotePort = QByteArray::number(ntohs(address.sin_port));
        endpoints.RemoteHost = ReverseLookup(address);
    }
    length = sizeof address;
    if (getsockname(aSocket, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
        endpoints.SocketIP = DottedAddress(address);
        endpoints.SocketPort = QByteArray::number(ntohs(address.sin_port));
        endpoints.SocketHost = ReverseLookup(address);
    }
    char ownName[256] = {};
    // One byte is held back so the name stays terminated even when truncated; on failure the own
    // address and name stay empty.
    if (gethostname(ownName, sizeof ownName - 1) != 0)
        return endpoints;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    addrinfo *found = nullptr;
    if (getaddrinfo(ownName, nullptr, &hints, &found) != 0 || !found)
        return endpoints;
    // Only the first IPv4 result is used; the canonical name falls back to the host's own name.
    endpoints.LocalIP = DottedAddress(*reinterpret_cast<sockaddr_in *>(found->ai_addr));
    endpoints.LocalHost = QByteArray(found->ai_canonname ? found->ai_canonname : ownName);
    freeaddrinfo(found);
    return endpoints;
}

} // namespace

TCallMonitor::TCallMonitor(QObject *aOwner, const TNetLimits &aLimits)
    : QObject(aOwner)
    , fConnectTimeoutMs(aLimits.ConnectTimeoutMs)
{
}

TCallMonitor::~TCallMonitor()
{
    CloseSocket();
}

void TCallMonitor::SetHost(const QByteArray &aHost)
{
    // A change while connected ends the connection first; the new host counts only from the next
    // Connected call.
    if (aHost == fHost)
        return;
    if (fConnected)
        DisConnected();
    fHost = aHost;
}

void TCallMonitor::SetPort(int aPort)
{
    // Out-of-range ports are ignored and the old one is kept.
    if (aPort == fPort || aPort < 0 || aPort > 65535)
        return;
    if (fConnected)
        DisConnected();
    fPort = aPort;
}

void TCallMonitor::Connection(TConnection &aRecord) const
{
    // Leaves aRecord untouched when not connected.
    if (fConnected)
        aRecord = fConnection;
}

bool TCallMonitor::IsIPAddress(const QByteArray &aHost)
{
    return platform::IsDigitsAndDots(aHost);
}

bool TCallMonitor::Connected()
{
    // Blocks until connected, failed or timed out.
    return Adopt(Open(fHost, fPort, fConnectTimeoutMs));
}

TCallMonitor::TOpened TCallMonitor::Open(const QByteArray &aHost, int aPort, int aConnectTimeoutMs,
                                         const std::atomic<bool> *aCancel)
{
    TOpened opened;
    opened.Result = platform::ConnectTcp(
        aHost, aPort, aConnectTimeoutMs,
        [](int aSocket) {
            // The receive buffer matches the size SocketReadable reads at once.
            const int receiveSize = kReceiveSize;
            setsockopt(aSocket, SOL_SOCKET, SO_RCVBUF, &receiveSize, sizeof receiveSize);
            // a router that loses power leaves a half-open connection; the probes notice it
            const int on = 1;
            const int idle = kKeepAliveIdleSec;
            const int interval = kKeepAliveIntervalSec;
            const int probes = kKeepAliveProbes;
            setsockopt(aSocket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
            setsockopt(aSocket, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
            setsockopt(aSocket, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
            setsockopt(aSocket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
            return true;
        },
        aCancel);
    if (opened.Result) {
        opened.Endpoints = Endpoints(opened.Result.Socket);
        qCDebug(LogCallMonitor).noquote() << "connected to" << aHost << "port" << aPort;
    } else {
        qCDebug(LogCallMonitor).noquote()
            << "no connection to" << aHost << "port" << aPort << "-" << opened.Result.Reason;
    }
    return opened;
}

bool TCallMonitor::Adopt(const TOpened &aOpened)
{
    // Any present connection is ended and its rest delivered before the attempt's result counts,
    // even when the attempt failed.
    if (fConnected)
        DisConnected();
    fConnected = false;
    CloseSocket();
    // what the old connection left unfinished is its own line, never the start of the new one's
    FlushPending();

    const TConnectResult &connection = aOpened.Result;
    // a failed attempt leaves a connection that is over rather than none (see DisConnected)
    fAttemptFailed = !connection && connection.Error != TConnectError::Socket;
    if (!connection)
        return false;
    fSocket = connection.Socket;

    // Owned by this object; read readiness calls SocketReadable on the event loop.
    fNotifier = new QSocketNotifier(fSocket, QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &TCallMonitor::SocketReadable);
    fConnected = true;
    fConnection = aOpened.Endpoints;
    return true;
}

bool TCallMonitor::DisConnected()
{
    // std::exchange clears the flag, so only the first call after a failed attempt returns true.
    if (fSocket < 0 && std::exchange(fAttemptFailed, false)) {
        FlushPending();
        return true;
    }
    if (fSocket < 0 || ::shutdown(fSocket, SHUT_RDWR) != 0) {
        // a socket that is gone or was never connected cannot carry a connection any more
        if (fSocket >= 0 && errno == ENOTCONN) {
            fConnected = false;
            CloseSocket();
            FlushPending();
            return true;
        }
        return false;
    }
    fConnected = false;
    if (fNotifier) {
        fNotifier->setEnabled(false);
        fNotifier->deleteLater();
        fNotifier = nullptr;
    }
    // Returns whether close succeeded; the socket is forgotten either way.
    const bool closed = ::close(fSocket) == 0;
    fSocket = -1;
    FlushPending();
    return closed;
}

void TCallMonitor::CloseSocket()
{
    if (fNotifier) {
        fNotifier->setEnabled(false);
        // the notifier may be delivering the very signal that led here
        fNotifier->deleteLater();
        fNotifier = nullptr;
    }
    if (fSocket >= 0) {
        ::close(fSocket);
        fSocket = -1;
    }
}

void TCallMonitor::SocketReadable()
{
    char buffer[kReceiveSize] = {};
    ssize_t received;
    do {
        // The read is retried when a signal interrupts it.
        received = ::recv(fSocket, buffer, sizeof buffer, 0);
    } while (received < 0 && errno == EINTR);

    // Nothing to read yet, so a spurious wake-up changes nothing.
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (received <= 0) {
        // 0: the router closed the connection; an error: it died (reset, keep-alive gave up)
        if (received == 0)
            qCDebug(LogCallMonitor) << "the router closed the connection";
        else
            qCDebug(LogCallMonitor) << "the connection broke:" << std::strerror(errno);
        // State is cleared and the unfinished line delivered before OnClosed, so the callback sees
        // a closed monitor with no line left.
        fConnected = false;
        CloseSocket();
        FlushPending();
        if (OnClosed)
            OnClosed();
        return;
    }
    // received is at most kReceiveSize here, so the int cast keeps its value.
    ReceiveBlock(QByteArray(buffer, int(received)));
}

void TCallMonitor::ReceiveBlock(const QByteArray &aRead)
{
    // each line behind its own guard: an error costs only the line that raised it
    for (const QByteArray &line : fSplitter.Split(aRead))
        Guarded([this, &line] { Deliver(line); });
}

void TCallMonitor::FlushPending()
{
    // Without unfinished bytes there is nothing to deliver, so no empty line is made up.
    if (!fSplitter.Unfinished())
        return;
    const QByteArray rest = fSplitter.Finish();
    Guarded([this, &rest] { Deliver(rest); });
}

void TCallMonitor::ParseData(const QByteArray &aBlock)
{
    // Unlike ReceiveBlock there is no guard and no pending rest: an exception from one line
    // reaches the caller and stops the lines after it.
    for (const QByteArray &line : platform::SplitLines(aBlock))
        Deliver(line);
}

void TCallMonitor::Deliver(const QByteArray &aLine)
{
    // ParseCallLine may raise; the log entry then never appears, since it comes after the parse.
    const TCallEventData event = callmonitor::ParseCallLine(aLine);
    qCDebug(LogCallMonitor).noquote() << "line of" << aLine.size() << "bytes: event" << event.EventType << "connection"
                                      << event.ConnectionID << "remote" << platform::LogNumber(event.RemoteNumber)
                                      << "local" << platform::LogNumber(event.LocalNumber) << "extension"
                                      << event.Extension;
    if (OnCallEvent)
        OnCallEvent(this, event, aLine);
}

void TCallMonitor::Guarded(const std::function<void()> &aStep)
{
    // Exceptions other than TError and std::exception pass through; without OnError the message is
    // dropped.
    try {
        aStep();
    } catch (const TError &error) {
        if (OnError)
            OnError(error.Message());
    } catch (const std::exception &error) {
        if (OnError)
            OnError(QString::fromLocal8Bit(error.what()));
    }
}
