#include "Classes/ui/KVKeyboardWatch.h"

#include <cstdlib>
#include <utility>

#include "Platform/ui/Keyboard.h"

void KVKeyboardWatch::start(Moment showAt, std::function<void(double height)> onShow,
                            Moment hideAt, std::function<void()> onHide) {
    stop();
    auto& center = fnd::NotificationCenter::defaultCenter();
    if (onShow)
        tokens_.push_back(center.observe(
            showAt == Moment::Will ? ui::KeyboardWillShowNotification
                                   : ui::KeyboardDidShowNotification,
            nullptr, this, [show = std::move(onShow)](const auto& n) {
                const auto it = n.userInfo.find(ui::KeyboardHeightKey);
                show(it == n.userInfo.end() ? 0 : std::atof(it->second.c_str()));
            }));
    if (onHide)
        tokens_.push_back(center.observe(hideAt == Moment::Will ? ui::KeyboardWillHideNotification
                                                                : ui::KeyboardDidHideNotification,
                                         nullptr, this,
                                         [hide = std::move(onHide)](const auto&) { hide(); }));
}

void KVKeyboardWatch::stop() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (auto token : tokens_) center.remove(token);
    tokens_.clear();
}
