#pragma once

#include <string>

// The preferences' thirteen texts: the friend's sign-in, the web services' accounts and the
// remembered heart-rate monitor. Passwords and service tokens live only in the secret store.
struct KVPrefsTexts {
    std::string version;
    std::string gstLogin;
    std::string gstWkPsw;  // secret
    std::string gstMsPsw;  // secret
    std::string srvShrEml;
    std::string rkAccessToken;  // secret
    std::string rkName;
    std::string rkExMap;
    std::string uaAccessToken;   // secret
    std::string uaRefreshToken;  // secret
    std::string uaName;
    std::string uaExMap;
    std::string hrDevices;
};
