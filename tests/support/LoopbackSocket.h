#pragma once

namespace kvtest {

// A socket connected to `port` on this machine's loopback address, for tests that speak to a
// server byte by byte; -1 when it cannot connect. The caller closes it.
int connectToLoopback(int port);

}  // namespace kvtest
