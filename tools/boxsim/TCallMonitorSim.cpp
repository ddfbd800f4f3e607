/*
 * Serves simulated call monitor clients from one thread that polls a wake socket, the listener and
 * every client, accepting newcomers and reading only to notice closes. Test threads meanwhile call
 * Broadcast, SendRaw and CloseClients, so the client list is guarded by fMutex while fRunning and
 * fAccepted are atomics.
 */
#include "TCallMonitorSim.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TCallMonitorSim::TCallMonitorSim() = default;

TCallMonitorSim::~TCallMonitorSim()
{
    Stop();
}

bool TCallMonitorSim::Start(int aPort)
{
    if (!fListener.Open(aPort, 16))
        return false;
    fRunning = true;
    fThread = std::thread(&TCallMonitorSim::Serve, this);
    return true;
}

void TCallMonitorSim::Stop()
{
    // The exchange lets Stop run its steps once, whether called from a test or the destructor, and
    // do nothing when Start never succeeded.
    if (!fRunning.exchange(false))
        return;
    fListener.Wake();
    fThread.join();
    // Clients close only after the join, so the serving thread never polls or reads a descriptor
    // closed under it.
    CloseClients();
    fListener.Close();
}

void TCallMonitorSim::Serve()
{
    while (fRunning) {
        // The poll list is rebuilt each round from the client list under the lock, so a client
        // added meanwhile is watched within 200 ms.
        std::vector<pollfd> watched {{fListener.WakeSocket(), POLLIN, 0}, {fListener.Socket(), POLLIN, 0}};
        {
            std::lock_guard<std::mutex> lock(fMutex);
            for (const int client : fClients)
                watched.push_back({client, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), 200) <= 0)
            continue;
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(fListener.Socket(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                std::lock_guard<std::mutex> lock(fMutex);
                fClients.push_back(client);
                ++fAccepted;
            }
        }
        // clients only listen; anything they send is dropped, and a close removes them
        for (size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents)
                continue;
            char sink[256];
            // MSG_DONTWAIT keeps a spurious wakeup from blocking; 0 bytes means the client closed,
            // and errors other than EAGAIN or EINTR drop it too.
            const ssize_t got = ::recv(watched[i].fd, sink, sizeof sink, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                std::lock_guard<std::mutex> lock(fMutex);
                for (auto it = fClients.begin(); it != fClients.end(); ++it) {
                    if (*it == watched[i].fd) {
                        ::close(*it);
                        fClients.erase(it);
                        break;
                    }
                }
            }
        }
    }
}

void TCallMonitorSim::Broadcast(const std::string &aLine)
{
    SendRaw(aLine + "\r\n");
}

void TCallMonitorSim::SendRaw(const std::string &aBytes)
{
    std::lock_guard<std::mutex> lock(fMutex);
    for (const int client : fClients) {
        size_t sent = 0;
        while (sent < aBytes.size()) {
            // MSG_NOSIGNAL turns a write to a gone client into an error instead of SIGPIPE; that
            // client is then skipped and the rest still get the bytes.
            const ssize_t n = ::send(client, aBytes.data() + sent, aBytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += size_t(n);
        }
    }
}

void TCallMonitorSim::CloseClients()
{
    std::lock_guard<std::mutex> lock(fMutex);
    for (const int client : fClients)
        ::close(client);
    fClients.clear();
}

int TCallMonitorSim::ClientCount() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    return int(fClients.size());
}

bool TCallMonitorSim::WaitForAccepts(int aCount, int aTimeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    // fAccepted counts every accept ever made, so clients that already left still count; it is
    // checked every 5 ms.
    while (fAccepted.load() < aCount) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
