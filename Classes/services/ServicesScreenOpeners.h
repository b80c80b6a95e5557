#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/ServicesOpeners.h"

class KVOpenerHost;
class KVOAuthWebController;

// Opens the fitness web services' screens: a service's sign-in page inside the program, and
// the import previews where exercises are chosen for imported moves.
class ServicesScreenOpeners final : public ServicesOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `cancelSignIn` gives the sign-in of the service with that redirect scheme up.
    ServicesScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                          std::function<void(const std::string& redirectScheme)> cancelSignIn);

    void showServiceSignIn(const std::string& url, const std::string& redirectScheme) override;
    void showRKExImport(const std::vector<std::shared_ptr<ELDay>>& days,
                        const KVTimeBounds& period) override;
    void showUAExImport(const std::vector<std::shared_ptr<ELDay>>& days,
                        const KVTimeBounds& period) override;
    // Closes the sign-in page once its service's redirect arrived.
    void closeServiceSignIn();

  private:
    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    std::function<void(const std::string&)> cancelSignIn_;
    std::weak_ptr<KVOAuthWebController> signIn_;
};
