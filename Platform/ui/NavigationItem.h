#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;

// A button of a navigation bar: a title with an action, or a view of the screen's own.
struct BarButtonItem {
    std::string title;
    std::shared_ptr<View> customView;
    std::function<void()> action;
};

// What a screen shows in the navigation bar while it is on top.
struct NavigationItem {
    std::string title;
    std::shared_ptr<View> titleView;
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    bool hidesBackButton = false;
};

}  // namespace ui
