#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/ui/KVUpPopover.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Label;
}  // namespace ui

// A title and an explanatory text shown in a popover pointing up at the control that opened it
// (or at the top centre of the root screen). Built in code; a tap outside closes it.
class PopTextController : public ui::ViewController,
                          public std::enable_shared_from_this<PopTextController> {
  public:
    // Without a target the key window's root screen presents the popover.
    PopTextController(std::weak_ptr<ui::ViewController> target, std::optional<std::string> title,
                      std::optional<std::string> text);
    ~PopTextController() override;

    // The label's width in points (300 unless set before showing).
    std::int32_t width() const { return width_; }
    void setWidth(std::int32_t width) { width_ = width; }
    const gfx::Color& titleColor() const { return titleColor_; }
    void setTitleColor(const gfx::Color& color) { titleColor_ = color; }
    // The one label that shows both texts (made with the view).
    ui::Label* label() const { return label_.get(); }

    // Presents the popover from `control` inside `view`; without one of them it points at the
    // top centre of the presenting screen.
    void popupInView(ui::View* view, ui::View* control);
    // Closes a shown balloon (its screen is going).
    void dismiss() { popover_.dismiss(); }

    void loadView() override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }

  private:
    std::weak_ptr<ui::ViewController> target_;
    KVUpPopover popover_;
    std::optional<std::string> title_;
    std::optional<std::string> text_;
    std::shared_ptr<ui::Label> label_;
    gfx::Color titleColor_ = gfx::Color::rgb(1, 0, 0);
    std::int32_t width_ = 300;
};
