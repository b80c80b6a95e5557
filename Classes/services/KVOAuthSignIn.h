#pragma once

#include <string>

#include "Classes/entities/KVUtils.h"

// The authorisation-code sign-in of a fitness service, between its page and its redirect. The
// page is opened with a random state, and only a redirect that brings that state back ends the
// sign-in: any other page could otherwise push a code of another account in. An "error" in the
// redirect wins over a code it also carries, so a refused sign-in never exchanges a code.
class KVOAuthSignIn {
  public:
    struct Redirect {
        enum class Kind {
            // Neither a code nor an error: nothing happens.
            Nothing,
            // `text`: "state" for a missing or other state, else the service's error in lower case.
            Refused,
            // `text`: the code to exchange for the tokens.
            Code
        };
        Kind kind = Kind::Nothing;
        std::string text;
    };

    // The page's address with `params` and a fresh state; empty (and no sign-in under way) when
    // the system gives no randomness.
    const std::string& begin(const std::string& page, URLParams params);
    // The page of the sign-in under way; empty when none.
    const std::string& authorizationURL() const { return url_; }
    // What the redirect brings. A redirect with the sign-in's state ends it.
    Redirect finish(const std::string& redirectURL);
    // Forgets the sign-in under way: a redirect that comes later is refused.
    void cancel();

    static std::string lower(std::string text);

  private:
    std::string state_;
    std::string url_;
};
