#pragma once

class NavBarTitleView;
namespace ui {
class ViewController;
}

// What the timers' driver needs of the application besides the screen context: the navigation
// bar's title, the top screen, the top bar's state, the health store's heart rate and the
// notifications. Main thread only.
class KVTimerDriverHost {
  public:
    virtual ~KVTimerDriverHost() = default;

    // The title view of the top screen's navigation bar, or none.
    virtual NavBarTitleView* topNavBarTitleView() const = 0;
    // The title again in place of a timer.
    virtual void restorePageTitle() = 0;
    // The top screen of the navigation stack, or none.
    virtual ui::ViewController* topScreen() const = 0;
    virtual bool topMenuShown() const = 0;
    // Asks the health store for the heart rate the watch measured, when it is the source.
    virtual void hkGetHrIfNeeded() = 0;
    // The user refused notifications that would sound a lap end in front.
    virtual bool notificationsRefused() const = 0;
};
