#include "Platform/ui/Control.h"

#include <algorithm>

namespace ui {

void Control::addTarget(const void* target, unsigned events, Action action) {
    actions_.push_back({target, events, std::move(action)});
}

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
    for (auto& e : snapshot) {
        if (e.events & events) e.action(*this);
    }
}

unsigned Control::state() const {
    unsigned s = StateNormal;
    if (highlighted_) s |= StateHighlighted;
    if (!enabled_) s |= StateDisabled;
    if (selected_) s |= StateSelected;
    return s;
}

void Control::touchesBegan(const std::vector<Touch>& touches) {
    if (!enabled_) return;
    setHighlighted(true);
    sendActions(TouchDown);
}

void Control::touchesEnded(const std::vector<Touch>& touches) {
    if (!enabled_) return;
    setHighlighted(false);
    if (touches.empty()) return;
    gfx::Point p = touches.front().locationIn(*this);
    if (pointInside(p)) touchUpInside(p);
}

void Control::touchesCancelled(const std::vector<Touch>& touches) {
    setHighlighted(false);
}

void Control::touchUpInside(gfx::Point) {
    sendActions(TouchUpInside);
}

}  // namespace ui
