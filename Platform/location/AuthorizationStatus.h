#pragma once

namespace loc {

// What the person allowed this program to do with their position.
enum class AuthorizationStatus {
    NotDetermined,
    Restricted,
    Denied,
    AuthorizedAlways,
    AuthorizedWhenInUse
};

inline bool isAuthorized(AuthorizationStatus s) {
    return s == AuthorizationStatus::AuthorizedAlways ||
           s == AuthorizationStatus::AuthorizedWhenInUse;
}

}  // namespace loc
