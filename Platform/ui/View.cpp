/*
 * Keeps a tree of rectangles and runs geometry, layout, drawing, touches and keyboard focus over
 * it. Parents hold shared pointers to their children and children hold a plain pointer back, so
 * insertion, removal and destruction must change both sides together. A new size goes through
 * setFrame, which marks the view for layout and resizes the children by their masks at once;
 * layoutIfNeeded later does the marked work from the top down. Conversion, drawing and hit testing
 * share one rule: a step up adds the frame origin and subtracts the bounds origin. The layout,
 * focus and window-change walks copy the child list first, since a hook may change it.
 */
#include "Platform/ui/View.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

// The touch stores window coordinates and the null source stands for the window, so one touch can
// be read in the coordinates of whichever view asks.
gfx::Point Touch::locationIn(const View& view) const {
    return view.convertPointFrom(windowLocation, nullptr);
}

gfx::Point Touch::previousLocationIn(const View& view) const {
    return view.convertPointFrom(previousWindowLocation, nullptr);
}

// Straight-line distance from where the finger landed, not the length of its path: 3 across and 4
// down gives 5, and a finger that returns to its start gives 0.
double Touch::distanceMoved() const {
    return std::hypot(windowLocation.x - startWindowLocation.x,
                      windowLocation.y - startWindowLocation.y);
}

namespace {

std::uint64_t newViewId() {
    // Counting starts at 1, so 0 is not handed out first. The atomic add keeps numbers distinct
    // across threads, and relaxed order is enough because no other data depends on it.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

View::View() : id_(newViewId()) {}

View::View(const gfx::Rect& frame) : id_(newViewId()), frame_(frame) {}

View::~View() {
    // A child may outlive its parent through another shared pointer, so its back link is cleared
    // before it can dangle.
    for (auto& sub : subviews_) sub->superview_ = nullptr;
}

void View::setFrame(const gfx::Rect& frame) {
    gfx::Size old = frame_.size();
    frame_ = frame;
    // A pure move ends here: children are placed relative to this view, so neither their frames
    // nor the layout depend on where it lies.
    if (old == frame.size()) return;
    setNeedsLayout();
    if (!autoresizesSubviews_) return;
    // frame_ already holds the new size, which the children read through their superview; only the
    // old size has to be passed. Each child's own setFrame carries the change further down.
    for (auto& sub : subviews_) sub->resizeWithOldSuperviewSize(old);
}

// Resizes about the centre. A frame at (10, 10) of 100 by 50 given bounds of 120 by 70 moves to
// (0, 0), and its centre stays at (60, 35).
void View::setBounds(const gfx::Rect& bounds) {
    boundsOrigin_ = bounds.origin();
    setFrame({frame_.x - (bounds.width - frame_.width) / 2,
              frame_.y - (bounds.height - frame_.height) / 2, bounds.width, bounds.height});
}

void View::setCenter(gfx::Point c) {
    setFrame({c.x - frame_.width / 2, c.y - frame_.height / 2, frame_.width, frame_.height});
}

namespace {

// Spreads `delta` over the flexible parts of one axis in proportion to their sizes (evenly when
// they are all 0). Returns the new (margin before, length).
std::pair<double, double> resizeAxis(double before, double length, double after, bool flexBefore,
                                     bool flexLength, bool flexAfter, double delta) {
    // Only flexible parts count towards the total. With 20 before, 60 long and 20 after, both
    // margins flexible and delta 40, the total is 40 and each margin gains 20, giving {40, 60}.
    double total = (flexBefore ? before : 0) + (flexLength ? length : 0) + (flexAfter ? after : 0);
    int count = flexBefore + flexLength + flexAfter;
    if (count == 0) return {before, length};
    auto share = [&](bool flex, double size) {
        if (!flex) return 0.0;
        // The margin after can be negative when the view sticks out of its superview. A total of 0
        // or less falls back to the even split, which also avoids dividing by 0.
        return total > 0 ? delta * size / total : delta / count;
    };
    // The margin after is not returned, as it follows from the other two and the superview's new
    // length.
    return {before + share(flexBefore, before), length + share(flexLength, length)};
}

}  // namespace

void View::resizeWithOldSuperviewSize(gfx::Size old) {
    if (autoresizing_ == AutoresizingNone || !superview_) return;
    gfx::Size now = superview_->frame_.size();
    auto [x, w] = resizeAxis(frame_.x, frame_.width, old.width - frame_.maxX(),
                             autoresizing_ & FlexibleLeftMargin, autoresizing_ & FlexibleWidth,
                             autoresizing_ & FlexibleRightMargin, now.width - old.width);
    auto [y, h] = resizeAxis(frame_.y, frame_.height, old.height - frame_.maxY(),
                             autoresizing_ & FlexibleTopMargin, autoresizing_ & FlexibleHeight,
                             autoresizing_ & FlexibleBottomMargin, now.height - old.height);
    // A shrinking superview can take more than the length has, so the size stops at 0 instead of
    // turning negative.
    setFrame({x, y, std::max(0.0, w), std::max(0.0, h)});
}

void View::addSubview(std::shared_ptr<View> view) {
    insertSubview(std::move(view), subviews_.size());
}

void View::releaseFocusBeforeLeaving(Window* w) {
    View* focused = w ? w->firstResponder() : nullptr;
    // Focus outside this subtree is left alone. The view itself counts as part of the subtree.
    if (!focused || !focused->isDescendantOf(this)) return;
    // A field leaving the window gives up the keyboard, whether its delegate agrees or not.
    focused->resignFirstResponder();
    // The field may have refused, or focus may have passed to another view meanwhile; only a field
    // that still holds it is overruled.
    if (w->firstResponder() == focused) w->setFirstResponder(nullptr);
}

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
    if (!view || view.get() == this) return;
    Window* oldWindow = view->window();
    // Must run while the view is still in its old place, because the search for the focused view
    // follows superview links. A move within one window keeps the focus.
    if (oldWindow != window()) view->releaseFocusBeforeLeaving(oldWindow);
    // Tested only after focus was released, since that may already have taken the view out. The
    // by-value parameter keeps the view alive when its old parent lets go.
    if (view->superview_) {
        auto& siblings = view->superview_->subviews_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), view));
    }
    view->superview_ = this;
    View* raw = view.get();
    // The index is clamped after the erase above. Adding one of three existing children again
    // passes index 3, but only two remain, so it lands at 2, on top.
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), std::move(view));
    raw->didMoveToSuperview();
    if (raw->window() != oldWindow) raw->notifyMovedToWindow();
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // The parent's list may hold the last reference; without this copy the erase below would
    // destroy the view while its own method is running.
    auto keep = sharedFromSuperview();
    releaseFocusBeforeLeaving(window());
    // The field that gave up the keyboard may have taken the view out already.
    if (!superview_) return;
    auto& siblings = superview_->subviews_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), keep));
    // Asked before the back link is cleared, because the window is found through it.
    bool hadWindow = window() != nullptr;
    superview_ = nullptr;
    didMoveToSuperview();
    if (hadWindow) notifyMovedToWindow();
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    auto subs = subviews_;
    for (auto& sub : subs) sub->notifyMovedToWindow();
}

// Finds the owning pointer in the parent's list, so a view without a superview gets null even if
// something else owns it.
std::shared_ptr<View> View::sharedFromSuperview() const {
    if (!superview_) return nullptr;
    for (auto& sib : superview_->subviews_) {
        if (sib.get() == this) return sib;
    }
    return nullptr;
}

void View::bringSubviewToFront(View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [view](const auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    // Holds the view across the erase, which could otherwise drop its last reference. The order of
    // the other children is unchanged and no move hooks run.
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [view](const auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
}

View* View::viewWithTag(int tag) {
    // Tags start at 0, so a search for 0 stops at the first view that was given no other tag,
    // often this one.
    if (tag_ == tag) return this;
    for (auto& sub : subviews_) {
        if (View* found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

bool View::isDescendantOf(const View* ancestor) const {
    // Starts at this view, so a view is its own descendant; releaseFocusBeforeLeaving relies on
    // that. A null ancestor gives false.
    for (const View* v = this; v; v = v->superview_) {
        if (v == ancestor) return true;
    }
    return false;
}

Window* View::window() const {
    // The base version only asks upwards and ends in null at a root, so a tree has a window only
    // if some view above overrides this.
    return superview_ ? superview_->window() : nullptr;
}

gfx::Point View::convertPointTo(gfx::Point p, const View* to) const {
    // Up to window coordinates, then down into the target.
    for (const View* v = this; v; v = v->superview_) {
        // With the frame at (10, 20) and the bounds origin at (0, 100), the point (5, 130) becomes
        // (15, 50) in the superview.
        p.x += v->frame_.x - v->boundsOrigin_.x;
        p.y += v->frame_.y - v->boundsOrigin_.y;
    }
    if (!to) return p;
    // Walks from the target upwards although the conversion goes down: the steps are plain
    // subtractions, so their order does not matter. The result has meaning only if both views
    // share a root.
    for (const View* v = to; v; v = v->superview_) {
        p.x -= v->frame_.x - v->boundsOrigin_.x;
        p.y -= v->frame_.y - v->boundsOrigin_.y;
    }
    return p;
}

gfx::Point View::convertPointFrom(gfx::Point p, const View* from) const {
    if (from) return from->convertPointTo(p, this);
    for (const View* v = this; v; v = v->superview_) {
        p.x -= v->frame_.x - v->boundsOrigin_.x;
        p.y -= v->frame_.y - v->boundsOrigin_.y;
    }
    return p;
}

gfx::Rect View::convertRectTo(const gfx::Rect& r, const View* to) const {
    // Conversion only shifts, with no scale or rotation, so the size carries over.
    return {convertPointTo(r.origin(), to), r.size()};
}

gfx::Rect View::convertRectFrom(const gfx::Rect& r, const View* from) const {
    return {convertPointFrom(r.origin(), from), r.size()};
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the hooks run, so that a setNeedsLayout made during layout survives for
        // the next pass.
        needsLayout_ = false;
        if (controller_) controller_->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller_) controller_->viewDidLayoutSubviews();
    }
    // Children come after their parent, so frames set in layoutSubviews are laid out in this same
    // pass. They are visited even when this view needed nothing, since a mark is not passed
    // upwards.
    auto subs = subviews_;
    for (auto& sub : subs) sub->layoutIfNeeded();
}

void View::sizeToFit() {
    gfx::Size s = sizeThatFits(frame_.size());
    setFrame({frame_.x, frame_.y, s.width, s.height});
}

void View::drawHierarchy(gfx::Canvas& canvas) {
    if (hidden_ || alpha_ <= 0.01) return;
    // A window redrawn only where it changed skips what lies outside that part.
    const bool shown = canvas.clipMeets(frame_);
    // Subviews may reach outside the frame, so a view out of the clip is skipped whole only when
    // it clips them.
    if (!shown && clipsToBounds()) return;
    drawOwn(canvas, shown, [&] {
        for (auto& sub : subviews_) sub->drawHierarchy(canvas);
    });
}

void View::drawOwn(gfx::Canvas& canvas, bool shown, const std::function<void()>& subviews) {
    // The outer save covers position and opacity, the inner one the subview clip and scroll
    // offset. Each must be restored before the border or the parent goes on drawing.
    canvas.save();
    canvas.translate(frame_.x, frame_.y);
    const gfx::Rect local{0, 0, frame_.width, frame_.height};
    // Opacity applies to the finished group, not to each shape, so overlapping subviews do not
    // show through one another.
    const bool layered = alpha_ < 1;
    if (layered) canvas.beginTransparencyLayer();
    if (shown && !background_.isClear()) {
        canvas.setFillColor(background_);
        canvas.beginPath();
        canvas.addRoundedRect(local, layer_.cornerRadius);
        canvas.fillPath();
    }
    canvas.save();
    if (clipsToBounds()) {
        canvas.beginPath();
        canvas.addRoundedRect(local, layer_.cornerRadius);
        canvas.clipToPath();
    }
    // Shifts content against the scroll offset: with a bounds origin of (0, 100), what lies at y
    // 100 is drawn at the top edge.
    canvas.translate(-boundsOrigin_.x, -boundsOrigin_.y);
    // A view's own drawing never leaves its bounds, whatever clipsToBounds says of subviews.
    if (shown) {
        canvas.save();
        canvas.clipToRect(bounds());
        drawRect(canvas, bounds());
        canvas.restore();
    }
    subviews();
    canvas.restore();
    // Drawn after the inner restore, so the border lies over the subviews and is neither clipped
    // nor scrolled with them.
    if (shown && layer_.borderWidth > 0) {
        // A stroke is centred on its path, so the path moves in by half the width: a border of 2
        // with radius 8 follows a path inset by 1 with radius 7 and stays inside the frame.
        const double half = layer_.borderWidth / 2;
        canvas.setStrokeColor(layer_.borderColor);
        canvas.setLineWidth(layer_.borderWidth);
        canvas.beginPath();
        canvas.addRoundedRect(local.insetBy(half, half), std::max(0.0, layer_.cornerRadius - half));
        canvas.strokePath();
    }
    if (layered) canvas.endTransparencyLayer(alpha_);
    canvas.restore();
}

bool View::endEditing() {
    if (isFirstResponder()) return resignFirstResponder();
    auto subs = subviews_;
    for (auto& sub : subs) {
        // Stops at the first refusal, leaving later subviews unasked.
        if (!sub->endEditing()) return false;
    }
    return true;
}

bool View::pointInside(gfx::Point p) const {
    return bounds().contains(p);
}

void View::touchesBegan(const std::vector<Touch>& touches) {
    // Touches carry window coordinates, so they go up unchanged. At a root the phase ends
    // unhandled.
    if (superview_) superview_->touchesBegan(touches);
}

void View::touchesMoved(const std::vector<Touch>& touches) {
    if (superview_) superview_->touchesMoved(touches);
}

void View::touchesEnded(const std::vector<Touch>& touches) {
    if (superview_) superview_->touchesEnded(touches);
}

void View::touchesCancelled(const std::vector<Touch>& touches) {
    if (superview_) superview_->touchesCancelled(touches);
}

View* View::hitTest(gfx::Point p) {
    // Rejecting this view rejects its whole subtree: a child sticking out of the bounds gets no
    // touch there unless pointInside is overridden.
    if (hidden_ || !interaction_ || alpha_ <= 0.01 || !pointInside(p)) return nullptr;
    // Runs from last to first because later subviews lie on top, so the front one wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* sub = it->get();
        gfx::Point local{p.x - sub->frame_.x + sub->boundsOrigin_.x,
                         p.y - sub->frame_.y + sub->boundsOrigin_.y};
        if (View* hit = sub->hitTest(local)) return hit;
    }
    return this;
}

std::string View::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc and must be freed here; on failure the pointer
    // is null, which free accepts, and the mangled name is used.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    if (name.rfind("ui::", 0) == 0) name = name.substr(4);
    return name;
}

void View::animate(double duration, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    if (animations) animations();
    // Posted instead of called, so the caller's remaining statements run before the completion
    // does.
    if (completion)
        fnd::mainLoop().post([completion = std::move(completion)] { completion(true); });
}

}  // namespace ui
