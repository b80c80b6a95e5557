#include "Classes/ui/KVMessageController.h"

#include <memory>

#include "Classes/ui/KVDialogHost.h"
#include "Classes/ui/KVMessageDelegate.h"

KVMessageController::KVMessageController(std::string layoutName)
    : ui::ViewController(std::move(layoutName)), myApp_(KVDialogHost::current()) {}

void KVMessageController::closeWithResult(std::int32_t result) {
    messageResult_ = result;
    if (supressed && myApp_ != nullptr) myApp_->setMsg(messageIdn_, false);
    // The completion holds the dialog so that it lives while its owner reads it.
    std::shared_ptr<ui::ViewController> self;
    if (auto* presenter = presentingViewController())
        self = presenter->presentedViewControllerPtr();
    auto tellOwner = [this, self] {
        if (messageDelegate_ != nullptr) messageDelegate_->kvMessageDidClose(*this);
    };
    if (myApp_ != nullptr)
        myApp_->dismissPresentedViewController(*this, true, std::move(tellOwner));
    else
        dismissViewController(true, std::move(tellOwner));
}

unsigned KVMessageController::supportedInterfaceOrientations() const {
    return myApp_ != nullptr ? myApp_->supportedInterfaceOrientations()
                             : ui::ViewController::supportedInterfaceOrientations();
}
