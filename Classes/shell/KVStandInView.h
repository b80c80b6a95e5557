#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The face of a screen that is not built yet: it says that the screen is not available, names
// the screen it stands for and offers a Close button, so that a person who opened it can always
// leave it.
class KVStandInView : public ui::View {
  public:
    KVStandInView(const std::string& screenName, std::function<void()> onClose);

    ui::Button& closeButton() const { return *close_; }
    void layoutSubviews() override;

    static constexpr const char* kCloseName = "btnStandInClose";

  private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Button> close_;
};
