#pragma once

#include <functional>
#include <memory>

#include "Classes/shell/KVTopMenu.h"

// The top bar until the timers' own bar exists: an empty bar of a fixed height that closes
// with the result it is given.
class KVPlaceholderTopMenu : public KVTopMenu {
  public:
    static constexpr double kHeight = 150;

    explicit KVPlaceholderTopMenu(std::function<void()> didClose);

    ui::View& view() override { return *view_; }
    std::shared_ptr<ui::View> viewPtr() override { return view_; }
    ui::ScrollView& scrl() override { return *scrl_; }
    int menuResult() const override { return result_; }
    void viewWillAppear() override { result_ = Nothing; }
    void viewDidLayout() override {}

    // The user leaves the bar with that result.
    void close(int result);

  private:
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::ScrollView> scrl_;
    std::function<void()> didClose_;
    int result_ = Nothing;
};
