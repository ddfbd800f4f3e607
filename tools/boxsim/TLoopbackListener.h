#pragma once

#include <QtGlobal>

/// A TCP socket listening on 127.0.0.1 with a wake pipe beside it: a server thread waits on
/// both, and Wake() ends every such wait at once (the byte stays in the pipe).
class TLoopbackListener
{
    Q_DISABLE_COPY_MOVE(TLoopbackListener)

public:
    TLoopbackListener() = default;
    ~TLoopbackListener();

    /// Listens on 127.0.0.1:aPort (0: a port the system picks) with a queue of aBacklog,
    /// address reuse on, closed on exec. False, with nothing open, when that fails.
    bool Open(int aPort, int aBacklog);
    /// Makes the wake pipe readable, for good.
    void Wake();
    /// Closes socket and pipe.
    void Close();

    /// The listening socket and the pipe's reading end; -1 while closed.
    int Socket() const { return fSocket; }
    int WakeSocket() const { return fWake[0]; }
    /// The port listened on; 0 until opened.
    int Port() const { return fPort; }

    /// Sends aSize bytes of aData on aSocket (one of this listener's connections), waiting
    /// while the peer does not read; false when the connection fails or Wake() was called.
    bool SendAll(int aSocket, const char *aData, qsizetype aSize) const;

private:
    int fSocket = -1;
    int fWake[2] = {-1, -1};
    int fPort = 0;
};
