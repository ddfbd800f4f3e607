/*
 * Opens an IPv4 TCP connection with a bounded wait and optional cancellation. ConnectTcp resolves
 * the host, creates the socket, lets the caller's setup adjust it, makes it non-blocking and waits
 * for the connect through WaitForSocket, which also serves later bounded waits on the socket. Each
 * failure returns an error kind, the errno value (0 where none applies) and a translated reason,
 * and closes any socket already made; on success the caller receives the socket, still
 * non-blocking.
 */
#include "TConnect.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>

#include "TPlainText.h"

namespace {

using TClock = std::chrono::steady_clock;

QString SystemText(int aError)
{
    return QString::fromLocal8Bit(std::strerror(aError));
}

QString Endpoint(const QByteArray &aHost, int aPort)
{
    return QString::fromUtf8(aHost) + u':' + QString::number(aPort);
}

TConnectResult Failed(TConnectError aError, int aSystemError, const QString &aReason)
{
    TConnectResult result;
    result.Error = aError;
    result.SystemError = aSystemError;
    result.Reason = aReason;
    return result;
}

// Only IPv4 is resolved: a host of digits and dots goes to inet_aton, and any other name goes to
// getaddrinfo limited to AF_INET, whose first result is taken.
bool Resolve(const QByteArray &aHost, in_addr &aAddress)
{
    if (platform::IsDigitsAndDots(aHost)) {
        // inet_aton reads the dotted forms inet_addr reads ("127.1" included), but keeps
        // 255.255.255.255 apart from "no address"
        return ::inet_aton(aHost.constData(), &aAddress) != 0;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(aHost.constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    aAddress = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

} // namespace

namespace platform {

TConnectResult ConnectTcp(const QByteArray &aHost, int aPort, int aTimeoutMs, const TSocketSetup &aSetup,
                          const std::atomic<bool> *aCancel)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(aPort));
    if (!Resolve(aHost, address.sin_addr))
        return Failed(
            TConnectError::Address, 0,
            QCoreApplication::translate("TConnect", "Die Adresse %1 ist nicht bekannt").arg(QString::fromUtf8(aHost)));

    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (socket < 0) {
        const int error = errno;
        return Failed(TConnectError::Socket, error,
                      QCoreApplication::translate("TConnect", "Kein Socket: %1").arg(SystemText(error)));
    }
    // Every failure after the socket exists goes through this lambda, so the descriptor is closed
    // before the result is returned.
    const auto fail = [socket](TConnectError aError, int aSystemError, const QString &aReason) {
        ::close(socket);
        return Failed(aError, aSystemError, aReason);
    };
    // A setup callback that returns false ends the attempt as a Socket error.
    if (aSetup && !aSetup(socket))
        return fail(TConnectError::Socket, errno,
                    QCoreApplication::translate("TConnect", "Der Socket lässt sich nicht einstellen: %1")
                        .arg(SystemText(errno)));
    // a non-blocking socket lets the connect, and every later wait, be bounded by poll
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail(TConnectError::Socket, errno,
                    QCoreApplication::translate("TConnect", "Der Socket lässt sich nicht einstellen: %1")
                        .arg(SystemText(errno)));

    // On a non-blocking socket connect normally returns EINPROGRESS; an immediate success skips
    // the wait and goes straight to the result.
    if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        const int error = errno;
        if (error != EINPROGRESS)
            return fail(TConnectError::Connect, error,
                        QCoreApplication::translate("TConnect", "Keine Verbindung zu %1: %2")
                            .arg(Endpoint(aHost, aPort), SystemText(error)));
        // A timeout and a cancellation both come back from WaitForSocket as false, and both are
        // reported as Timeout with no system error.
        if (!WaitForSocket(socket, POLLOUT, aTimeoutMs, aCancel))
            return fail(TConnectError::Timeout, 0,
                        QCoreApplication::translate("TConnect", "Keine Verbindung zu %1 innerhalb von %2 ms")
                            .arg(Endpoint(aHost, aPort), QString::number(aTimeoutMs)));
        // Becoming writable only means the attempt has ended; SO_ERROR tells whether it succeeded,
        // for example ECONNREFUSED when nothing listens on the port.
        int result = 0;
        socklen_t length = sizeof result;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &result, &length) != 0)
            result = errno;
        if (result != 0)
            return fail(TConnectError::Connect, result,
                        QCoreApplication::translate("TConnect", "Keine Verbindung zu %1: %2")
                            .arg(Endpoint(aHost, aPort), SystemText(result)));
    }
    TConnectResult connected;
    connected.Socket = socket;
    return connected;
}

bool WaitForSocket(int aSocket, short aEvents, int aTimeoutMs, const std::atomic<bool> *aCancel)
{
    // The deadline is fixed once, so a retry after EINTR or after a wait slice uses only the time
    // that is left; a timeout of 0 or less returns false without polling.
    const auto deadline = TClock::now() + std::chrono::milliseconds(aTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0 || (aCancel && aCancel->load()))
            return false;
        pollfd entry {aSocket, aEvents, 0};
        // With a cancel flag the wait runs in slices of at most kCancelCheckMs, so a raised flag
        // is noticed within one slice; without a flag it waits for the whole remaining time at
        // once.
        const int ready = ::poll(&entry, 1, aCancel ? int(qMin<qint64>(left, kCancelCheckMs)) : int(left));
        // poll also counts an error or hang-up on the socket as ready, so true means only that the
        // wait ended.
        if (ready > 0)
            return true;
        // A signal that interrupts poll just repeats the loop; a result of zero means the slice
        // elapsed, and the loop checks the time and the flag again.
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace platform
