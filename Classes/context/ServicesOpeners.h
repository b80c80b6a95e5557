#pragma once

#include <memory>
#include <string>
#include <vector>

class ELDay;
class KVTimeBounds;

// The screens of the fitness web services and the health store that other screens open.
class ServicesOpeners {
  public:
    virtual ~ServicesOpeners() = default;
    // A service's sign-in page at `url` inside the program, until the redirect of
    // `redirectScheme` arrives or the user cancels.
    virtual void showServiceSignIn(const std::string& url, const std::string& redirectScheme) = 0;
    // The import previews, where exercises are chosen for imported moves before the merge.
    virtual void showRKExImport(const std::vector<std::shared_ptr<ELDay>>& days,
                                const KVTimeBounds& period) = 0;
    virtual void showUAExImport(const std::vector<std::shared_ptr<ELDay>>& days,
                                const KVTimeBounds& period) = 0;
};
