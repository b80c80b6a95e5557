/*
 * Builds the navigation bar's content as one wide custom view, holding a back button, a title
 * button and an optional right-hand view, and hangs it on the item's left side. Later steps find
 * that view again through the same left item, to resize it or restore its title, so they do
 * nothing for items built another way. Taps on the buttons lead back into the app object, which
 * goes back or opens the top menu. The file also closes an alert that lies on top of the presented
 * screens.
 */
#include <algorithm>
#include <cmath>

#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/KVTimerDriver.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Window.h"

namespace {

// Width of the back button of each back type: none, home, back, cancel, done.
constexpr double kBackWidths[] = {0, 60, 60, 60, 45};

double pictureHeight(const KVTheme::Pic& picture, double fallback) {
    return picture ? picture->size().height : fallback;
}

// Null when there is no left item or its view is of another type. The item keeps ownership, so the
// pointer is good only while that view stays in place.
NavBarTitleView* titleViewOf(ui::NavigationItem& item) {
    if (!item.leftBarButtonItem) return nullptr;
    return dynamic_cast<NavBarTitleView*>(item.leftBarButtonItem->customView.get());
}

}  // namespace

// In a window 320 wide, w is 310. With a back button of 60 and a right view of 40, the title
// button starts at 67 and is 310 - 67 - 47 = 196 wide; it ends at 263, 7 short of the right view
// at 270.
std::shared_ptr<NavBarTitleView> MyApp::navigationItem(ui::NavigationItem& item,
                                                       const std::string& title, int helpTopic,
                                                       int backType,
                                                       std::shared_ptr<ui::View> rightView) {
    // With a single screen on the path, going back means going home, so the button takes the home
    // title. While addingExToController returns a controller it stays a back button.
    if (backType == 2 && navPathCount() == 1 && exlibOpeners_->addingExToController() == nullptr)
        backType = 1;
    // Keeps the index into kBackWidths in bounds; an unknown type gets no back button.
    if (backType < 0 || backType > 4) backType = 0;
    const auto& theme = *theme_;
    const auto& factory = *controlFactory_;
    auto& bundle = fnd::Bundle::main();

    const double w = std::trunc(window_->frame().width) - 10;
    const double h = pictureHeight(theme.imBtnBarName, 30);
    double b = kBackWidths[backType];

    const auto back = [this](ui::Control&) { viewBackAction(); };
    std::shared_ptr<ui::Button> backButton;
    if (backType == 1 || backType == 2) {
        backButton =
            factory.buttonWithFrame({0, 0, b, pictureHeight(theme.imBtnBarBack, h)},
                                    bundle.localizedString(backType == 1 ? "hmHome" : "tbBack"),
                                    theme.fntBtnBarReg, this, back);
        factory.initBtnBarBack(*backButton);
    } else if (backType == 3 || backType == 4) {
        backButton = factory.buttonBarRegWithTitle(
            bundle.localizedString(backType == 3 ? "tbCancel" : "Done"), 0, b, this, back);
    }

    // A back button's title in a longer language ("Zurück", "Abbrechen") widens it.
    if (backButton) {
        b = std::max(b, std::ceil(backButton->sizeThatFits({}).width));
        backButton->setFrame({0, 0, b, backButton->frame().height});
    }
    // Back width b is final from here on, and both the right view and the title button are placed
    // from it, so the widening has to come first.
    double r = 0;
    // Without a title the right view takes all the room past the back button: 310 - 67 = 243 in
    // the example above.
    if (rightView) r = title.empty() ? w - (b + 7) : rightView->frame().width;

    std::shared_ptr<ui::Button> nameButton;
    if (!title.empty()) {
        nameButton = factory.buttonWithFrame({b + 7, 0, w - (b + 7) - (r + 7), h}, title,
                                             theme.fntBtnBarName, this,
                                             [this](ui::Control&) { navBarTitleButtonAction(); });
        factory.initBtnBarName(*nameButton);
        nameButton->setTag(helpTopic);
    }
    if (rightView) rightView->setFrame({w - r, 0, r, h});

    auto titleView =
        std::make_shared<NavBarTitleView>(gfx::Rect{0, 0, w, h}, backButton, nameButton, rightView);
    titleView->setTitle(title);
    titleView->setHelpTopic(helpTopic);
    titleView->fitButtonsToTitles();
    // One item holds the whole left side; it starts at the bar's edge.
    item.leftBarButtonItem = std::make_shared<ui::BarButtonItem>();
    item.leftBarButtonItem->customView = titleView;
    return titleView;
}

void MyApp::fixSizeNavItem(ui::NavigationItem& item) {
    if (auto* titleView = titleViewOf(item)) {
        auto frame = titleView->frame();
        frame.width = window_->frame().width - 11;
        titleView->setFrame(frame);
    }
    // Runs even when the item has no title view of ours, since the menu depends on more than this
    // item.
    layoutTopMenu();
}

NavBarTitleView* MyApp::topNavBarTitleView() const {
    // Looks at the main stack only, not at a picking stack that may be active over it.
    if (!navController_ || navController_->topViewController() == nullptr) return nullptr;
    return titleViewOf(navController_->topViewController()->navigationItem());
}

void MyApp::navBarTitleButtonAction() {
    sensors_->createHRMonitorIfNeeded();
    doShowTopMenu();
}

void MyApp::restorePageTitle() {
    if (auto* titleView = topNavBarTitleView()) KVTimerDriver::restoreTitle(*titleView, *theme_);
}

void MyApp::closeAlertsAndActionSheets() {
    if (!window_ || window_->rootViewController() == nullptr) return;
    // Follows the chain of presented screens to the last one. If that is not an alert, nothing is
    // closed.
    ui::ViewController* shown = window_->rootViewController();
    while (shown->presentedViewController() != nullptr) shown = shown->presentedViewController();
    auto* alert = dynamic_cast<ui::AlertController*>(shown);
    if (alert == nullptr) return;
    const auto& actions = alert->actions();
    // An alert with a cancel action is closed by answering with that action's index; one without
    // it is just dismissed, with no animation.
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i].style == ui::AlertAction::Style::Cancel) {
            alert->answer(i);
            return;
        }
    alert->dismissViewController(false);
}
