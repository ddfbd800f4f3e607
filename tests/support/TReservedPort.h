#pragma once

#include <QtGlobal>

/// A loopback port that belongs to the test for the lifetime of this object: a socket bound
/// to 127.0.0.1 on a port the system picks. It does not listen, so every connection to it is
/// refused at once, and no other program can take the port meanwhile.
class TReservedPort
{
public:
    /// Binds the socket; Port() is 0 when that failed.
    TReservedPort();
    /// Closes the socket and gives the port back.
    ~TReservedPort();
    Q_DISABLE_COPY_MOVE(TReservedPort)

    /// The reserved port, 0 when no socket could be bound.
    int Port() const { return fPort; }
    /// Turns the socket into a listener with a queue of aBacklog that never accepts, so
    /// connections beyond the queue wait for their time limit instead of being refused.
    /// False when listen fails; the port stays reserved either way.
    bool ListenWithoutAccepting(int aBacklog);
    /// True when the listener's queue holds more connections than its backlog, so that the
    /// system drops every further connection attempt; false when it does not listen.
    bool QueueFull() const;

private:
    int fSocket = -1;
    int fPort = 0;
};
