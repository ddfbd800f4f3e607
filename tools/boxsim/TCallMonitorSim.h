#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TLoopbackListener.h"

/// The router's call monitor port on 127.0.0.1: accepts any number of clients on its own
/// thread and writes every line it is given to all of them.
class TCallMonitorSim
{
    Q_DISABLE_COPY_MOVE(TCallMonitorSim)

public:
    TCallMonitorSim();
    ~TCallMonitorSim();

    /// Listens on 127.0.0.1:aPort (0: a free port) and starts serving. False on failure.
    bool Start(int aPort = 0);
    /// Stops serving and closes every connection.
    void Stop();
    /// The port listened on (after Start).
    int Port() const { return fListener.Port(); }

    /// Sends aLine followed by CR LF to every client.
    void Broadcast(const std::string &aLine);
    /// Sends aBytes unchanged to every client (blocks cut anywhere, arbitrary bytes).
    void SendRaw(const std::string &aBytes);
    /// Closes every client connection, as a restarting router does; keeps listening.
    void CloseClients();
    /// Number of connected clients.
    int ClientCount() const;
    /// Number of connections accepted so far.
    int AcceptCount() const { return fAccepted.load(); }
    /// Waits up to aTimeoutMs until at least aCount connections were accepted.
    bool WaitForAccepts(int aCount, int aTimeoutMs) const;

private:
    void Serve();

    TLoopbackListener fListener;
    std::atomic<bool> fRunning {false};
    std::atomic<int> fAccepted {0};
    mutable std::mutex fMutex;
    std::vector<int> fClients;
    std::thread fThread;
};
