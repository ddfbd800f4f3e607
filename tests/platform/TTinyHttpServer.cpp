#include "TTinyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

TTinyHttpServer::TTinyHttpServer(THandler aHandler)
    : fHandler(std::move(aHandler))
{
}

TTinyHttpServer::~TTinyHttpServer()
{
    Stop();
}

bool TTinyHttpServer::Start()
{
    // The pipe is the wake channel that Stop writes to and every wait watches.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    fWakeRead = pipeEnds[0];
    fWakeWrite = pipeEnds[1];

    fListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fListener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, and getsockname reads it back into fPort.
    address.sin_port = 0;
    if (::bind(fListener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(fListener, 8) != 0)
        return false;
    socklen_t length = sizeof address;
    if (::getsockname(fListener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    fPort = ntohs(address.sin_port);
    // listen() has returned, so clients can connect from here on even before the thread runs
    fThread = std::thread([this] { Serve(); });
    return true;
}

void TTinyHttpServer::Stop()
{
    if (fThread.joinable()) {
        const char wake = 'x';
        // The byte is never read, so the pipe stays readable and every later wait returns false.
        // That ends both Serve and any connection in progress.
        [[maybe_unused]] const auto written = ::write(fWakeWrite, &wake, 1);
        fThread.join();
    }
    // Each descriptor is closed once and then set to -1, so the second Stop that the destructor
    // makes after an explicit one does nothing.
    for (int *socket : {&fListener, &fWakeRead, &fWakeWrite}) {
        if (*socket >= 0)
            ::close(*socket);
        *socket = -1;
    }
}

std::string TTinyHttpServer::Url(const std::string &aPath) const
{
    return "http://127.0.0.1:" + std::to_string(fPort) + aPath;
}

std::string TTinyHttpServer::LastRequestHead() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fLastRequestHead;
}

std::string TTinyHttpServer::Response(int aStatus, const std::string &aReason, const std::string &aBody,
                                      const std::string &aExtraHeaders)
{
    // aExtraHeaders must end each header with CRLF, because it is joined directly before the
    // Connection header.
    return "HTTP/1.1 " + std::to_string(aStatus) + " " + aReason + "\r\n" + "Content-Length: "
        + std::to_string(aBody.size()) + "\r\n" + aExtraHeaders + "Connection: close\r\n\r\n" + aBody;
}

// Waits until aSocket can be read (data or end of stream). False when the server is stopping.
bool TTinyHttpServer::WaitReadable(int aSocket) const
{
    pollfd watched[2] = {{aSocket, POLLIN, 0}, {fWakeRead, POLLIN, 0}};
    while (true) {
        // A timeout of -1 waits without limit, and a signal interruption simply waits again.
        const int ready = ::poll(watched, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // The wake pipe wins even when aSocket is readable at the same time.
        if (ready < 0 || (watched[1].revents & POLLIN))
            return false;
        return true;
    }
}

void TTinyHttpServer::Serve()
{
    while (WaitReadable(fListener)) {
        // A failed accept just goes back to waiting.
        const int client = ::accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Connections are served one after another, and each is closed once its answer has been
        // sent.
        HandleConnection(client);
        ::close(client);
    }
}

void TTinyHttpServer::HandleConnection(int aClient)
{
    std::string head;
    char buffer[4096];
    // Reads until the blank line that ends the head; anything received after it, such as a body,
    // is dropped.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (!WaitReadable(aClient))
            return;
        const ssize_t received = ::recv(aClient, buffer, sizeof buffer, 0);
        if (received <= 0)
            return;
        head.append(buffer, static_cast<size_t>(received));
    }
    head.resize(head.find("\r\n\r\n"));
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fLastRequestHead = head;
    }
    ++fRequestCount;

    // request line: "GET <path> HTTP/1.1"
    const size_t firstBlank = head.find(' ');
    // Without a second blank, npos minus firstBlank minus 1 is a huge length, and substr then
    // takes the rest of the head.
    const size_t secondBlank = head.find(' ', firstBlank + 1);
    const std::string path = firstBlank == std::string::npos ? std::string()
                                                             : head.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    // The handler runs on the server thread and gets only the path.
    const TAnswer answer = fHandler(path);
    if (answer.fKind == TAnswer::TKind::CloseWithoutAnswer)
        return;

    size_t sent = 0;
    while (sent < answer.fRaw.size()) {
        // MSG_NOSIGNAL turns a send to a closed client into an error instead of a SIGPIPE.
        const ssize_t written = ::send(aClient, answer.fRaw.data() + sent, answer.fRaw.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return;
        sent += static_cast<size_t>(written);
    }
    // The connection stays open until the client closes it or Stop wakes the wait.
    if (answer.fKind == TAnswer::TKind::StallAfterRaw) {
        // the client ends the exchange by closing; swallow anything else it sends
        while (WaitReadable(aClient) && ::recv(aClient, buffer, sizeof buffer, 0) > 0) {
        }
    }
}
