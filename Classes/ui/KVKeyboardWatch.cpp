/*
 * Turns the two keyboard notifications into plain calls of the screen's handlers. The tokens from
 * start are what stop needs to end the observation.
 */
#include "Classes/ui/KVKeyboardWatch.h"

#include <cstdlib>
#include <utility>

#include "Platform/ui/Keyboard.h"

void KVKeyboardWatch::start(std::function<void(double height)> willShow,
                            std::function<void()> willHide) {
    // Without this a second start would leave the old observers in place and call both sets of
    // handlers.
    stop();
    auto& center = fnd::NotificationCenter::defaultCenter();
    tokens_.push_back(
        center.observe(ui::KeyboardWillShowNotification, nullptr, this,
                       [show = std::move(willShow)](const auto& n) {
                           const auto it = n.userInfo.find(ui::KeyboardHeightKey);
                           // A missing height, or one that is not a number, is told as 0.
                           show(it == n.userInfo.end() ? 0 : std::atof(it->second.c_str()));
                       }));
    tokens_.push_back(center.observe(ui::KeyboardWillHideNotification, nullptr, this,
                                     [hide = std::move(willHide)](const auto&) { hide(); }));
}

void KVKeyboardWatch::stop() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (auto token : tokens_) center.remove(token);
    tokens_.clear();
}
