#pragma once

#include <string>
#include <vector>

#include "Classes/entities/KVUtils.h"

namespace kvtest {

// The sign-in redirects a fitness service's client must refuse without asking for a token: the
// service's refusal (with or without a code), no state, and a state of another sign-in.
struct RefusedRedirect {
    const char* name;
    // "STATE" stands for the state of the sign-in page.
    std::string query;
    // The error's reason key, after the service's prefix ("rkEr_", "uaEr_").
    const char* reason;

    static std::vector<RefusedRedirect> cases() {
        return {{"refused", "error=Access_Denied&state=STATE", "access_denied"},
                {"refused with a code", "error=access_denied&code=c&state=STATE", "access_denied"},
                {"no state", "code=c", "state"},
                {"other state", "code=c&state=0123", "state"}};
    }

    // The redirect to `redirectURI` that answers the sign-in page `page` this way.
    std::string url(const std::string& redirectURI, const std::string& page) const {
        const std::string state =
            KVUtils::paramsFromUrlQuery(page.substr(page.find('?') + 1)).at("state");
        std::string q = query;
        if (const auto at = q.find("STATE"); at != std::string::npos) q.replace(at, 5, state);
        return redirectURI + "?" + q;
    }
};

}  // namespace kvtest
