// A plain TCP connection to the server from a chosen loopback source address (127.0.0.2, ...)
// that sends nothing: the idle or flooding client of the connection-cap tests and benchmark.
#pragma once

namespace wordgame::server::testing {

// The connected descriptor, or -1 when it cannot be made.
int SilentConnection(unsigned short port, const char* source);

}  // namespace wordgame::server::testing
