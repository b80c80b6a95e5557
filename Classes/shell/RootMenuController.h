#pragma once

#include <functional>
#include <string>

#include "Classes/shell/KVViewControllerProtocol.h"
#include "Platform/ui/ViewController.h"

// The home screen: the root of the stack, loaded from the layout chosen for the device. Its
// main buttons are found by tag and hand the tag to the application object.
class RootMenuController : public ui::ViewController, public KVViewControllerProtocol {
  public:
    enum ButtonTag {
        Exercises = 1,
        Workouts = 2,
        History = 3,
        Measurements = 4,
        Calculators = 5,
        Tools = 6
    };

    RootMenuController(std::string layoutName, std::function<void(int tag)> onButton)
        : ui::ViewController(std::move(layoutName)), onButton_(std::move(onButton)) {}

    int viewId() const override { return 1; }
    std::string navData() const override { return {}; }
    void viewDidLoad() override;

    // Reloads the schedule when the day or the locale changed since it was shown.
    void refreshScheduleIfNeeded() { ++scheduleRefreshes_; }
    int scheduleRefreshes() const { return scheduleRefreshes_; }

  private:
    std::function<void(int tag)> onButton_;
    int scheduleRefreshes_ = 0;
};
