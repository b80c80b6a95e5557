#pragma once

#include <memory>
#include <string>

class KVTopMenu;
class NavBarTitleView;
namespace ui {
struct NavigationItem;
class View;
class ViewController;
}  // namespace ui

// The one navigation stack and what screens tell it as they come and go.
class KVNavigation {
  public:
    virtual ~KVNavigation() = default;

    // Pushes the screen, animated.
    virtual void addViewController(std::shared_ptr<ui::ViewController> controller) = 0;
    // Replaces the top screen, without animation.
    virtual void switchToViewController(std::shared_ptr<ui::ViewController> controller) = 0;
    virtual int navPathCount() const = 0;
    virtual void viewBackAction() = 0;

    // Remembers the top screen, to reopen it at the next start.
    virtual void saveNavState() = 0;
    virtual void setRestoringGUI(bool restoring) = 0;
    // Whether the screens of the last run are being reopened.
    virtual bool restoringGUI() const = 0;
    // The badge of the open file's number in the navigation bar.
    virtual void showFileNum() = 0;
    virtual void hideFileNum() = 0;
    // The bar that drops from a screen's title; null when there is none.
    virtual KVTopMenu* topMenuCtrl() const = 0;
    // Lets the top menu go, unless shown, so that it is built anew when next shown.
    virtual void dropTopMenu() = 0;
    // The help topic of the top screen's title (0: none).
    virtual int topHelpTopic() const = 0;

    // Builds the left side of a screen's navigation bar: back type 0 none, 1 home, 2 back
    // (home when the screen will be the second), 3 cancel, 4 done; the title's button opens
    // the top menu with the help topic (0: none).
    virtual std::shared_ptr<NavBarTitleView> navigationItem(
        ui::NavigationItem& item, const std::string& title, int helpTopic, int backType,
        std::shared_ptr<ui::View> rightView) = 0;
    // Fits the bar to the window's width after a layout.
    virtual void fixSizeNavItem(ui::NavigationItem& item) = 0;
};
