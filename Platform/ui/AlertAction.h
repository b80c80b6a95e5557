#pragma once

#include <functional>
#include <string>

namespace ui {

class AlertController;

// One button of an alert or action sheet; its handler runs once the alert has gone.
struct AlertAction {
    enum class Style { Default, Cancel, Destructive };

    std::string title;
    Style style = Style::Default;
    std::function<void(AlertAction&)> handler;
};

}  // namespace ui
