#pragma once

#include <memory>

namespace ui {
class ScrollView;
class View;
}  // namespace ui

// The bar that drops from a screen's title. The application object shows and hides its view;
// the bar closes with a result the application object acts on.
class KVTopMenu {
  public:
    enum Result { Home = 0, FileMenu = 1, Help = 2, Nothing = 3, Timers = 4, HrMonitor = 5 };

    virtual ~KVTopMenu() = default;
    virtual ui::View& view() = 0;
    virtual std::shared_ptr<ui::View> viewPtr() = 0;
    virtual ui::ScrollView& scrl() = 0;
    virtual int menuResult() const = 0;
    // Prepares the bar before it is shown.
    virtual void viewWillAppear() = 0;
    // Lays out what the bar holds after its scroll view was placed.
    virtual void viewDidLayout() = 0;
    // Shows the timers' current times (on each tick while a user timer runs).
    virtual void refresh() = 0;
    // The user leaves the bar with that result.
    virtual void closeWithResult(int result) = 0;
    // The open file's colour scheme changed (the home screen passes it on).
    virtual void schemeDidChange() {}
};
