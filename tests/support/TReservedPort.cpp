#include "TReservedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

TReservedPort::TReservedPort()
{
    fSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fSocket < 0)
        return;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(fSocket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fSocket);
        fSocket = -1;
        return;
    }
    fPort = ntohs(address.sin_port);
}

TReservedPort::~TReservedPort()
{
    if (fSocket >= 0)
        ::close(fSocket);
}

bool TReservedPort::ListenWithoutAccepting(int aBacklog)
{
    return fSocket >= 0 && ::listen(fSocket, aBacklog) == 0;
}

bool TReservedPort::QueueFull() const
{
    // for a listener, Linux reports the connections waiting to be accepted as tcpi_unacked
    // and the backlog as tcpi_sacked; a SYN is dropped once the first is above the second
    tcp_info info {};
    socklen_t length = sizeof info;
    return fSocket >= 0 && ::getsockopt(fSocket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0
        && info.tcpi_unacked > info.tcpi_sacked;
}
