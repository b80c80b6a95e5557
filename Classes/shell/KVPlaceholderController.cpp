#include "Classes/shell/KVPlaceholderController.h"

#include "Classes/shell/KVStandInView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"

void KVPlaceholderController::loadView() {
    auto view = std::make_shared<KVStandInView>(name_, [this] {
        if (presentingViewController() != nullptr) {
            dismissViewController(true);
        } else if (auto* nav = navigationController()) {
            nav->backAction();
        }
    });
    view->setFrame(ui::Device::screenBounds());
    setView(std::move(view));
}
