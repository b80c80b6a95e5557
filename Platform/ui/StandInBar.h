#pragma once

#include <memory>
#include <string>

#include "Platform/ui/View.h"

namespace ui {

class Button;
class Label;

// The top bar of the platform's own stand-in screens (mail composer, picture picker, movie
// player): a button on each side and a title between them, under the status bar.
class StandInBar : public View {
  public:
    // `left` and `right` are the buttons' titles (empty: no button) and names.
    StandInBar(const std::string& left, const std::string& leftName, const std::string& right,
               const std::string& rightName);

    // The bar's height with the status bar above it.
    static double height();

    Button& leftButton() { return *left_; }
    Button& rightButton() { return *right_; }
    Label& titleLabel() { return *title_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<Button> left_;
    std::shared_ptr<Button> right_;
    std::shared_ptr<Label> title_;
};

}  // namespace ui
