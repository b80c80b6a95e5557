#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Classes/shell/KVTopMenu.h"

namespace ui {
class Button;
}

// The top bar until the timers' own bar exists: a bar of a fixed height with one button per
// result (home, data files, help, timers, heart-rate monitor, close), which closes it with that
// result.
class KVPlaceholderTopMenu : public KVTopMenu {
  public:
    static constexpr double kHeight = 150;

    explicit KVPlaceholderTopMenu(std::function<void()> didClose);

    ui::View& view() override { return *view_; }
    std::shared_ptr<ui::View> viewPtr() override { return view_; }
    ui::ScrollView& scrl() override { return *scrl_; }
    int menuResult() const override { return result_; }
    void viewWillAppear() override { result_ = Nothing; }
    // Two rows of three buttons across the scroll view's width.
    void viewDidLayout() override;
    // It shows no timers.
    void refresh() override {}

    // The user leaves the bar with that result.
    void close(int result);

  private:
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::ScrollView> scrl_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::function<void()> didClose_;
    int result_ = Nothing;
};
