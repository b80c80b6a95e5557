#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/AlertAction.h"
#include "Platform/ui/ViewController.h"

namespace ui {

class TextField;

// A question with buttons, as an alert (in the middle, optionally with text fields) or an
// action sheet (from the bottom; in a popover on tablets). Answering dismisses it and then
// runs the chosen action's handler.
class AlertController : public ViewController {
  public:
    enum class Style { ActionSheet, Alert };

    AlertController(std::string title, std::string message, Style style);

    const std::string& alertTitle() const { return alertTitle_; }
    const std::string& message() const { return message_; }
    Style preferredStyle() const { return style_; }

    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return actions_; }
    // Alerts only; `configure` runs on the new field.
    void addTextField(const std::function<void(TextField&)>& configure = nullptr);
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return fields_; }

    // The user taps the button at the index; false when there is none or the alert is not
    // shown.
    bool answer(size_t index);
    // Where the button at the index and the message are drawn, in the coordinates of the view's
    // content (the view scrolls when the alert is taller than the window); empty when there is
    // no such button.
    gfx::Rect actionFrame(size_t index);
    gfx::Rect messageFrame();
    // The index of the button with that title, or -1.
    int indexOfAction(const std::string& title) const;
    // An object that lives as long as the alert and until its answer has been handled (the
    // owner of the handlers).
    void setKeeper(std::shared_ptr<void> keeper) { keeper_ = std::move(keeper); }
    // Runs when a tap beside the popover closes a sheet that has no cancel button.
    void setDismissedOutside(std::function<void()> handler) {
        dismissedOutside_ = std::move(handler);
    }

    void loadView() override;
    // A tap beside the sheet's popover cancels it: the cancel button's answer where there is
    // one, else the sheet closes and the dismissed-outside handler runs.
    void tappedOutsidePopover() override;

  private:
    // A popover's size follows the box: its width, and the height of its texts and rows.
    void fitPopover();

    std::string alertTitle_;
    std::string message_;
    Style style_;
    std::vector<AlertAction> actions_;
    std::vector<std::shared_ptr<TextField>> fields_;
    bool answered_ = false;
    std::shared_ptr<void> keeper_;
    std::function<void()> dismissedOutside_;
};

}  // namespace ui
