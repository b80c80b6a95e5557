/*
 * Presents a service's sign-in page modally and pushes the import previews onto the navigation.
 * One sign-in page is tracked at a time through a weak pointer, so presenting a page, cancelling
 * it and closing it after the redirect all work on the same page. Both previews show the
 * navigation bar before they are pushed.
 */
#include "Classes/services/ServicesScreenOpeners.h"

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/services/KVOAuthWebController.h"
#include "Classes/services/RKExImportController.h"
#include "Classes/services/UAExImportController.h"
#include "Platform/ui/NavigationController.h"

ServicesScreenOpeners::ServicesScreenOpeners(
    const KVScreenContext& context, KVOpenerHost& host,
    std::function<void(const std::string& redirectScheme)> cancelSignIn)
    : ctx_(context), host_(host), cancelSignIn_(std::move(cancelSignIn)) {}

void ServicesScreenOpeners::showServiceSignIn(const std::string& url,
                                              const std::string& redirectScheme) {
    closeServiceSignIn();
    auto page = std::make_shared<KVOAuthWebController>(ctx_, url, redirectScheme);
    // The callback captures this object, so it has to outlive the page.
    page->onCancel = [this, redirectScheme] { cancelSignIn_(redirectScheme); };
    signIn_ = page;
    auto* stack = host_.mainStack();
    // Without a stack nothing takes the page over: signIn_ holds it weakly, and it is freed on
    // return.
    if (stack == nullptr) return;
    // A screen already presented over the stack does the presenting, so that the page appears
    // above it.
    ui::ViewController* from = stack->presentedViewController();
    if (from == nullptr) from = stack;
    from->presentViewController(page, true);
}

void ServicesScreenOpeners::closeServiceSignIn() {
    if (const auto page = signIn_.lock()) page->close();
    signIn_.reset();
}

void ServicesScreenOpeners::showRKExImport(const std::vector<std::shared_ptr<ELDay>>& days,
                                           const KVTimeBounds& period) {
    if (auto* stack = host_.mainStack()) stack->setNavigationBarHidden(false);
    ctx_.nav.addViewController(std::make_shared<RKExImportController>(ctx_, days, period));
}

void ServicesScreenOpeners::showUAExImport(const std::vector<std::shared_ptr<ELDay>>& days,
                                           const KVTimeBounds& period) {
    if (auto* stack = host_.mainStack()) stack->setNavigationBarHidden(false);
    ctx_.nav.addViewController(std::make_shared<UAExImportController>(ctx_, days, period));
}
