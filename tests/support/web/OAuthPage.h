#pragma once

#include <string>

#include "tests/support/web/LoopbackPeer.h"

namespace fnd {
class ManualRunLoop;
}

namespace kvtest {

// A fitness service's authorisation page, both ends: the peer's answer and the person's
// browser that follows it.
class OAuthPage {
  public:
    // A 302 to the request's redirect URI with `code` (or "error" = `refusal` when that is set)
    // and the request's "state"; 400 when the request is not a code request of `clientId`.
    static PeerReply answer(const PeerRequest& request, const std::string& clientId,
                            const std::string& code, const std::string& refusal);
    // Where the page sends the browser; empty when it does not.
    static std::string follow(fnd::ManualRunLoop& loop, const std::string& page);
};

}  // namespace kvtest
