#include "Classes/ui/KVMessageController.h"

#include <memory>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/Button.h"

KVMessageController::KVMessageController(std::string layoutName, const KVScreenContext& context)
    : KVScreen(std::move(layoutName), context) {}

void KVMessageController::closeWithResult(std::int32_t result) {
    closeAnimated(result, true);
}

void KVMessageController::closeAnimated(std::int32_t result, bool animated) {
    messageResult_ = result;
    if (supressed) ctx_.data.setMsg(messageIdn_, false);
    // The completion holds the dialog so that it lives while its owner reads it.
    std::shared_ptr<ui::ViewController> self;
    if (auto* presenter = presentingViewController())
        self = presenter->presentedViewControllerPtr();
    ctx_.ui.dismissPresentedViewController(*this, animated, [this, self] {
        if (messageDelegate_ != nullptr) messageDelegate_->kvMessageDidClose(*this);
        if (closed_) closed_(messageResult_);
    });
}

void KVMessageController::styleDialogBar(ui::View* titleStrip, ui::Button* cancel,
                                         ui::Button* done) {
    const auto& factory = ctx_.ui.controlFactory();
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    if (auto* strip = dynamic_cast<TblGrpHdrView*>(titleStrip)) strip->setHdrtype(7);
    if (cancel != nullptr) factory.initBtnBarReg(*cancel);
    if (done != nullptr) factory.initBtnBarDone(*done);
}
