#include "TReservedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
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
