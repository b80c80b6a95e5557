#pragma once

#include <string>
#include <vector>

// A device service or web-service client (GPS, health store, watch session, the two fitness
// services). This form is inert: it reports "not available" and
// keeps what start-up hands it.
class KVServiceClient {
  public:
    KVServiceClient(std::string name, std::string authRedirectURI = {},
                    std::string accessToken = {});

    const std::string& name() const { return name_; }
    bool isAvailable() const { return false; }
    const std::string& authRedirectURI() const { return authRedirectURI_; }
    // The redirect URI's scheme in lower case; empty for a client without one.
    const std::string& authRedirectScheme() const { return authRedirectScheme_; }
    const std::string& accessToken() const { return accessToken_; }
    // The redirect that ends a sign-in; the inert client keeps it.
    void handleOpenURL(const std::string& url) { handledURLs_.push_back(url); }
    const std::vector<std::string>& handledURLs() const { return handledURLs_; }

  private:
    std::string name_;
    std::string authRedirectURI_;
    std::string authRedirectScheme_;
    std::string accessToken_;
    std::vector<std::string> handledURLs_;
};
