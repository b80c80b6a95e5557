#pragma once

#include <string>

#include <curl/curl.h>

namespace net {

// Certificate authorities trusted by a test program for its loopback peers. Once one is added
// they take the place of the system's bundle file; the program adds none and trusts the
// system's store alone.
class TrustedCas {
  public:
    TrustedCas() = delete;

    // A PEM certificate; false when the text holds none.
    static bool add(const std::string& pem);
    // Makes the transfer trust the added authorities; nothing when none was added.
    static void apply(CURL* easy);
};

}  // namespace net
