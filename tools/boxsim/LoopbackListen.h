#pragma once

namespace boxsim {

/// Opens a TCP socket listening on 127.0.0.1:aPort (0: a port the system picks) with a queue
/// of aBacklog, address reuse on, closed on exec. Returns the socket and sets aBoundPort to
/// the port listened on; returns -1 and leaves aBoundPort unchanged on failure.
int ListenOnLoopback(int aPort, int aBacklog, int &aBoundPort);

} // namespace boxsim
