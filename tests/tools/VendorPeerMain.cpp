// The vendor's server on the loopback interface, for walking the program's server screens by
// hand: prints the address to put into the settings file's "vendorServerUrl" and writes the
// certificate of the throwaway authority that signed it, which the program must trust.
//
//   kv_vendor_peer WORD CA_FILE [LOGIN PASSWORD EMAIL]
#include <csignal>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "tests/support/web/TestCa.h"
#include "tests/support/web/VendorServerPeer.h"

namespace {

volatile std::sig_atomic_t stopping = 0;

void stop(int) {
    stopping = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 6) {
        std::cerr << "usage: kv_vendor_peer WORD CA_FILE [LOGIN PASSWORD EMAIL]\n";
        return 2;
    }
    kvtest::VendorServerPeer server(argv[1]);
    if (argc == 6) server.addAccount(argv[3], {.password = argv[4], .email = argv[5]});
    std::ofstream(argv[2]) << kvtest::TestCa::shared().certPem();
    std::cout << server.baseUrl() << std::endl;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    while (stopping == 0) pause();
    for (const auto& call : server.calls()) std::cout << call.service << "\n";
    return 0;
}
