/*
 * Slides the top menu down over a dimmed window and carries out the entry chosen when it closes.
 * doShowTopMenu() builds the dimming view and the menu on first use and grows the menu to
 * topMenuFrame_; the menu's close callback leads to topMenuDidClose(), which shrinks it again,
 * schedules hideTopMenu() and acts on the result. The dimming view doubles as the record of
 * whether the menu is up, which topMenuShown() reads.
 */
#include <cmath>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/ShellScreenOpeners.h"
#include "Classes/timers/TimersAllController.h"
#include "Classes/timers/TopMenuCtrl.h"
#include "Classes/ui/NavBarTitleView.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Window.h"

int MyApp::topHelpTopic() const {
    const auto* titleView = topNavBarTitleView();
    return titleView != nullptr ? titleView->helpTopic() : 0;
}

void MyApp::dropTopMenu() {
    // A menu on show is kept, since its view is still in the window; once dropped, the next
    // doShowTopMenu() builds a new one.
    if (!topMenuShown()) topMenuCtrl_.reset();
}

void MyApp::doShowTopMenu() {
    if (!window_ || !navController_) return;
    // The screen underneath is told that it is being covered; the viewDidAppear() at the end of
    // topMenuDidClose() is the counterpart.
    if (auto* top = navController_->topViewController()) top->viewWillDisappear(true);
    if (!bgndModal_) {
        bgndModal_ = std::make_shared<ui::View>(window_->frame());
        bgndModal_->setBackgroundColor(gfx::Color::grey(0, 0.5));
    }
    bgndModal_->setFrame(window_->frame());
    // hideTopMenu() leaves this view in the window, merely hidden, so it is added once and
    // afterwards only raised above whatever was added since.
    if (bgndModal_->superview() != window_.get()) window_->addSubview(bgndModal_);
    window_->bringSubviewToFront(bgndModal_.get());
    bgndModal_->setAlpha(0);
    bgndModal_->setHidden(false);

    if (!topMenuCtrl_) {
        topMenuCtrl_ = std::make_unique<TopMenuCtrl>(screenContext(), "TopMenu",
                                                     [this] { topMenuDidClose(); });
        // The height is read here, while the view still has the one it was built with; further
        // down it is set to 1. A view 100 high gives a frame of 120 with devX_, else 100.
        const double extra = devX_ ? 20 : 0;
        topMenuFrame_ = {0, 20, std::trunc(ui::Device::screenBounds().width),
                         topMenuCtrl_->view().frame().height + extra};
    }
    // A menu kept from an earlier showing may have been laid out for another orientation, so the
    // width is taken afresh before the slide starts.
    layoutTopMenu();
    auto& menu = topMenuCtrl_->view();
    menu.setFrame({topMenuFrame_.x, topMenuFrame_.y, topMenuFrame_.width, 1});
    window_->addSubview(topMenuCtrl_->viewPtr());
    topMenuCtrl_->viewWillAppear();
    menu.setHidden(false);
    ui::View::animate(0.3, [this, &menu] {
        menu.setFrame(topMenuFrame_);
        bgndModal_->setAlpha(1);
    });
}

void MyApp::showTopMenuDelayed() {
    // The block holds a bare this, hence the lifetime token that goes with it.
    fnd::mainLoop().performAfter(
        0.01, [this] { doShowTopMenu(); }, lifetime_.token());
}

void MyApp::layoutTopMenu() {
    if (!topMenuCtrl_) return;
    const double w = std::trunc(ui::Device::screenBounds().width);
    // The device turned: the bar and the dimmed screen behind it take the window's width.
    topMenuFrame_.width = w;
    auto& menu = topMenuCtrl_->view();
    if (menu.frame().width != w)
        menu.setFrame({menu.frame().x, menu.frame().y, w, menu.frame().height});
    if (bgndModal_ && window_ && bgndModal_->superview() == window_.get())
        bgndModal_->setFrame(ui::Device::screenBounds());
    // With m = 120, a bar 1 high gives y = -119, so just the last row of the content shows; at 120
    // y is 0, and at 150 the minimum keeps it at 0.
    const double h = std::trunc(menu.frame().height);
    const double m = std::trunc(topMenuFrame_.height);
    // While the bar slides down its content hangs from the bar's bottom; once shown it starts
    // at the top, a message below it (taller than the bar was made) or not.
    const double y = std::min(0.0, h - m);
    if (w < 415) {
        topMenuCtrl_->scrl().setFrame({0, y, w, m});
    } else {
        // Wide screens keep the bar's content at a readable width, centred.
        const double v = 320 + std::round((w - 320) * 0.5);
        // A width of 768 gives v = 320 + 224 = 544 and x = (768 - 544) / 2 = 112.
        topMenuCtrl_->scrl().setFrame({std::trunc((w - v) / 2), y, v, m});
    }
    topMenuCtrl_->viewDidLayout();
}

// Takes the menu down at once, without animation. The full frame is put back because closing
// leaves the view 1 high. It copes with a missing menu or dimming view, as the destructor calls it
// in any state.
void MyApp::hideTopMenu() {
    if (bgndModal_) bgndModal_->setHidden(true);
    if (!topMenuCtrl_) return;
    auto& menu = topMenuCtrl_->view();
    menu.setHidden(true);
    menu.setFrame(topMenuFrame_);
    menu.removeFromSuperview();
}

// Stays true through the closing slide, until hideTopMenu() runs 0.3 s later.
bool MyApp::topMenuShown() const {
    return bgndModal_ && !bgndModal_->isHidden() && bgndModal_->superview() != nullptr;
}

void MyApp::topMenuDidClose() {
    if (!topMenuCtrl_) return;
    // The delay equals the length of the animation below; a shorter one would cut the slide off.
    fnd::mainLoop().performAfter(
        0.3, [this] { hideTopMenu(); }, lifetime_.token());
    auto& menu = topMenuCtrl_->view();
    ui::View::animate(0.3, [this, &menu] {
        if (bgndModal_) bgndModal_->setAlpha(0);
        menu.setFrame({topMenuFrame_.x, topMenuFrame_.y, topMenuFrame_.width, 1});
    });

    auto* top = navController_ ? navController_->topViewController() : nullptr;
    const bool presenting = navController_ && navController_->presentedViewController() != nullptr;
    switch (topMenuCtrl_->menuResult()) {
        case KVTopMenu::Home: {
            // Going home can be refused by a screen. If the stack shrank, say from 3 to 1, the
            // screen in top has left it and must not be used again; if it is still 3, top is told
            // below that it is back.
            const size_t before = navController_->viewControllers().size();
            viewHomeAction();
            if (navController_->viewControllers().size() < before) return;
            break;
        }
        case KVTopMenu::FileMenu:
            showFileMenu();
            break;
        case KVTopMenu::Help:
            // With a screen already presented the choice is dropped, and the top screen just hears
            // that it appeared again.
            if (!presenting) {
                const auto* titleView = topNavBarTitleView();
                const int topic = titleView != nullptr ? titleView->helpTopic() : 0;
                shellOpeners_->showHelpTopic(topic);
                return;
            }
            break;
        case KVTopMenu::Timers:
            if (!presenting) {
                navController_->presentViewController(
                    std::make_shared<TimersAllController>(screenContext()), true);
                return;
            }
            break;
        case KVTopMenu::HrMonitor:
            if (!presenting) {
                auto picker = std::make_shared<HrSelectController>(screenContext());
                picker->setMessageDelegate(this);
                if (devPad_)
                    presentInPopover(picker);
                else
                    navController_->presentViewController(picker, true);
            }
            break;
        default:
            break;
    }
    if (top != nullptr) top->viewDidAppear(false);
}
