#include "Platform/ui/PopoverController.h"

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

bool holds(const View& tree, const View* wanted) {
    if (&tree == wanted) return true;
    for (const auto& sub : tree.subviews())
        if (holds(*sub, wanted)) return true;
    return false;
}

}  // namespace

PopoverController::PopoverController(std::shared_ptr<ViewController> content)
    : content_(std::move(content)) {}

PopoverController::~PopoverController() {
    if (view_) view_->removeFromSuperview();
}

void PopoverController::setContentViewController(std::shared_ptr<ViewController> content) {
    if (content == content_) return;
    if (!view_) {
        content_ = std::move(content);
        return;
    }
    hideContent(false);
    content_ = std::move(content);
    showContent(false);
}

void PopoverController::setPopoverContentSize(gfx::Size size) {
    size_ = size;
    if (view_) place();
}

void PopoverController::presentPopoverFromRect(const gfx::Rect& rect, View& inView, unsigned arrows,
                                               bool animated) {
    Window* window = inView.window();
    if (window == nullptr || !content_) {
        fnd::logMessage("A popover needs content and a view in a window to point at");
        return;
    }
    if (view_) hideContent(false);
    sourceInWindow_ = inView.convertRectTo(rect, nullptr);
    sourceView_ = &inView;
    sourceRect_ = rect;
    arrows_ = arrows;
    view_ = std::make_shared<PopoverView>(window->bounds());
    view_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    auto alive = lifetime_.token();
    // A turned window: the source may lie elsewhere and the room around it differs.
    view_->setLaidOut([this, alive] {
        if (alive.expired() || !view_ || !content_) return;
        if (const Window* shownIn = view_->window(); shownIn && holds(*shownIn, sourceView_))
            sourceInWindow_ = sourceView_->convertRectTo(sourceRect_, nullptr);
        place();
    });
    // The layer that took the touch goes with the popover: close it on the next turn.
    view_->setTouchedOutside([this, alive] {
        fnd::mainLoop().post([this, alive] {
            if (alive.expired() || !view_) return;
            auto handler = didDismiss_;
            dismissPopoverAnimated(true);
            // The owner may let go of this popover here.
            if (handler) handler();
        });
    });
    window->addSubview(view_);
    showContent(animated);
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    if (!view_) return;
    hideContent(animated);
    view_->removeFromSuperview();
    view_.reset();
}

void PopoverController::place() {
    content_->view().setFrame(view_->place(sourceInWindow_, size_, arrows_));
}

void PopoverController::showContent(bool animated) {
    if (!content_) return;
    content_->viewWillAppear(animated);
    view_->addSubview(content_->viewPtr());
    place();
    std::weak_ptr<ViewController> shown = content_;
    fnd::mainLoop().post([shown, animated] {
        if (auto content = shown.lock()) content->viewDidAppear(animated);
    });
}

void PopoverController::hideContent(bool animated) {
    if (!content_ || !content_->isViewLoaded()) return;
    // What the content's screens present goes with the popover.
    if (content_->presentedViewController()) content_->dismissViewController(false);
    content_->viewWillDisappear(animated);
    content_->view().removeFromSuperview();
    // The content may be let go of before the run loop turns; it hears of it then if alive.
    std::weak_ptr<ViewController> gone = content_;
    fnd::mainLoop().post([gone, animated] {
        if (auto content = gone.lock()) content->viewDidDisappear(animated);
    });
}

}  // namespace ui
