#pragma once

#include <string>

// The screens of the fitness web services and the health store that other screens open.
class ServicesOpeners {
  public:
    virtual ~ServicesOpeners() = default;
    // A service's sign-in page at `url` inside the program, until the redirect of
    // `redirectScheme` arrives or the user cancels.
    virtual void showServiceSignIn(const std::string& url, const std::string& redirectScheme) = 0;
};
