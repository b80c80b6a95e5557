#include <cmath>
#include <string_view>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/MyNavigationTransitioningDelegate.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/ui/KVTheme.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Clock.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationBar.h"

ui::NavigationController* MyApp::pickingStack() const {
    return exlibOpeners_->pickingStack();
}

std::shared_ptr<ui::NavigationController> MyApp::newPresentedStack(
    std::shared_ptr<ui::ViewController> root) {
    auto stack = std::make_shared<MyNavigationController>(
        std::move(root), [this] { return supportedInterfaceOrientations(); },
        [this] { viewBackAction(); });
    if (!navTransitioningDelegate_)
        navTransitioningDelegate_ = std::make_unique<MyNavigationTransitioningDelegate>();
    stack->setDelegate(navTransitioningDelegate_.get());
    auto& bar = stack->navigationBar();
    bar.setTranslucent(false);
    bar.setTintColor(theme_ ? theme_->clrNavBar : std::nullopt);
    if (!theme_ || !theme_->clrNavBar) bar.setBarStyle(ui::NavigationBar::Style::Black);
    // Presented over another screen, the stack hides it: the lists on it have clear backgrounds.
    stack->view().setBackgroundColor(clrBgnd());
    return stack;
}

std::shared_ptr<ui::ViewController> MyApp::topPresenter() const {
    if (!navController_) return nullptr;
    if (auto presented = navController_->presentedViewControllerPtr()) return presented;
    return navController_;
}

ui::NavigationController* MyApp::activeStack() const {
    if (auto* picking = pickingStack()) return picking;
    return navController_.get();
}

ui::NavigationController* MyApp::mainStack() const {
    return navController_.get();
}

void MyApp::addViewController(std::shared_ptr<ui::ViewController> controller) {
    if (viewControllers_) {
        viewControllers_->push_back(std::move(controller));
        return;
    }
    if (auto* stack = activeStack()) stack->pushViewController(std::move(controller), true);
}

void MyApp::switchToViewController(std::shared_ptr<ui::ViewController> controller) {
    if (viewControllers_) {
        if (viewControllers_->empty())
            viewControllers_->push_back(std::move(controller));
        else
            viewControllers_->back() = std::move(controller);
        return;
    }
    auto* stack = activeStack();
    if (stack == nullptr) return;
    auto screens = stack->viewControllers();
    if (screens.size() < 2) {
        stack->pushViewController(std::move(controller), false);
        return;
    }
    // One step: the screen below never appears in between, where it would set the bar its own
    // way (the home screen hides it).
    screens.back() = std::move(controller);
    stack->setViewControllers(std::move(screens), false);
}

int MyApp::navPathCount() const {
    if (viewControllers_) return static_cast<int>(viewControllers_->size());
    auto* stack = activeStack();
    return stack == nullptr ? 0 : static_cast<int>(stack->viewControllers().size());
}

void MyApp::saveNavState() {
    const auto slot = currentSlot();
    if (!slot) return;
    auto* top = navController_
                    ? dynamic_cast<KVViewControllerProtocol*>(navController_->topViewController())
                    : nullptr;
    slot->lastPage = top != nullptr ? top->viewId() : 1;
    slot->lastPageInfo = top != nullptr ? top->navData() : std::string();
    // At home, or on a screen a restart does not reopen (it comes back home: a routine's log
    // with nothing to resume yet), the routine current and its day's list, which what is
    // logged next follows: a restart makes them current again.
    const auto& workout = context_.open.routines.state().workout;
    if ((slot->lastPage == 1 || slot->lastPageInfo.empty()) && workout && workout->idn != 0) {
        const ExlibState& exlib = context_.open.exlib.state();
        slot->lastPage = 1;
        slot->lastPageInfo = std::to_string(workout->idn) + ";" +
                             std::to_string(exlib.exerciseWkDayInd) + ";" +
                             std::to_string(exlib.exHeaderInd);
    }
    slot->exitTime = std::round(fnd::clock().now());
}

void MyApp::viewBackAction() {
    hideActIndMsg();
    auto* stack = activeStack();
    if (stack == nullptr) return;
    if (auto* top = dynamic_cast<KVViewControllerProtocol*>(stack->topViewController()))
        if (!top->navBeforeBack()) return;
    stack->popViewController(true);
}

void MyApp::viewHomeAction() {
    if (!navController_) return;
    const auto stack = navController_->viewControllers();
    for (size_t i = stack.size(); i-- > 1;) {
        if (auto* screen = dynamic_cast<KVViewControllerProtocol*>(stack[i].get()))
            if (!screen->navBeforeHome()) return;
    }
    hideActIndMsg();
    navController_->popToRootViewController(true);
}

void MyApp::restoreLastScreen() {
    reopenLastPage();
    // The reopened screen took up its own timers; a workout's others run on.
    ExLogTimers::runOnLeftRunning(*this, *timers_);
}

void MyApp::reopenLastPage() {
    const auto slot = currentSlot();
    if (!slot || slot->lastPageInfo.empty()) return;

    // The openers may save the navigation state again: split a copy.
    const std::string info = slot->lastPageInfo;
    const auto f = KVUtils::split(info, ';');
    auto field = [&](size_t i) { return WsUtils::strToInt(f[i], 0); };
    if (slot->lastPage == 1) {
        // Home: its routine, no screen over it.
        if (f.size() >= 3 && field(0) != 0) {
            context_.open.routines.loadWorkoutIfNeeded(field(0));
            context_.open.exlog.wkListExsForDayInd(field(1));
            context_.open.exlib.exLoadListInd(field(2), 6);
        }
        return;
    }
    restoringGUI_ = true;
    viewControllers_.emplace();
    viewControllers_->push_back(navController_->viewControllers().front());

    // A text shorter than its page's form names nothing to reopen.
    switch (slot->lastPage) {
        case 80:
            if (std::abs(fnd::clock().now() - slot->exitTime) < 3600 && f.size() >= 6) {
                const int wkIdn = field(2);
                if (wkIdn != 0) {
                    context_.open.routines.showWorkoutDetailsForIdn(wkIdn, false, false);
                    context_.open.exlog.wkListExsForDayInd(field(3));
                    context_.open.exlib.exLoadListInd(field(4), 6);
                }
                const double key = WsUtils::strToDoubleLocalized(f[0]);
                context_.open.exlog.editExLog(key, field(1), false, std::string(f[5]), wkIdn != 0);
            }
            break;
        case 84:
            // A session kept while its log recorded a move live: the editor it was left in, with
            // its strap and GPS taken up again, and the move's log over it.
            if (std::abs(fnd::clock().now() - slot->exitTime) < 3600 && !f.empty()) {
                const double key = WsUtils::strToDoubleLocalized(f[0]);
                if (key != 0 && kv_->log().exlogELDay(key, nullptr)) {
                    context_.open.history.showWkLogEdit(key);
                    sensors_->hrReconnectRemembered();
                    sensors_->gpsReconnectRemembered();
                }
            }
            break;
        case 63:
        case 64: {
            const size_t needed = slot->lastPage == 63 ? 2 : 1;
            if (f.size() < needed) break;
            if (slot->lastPage == 63 && field(1) == 0) break;
            if (kv_->routines().wkTmpExists(field(0)))
                context_.open.routines.showWorkoutDetailsForIdn(field(0), true, false);
            break;
        }
        default:
            break;
    }

    if (viewControllers_->size() > 1) {
        navController_->setNavigationBarHidden(false);
        ui::Application::shared().setStatusBarHidden(false);
        navController_->setViewControllers(*viewControllers_, false);
    }
    viewControllers_.reset();
    // The editor's text names the move whose log showed over it, when one did.
    if (slot->lastPage == 84)
        historyOpeners_->reopenLogOverWkLogEdit(f.size() >= 2 ? field(1) : -1);
}
