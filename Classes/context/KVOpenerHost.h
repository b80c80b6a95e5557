#pragma once

#include <memory>

namespace ui {
class NavigationController;
class PopoverController;
class ViewController;
}  // namespace ui

// What the subsystems' openers share from the application beyond the screen context: the stack
// they push on, the one popover of tablets, and the profile the comparisons ask for.
class KVOpenerHost {
  public:
    virtual ~KVOpenerHost() = default;
    // The picker's stack while exercises are picked, else the main one; null before it exists.
    virtual ui::NavigationController* activeStack() const = 0;
    // The main navigation stack; null before it exists.
    virtual ui::NavigationController* mainStack() const = 0;
    // The screen in the popover below the top of the navigation bar, arrow up, 320 x 640.
    virtual void presentInPopover(std::shared_ptr<ui::ViewController> content) = 0;
    // The open file's age and gender are given.
    virtual bool profileComplete() const = 0;
    // The basic-data dialog over `from` (in the popover on a tablet), its close told to `from`.
    virtual void showUserBasicStats(ui::ViewController* from) = 0;

    // ---- The exercise log, library and routines
    // The last run's screens are being put back: pushes and swaps build the restored stack.
    virtual bool restoringScreens() const = 0;
    // The one popover of tablets holding `content` (a shown one takes it, a hidden one is
    // replaced), for the caller to present where it wants.
    virtual ui::PopoverController& popoverWith(std::shared_ptr<ui::ViewController> content) = 0;
    // The stack presented while exercises are picked, or null.
    virtual ui::NavigationController* pickingStack() const = 0;
    // The locale's first weekday (1 Sunday), as of the last refresh of the locale.
    virtual int firstWeekday() const = 0;
    // The popover of tablets; null when none was made or it went.
    virtual ui::PopoverController* popover() const = 0;
    // A stack to present over a screen (the exercise picker, the used-muscles table), styled
    // like the main one, with `root` on it.
    virtual std::shared_ptr<ui::NavigationController> newPresentedStack(
        std::shared_ptr<ui::ViewController> root) = 0;
    // What presents over the main stack: the screen it presents, else the stack itself; null
    // before the stack exists.
    virtual std::shared_ptr<ui::ViewController> topPresenter() const = 0;
};
