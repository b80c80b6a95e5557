/*
 * Opens a blocking TCP connection over IPv4 to the local machine; a failed connect closes its
 * descriptor before -1 is returned, so the caller owns nothing but a connected socket.
 */
#include "tests/support/LoopbackSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace kvtest {

int connectToLoopback(int port) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

}  // namespace kvtest
