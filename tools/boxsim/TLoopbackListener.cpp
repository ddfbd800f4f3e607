/*
 * Opens a TCP listening socket on the loopback address next to a pipe whose read end acts as a
 * wake signal. Open creates the pipe first and then the socket. Close releases all three
 * descriptors from any state, so a failed Open leaves nothing open. Once Wake writes its byte,
 * nothing reads it, so the pipe stays readable and every later poll on WakeSocket() returns at
 * once, SendAll's included.
 */
#include "TLoopbackListener.h"

#include <cerrno>
#include <cstdint>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int ListenOnLoopback(int aPort, int aBacklog, int &aBoundPort)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return -1;
    const int yes = 1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(aPort));
    socklen_t length = sizeof address;
    // Each step runs only if the one before it succeeded. getsockname reads back the port actually
    // bound, which is the only way to learn it when aPort is 0.
    if (::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0
        || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, aBacklog) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(listener);
        return -1;
    }
    aBoundPort = ntohs(address.sin_port);
    return listener;
}

} // namespace

TLoopbackListener::~TLoopbackListener()
{
    Close();
}

bool TLoopbackListener::Open(int aPort, int aBacklog)
{
    Close();
    if (::pipe2(fWake, O_CLOEXEC) != 0) {
        fWake[0] = fWake[1] = -1;
        return false;
    }
    fSocket = ListenOnLoopback(aPort, aBacklog, fPort);
    if (fSocket < 0) {
        Close();
        return false;
    }
    return true;
}

void TLoopbackListener::Wake()
{
    const char byte = 'x';
    [[maybe_unused]] const ssize_t written = ::write(fWake[1], &byte, 1);
}

void TLoopbackListener::Close()
{
    // Each descriptor is reset to -1 after closing, so Close may run any number of times, as Open
    // and the destructor do.
    for (int *socket : {&fSocket, &fWake[0], &fWake[1]}) {
        if (*socket >= 0)
            ::close(*socket);
        *socket = -1;
    }
}

bool TLoopbackListener::SendAll(int aSocket, const char *aData, qsizetype aSize) const
{
    qsizetype sent = 0;
    while (sent < aSize) {
        const ssize_t count = ::send(aSocket, aData + sent, size_t(aSize - sent), MSG_NOSIGNAL);
        if (count > 0) {
            sent += count;
            continue;
        }
        // An interrupted or would-block send, and a send of zero bytes, fall through to the wait
        // below. MSG_NOSIGNAL makes a vanished peer an error here rather than a signal.
        if (count < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        pollfd entries[2] = {{aSocket, POLLOUT, 0}, {WakeSocket(), POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0 && errno != EINTR)
            return false;
        if (entries[1].revents != 0)
            return false;
    }
    return true;
}
