#include "Classes/context/KVServiceClient.h"

#include <algorithm>
#include <cctype>

KVServiceClient::KVServiceClient(std::string name, std::string authRedirectURI,
                                 std::string accessToken)
    : name_(std::move(name)),
      authRedirectURI_(std::move(authRedirectURI)),
      accessToken_(std::move(accessToken)) {
    const auto colon = authRedirectURI_.find("://");
    if (colon == std::string::npos) return;
    authRedirectScheme_ = authRedirectURI_.substr(0, colon);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(authRedirectScheme_.begin(), authRedirectScheme_.end(),
                   authRedirectScheme_.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}
