#include "Classes/ui/KVMessageController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"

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

namespace {

// A longer language's Cancel ("Abbrechen") takes the room its title needs at the bar's size from
// the title beside it, which gives as much on its other side to stay centred, up to a sixth of
// its width on each side; what is still missing the button's title shrinks.
void widenIntoTitle(ui::Button& cancel, ui::View& strip) {
    double more = cancel.widthForFullTitle(cancel.frame().height) - cancel.frame().width;
    if (more <= 0) return;
    for (const auto& sub : strip.subviews()) {
        auto* title = dynamic_cast<ui::Label*>(sub.get());
        if (!title || sub->isHidden() || title->frame().x < cancel.frame().maxX() - 0.5) continue;
        more = std::min(more, std::floor(title->frame().width / 6));
        gfx::Rect f = title->frame();
        title->setFrame({f.x + more, f.y, f.width - 2 * more, f.height});
        gfx::Rect c = cancel.frame();
        cancel.setFrame({c.x, c.y, c.width + more, c.height});
        return;
    }
}

}  // namespace

void KVMessageController::styleDialogBar(ui::View* titleStrip, ui::Button* cancel,
                                         ui::Button* done) {
    const auto& factory = ctx_.ui.controlFactory();
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    if (auto* strip = dynamic_cast<TblGrpHdrView*>(titleStrip)) strip->setHdrtype(7);
    if (cancel != nullptr) {
        factory.initBtnBarReg(*cancel);
        if (titleStrip != nullptr) widenIntoTitle(*cancel, *titleStrip);
    }
    if (done != nullptr) factory.initBtnBarDone(*done);
}
