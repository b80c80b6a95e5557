/*
 * Turns the touches on a control into events and runs the actions registered for them. A touch is
 * taken at its beginning and followed until it ends, is cancelled or is passed on to the parent as
 * a drag. The flags set at the beginning decide in each later call whether the touch is still the
 * control's own or goes to the View handling.
 */
#include "Platform/ui/Control.h"

#include <algorithm>

#include "Platform/ui/ActionSource.h"

namespace ui {

void Control::addTarget(const void* target, unsigned events, Action action) {
    actions_.push_back({target, events, std::move(action)});
}

// A null target matches every entry. Only the given event bits are cleared: an entry for touch
// down and touch up inside stays for the latter when touch down is removed.
void Control::removeTarget(const void* target, unsigned events) {
    for (auto& e : actions_) {
        if (!target || e.target == target) e.events &= ~events;
    }
    std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

size_t Control::actionCount(unsigned events) const {
    return std::count_if(actions_.begin(), actions_.end(),
                         [events](const Entry& e) { return (e.events & events) != 0; });
}

void Control::sendActions(unsigned events) {
    // An action may add or remove actions; the ones registered now are run.
    auto snapshot = actions_;
    const ActionSource::Scope source(convertRectTo(bounds(), nullptr));
    for (auto& e : snapshot) {
        if (e.events & events) e.action(*this);
    }
}

// The bits add up, so a selected control under a finger reports both; Button uses this sum as the
// key for its values.
unsigned Control::state() const {
    unsigned s = StateNormal;
    if (highlighted_) s |= StateHighlighted;
    if (!enabled_) s |= StateDisabled;
    if (selected_) s |= StateSelected;
    return s;
}

namespace {

// How far outside its bounds a finger still counts as on the control.
constexpr double kTouchMargin = 70;

}  // namespace

void Control::touchesBegan(const std::vector<Touch>& touches) {
    if (!enabled_ || touches.empty()) {
        View::touchesBegan(touches);
        return;
    }
    touched_ = true;
    passedOn_ = false;
    touchInside_ = true;
    setHighlighted(true);
    sendActions(TouchDown);
    tracking_ = beginTracking(touches.front());
}

void Control::touchesMoved(const std::vector<Touch>& touches) {
    if (!touched_ || passedOn_ || touches.empty()) {
        View::touchesMoved(touches);
        return;
    }
    const Touch& t = touches.front();
    // Without tracking, a finger that travels the slop distance is given up. Targets that heard
    // the touch down get a cancel, and this same move already goes to the parent.
    if (!tracking_ && t.distanceMoved() >= kTouchSlop) {
        // Not a drag of ours: the parent takes the finger from here.
        passedOn_ = true;
        setHighlighted(false);
        sendActions(TouchCancel);
        View::touchesMoved(touches);
        return;
    }
    // A control 100 wide takes x from -70 to 170 as inside, so the finger may slide off and come
    // back, and the highlight follows it.
    touchInside_ = bounds().insetBy(-kTouchMargin, -kTouchMargin).contains(t.locationIn(*this));
    setHighlighted(touchInside_);
    if (tracking_) tracking_ = continueTracking(t);
    sendActions(touchInside_ ? TouchDragInside : TouchDragOutside);
}

void Control::touchesEnded(const std::vector<Touch>& touches) {
    if (!touched_ || passedOn_ || touches.empty()) {
        touched_ = false;
        View::touchesEnded(touches);
        return;
    }
    touched_ = false;
    const Touch& t = touches.front();
    if (tracking_) endTracking(t);
    tracking_ = false;
    setHighlighted(false);
    // The control may have been disabled during the touch, by one of its own actions for instance;
    // tracking is still ended, but no event is sent.
    if (!enabled_) return;
    gfx::Point p = t.locationIn(*this);
    // Here pointInside decides, not the wider margin used while dragging.
    if (pointInside(p)) {
        touchUpInside(p);
    } else {
        sendActions(TouchUpOutside);
    }
}

void Control::touchesCancelled(const std::vector<Touch>& touches) {
    // A touch that was passed on has had its cancel event already, so it is not sent twice.
    if (!touched_ || passedOn_) {
        touched_ = false;
        View::touchesCancelled(touches);
        return;
    }
    touched_ = false;
    if (tracking_) cancelTracking();
    tracking_ = false;
    setHighlighted(false);
    sendActions(TouchCancel);
}

void Control::touchUpInside(gfx::Point) {
    sendActions(TouchUpInside);
}

}  // namespace ui
