/*
 * Builds the title views for the bars of the exercise and routine screens and handles the taps on
 * them. Each builder lays out its controls in fixed points, tags them so they can be found later,
 * and hands the view to navigationItem. Switching the source of an exercise list first unwinds the
 * stack to the earliest source screen and then shows the chosen one there. The friend's file is
 * guarded twice: the search bars omit the add button and the add actions return without doing
 * anything.
 */
#include <cmath>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/routines/ExFavGroupsController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Window.h"

// The navigation bars of the exercise picker, the body map and muscle table, the exercise list
// and the routine list, with the actions of their segments and add buttons. In the friend's
// shared file nothing may be added: its bars have no add button.

namespace {

constexpr int kFriendFileId = 200;

// The list bars' source segments: wider on phones of 375 points and more.
double navSegmentWidth() {
    return std::trunc(ui::Device::screenBounds().width >= 375 ? 135 : 120);
}

// Makes a segmented control with one picture per segment, left to right, so the order of the list
// fixes the index each action receives. No action is attached here: that is left to the caller,
// after the starting index has been set.
std::shared_ptr<ui::SegmentedControl> navSourceSegments(const gfx::Rect& frame,
                                                        std::initializer_list<const char*> pictures,
                                                        int index, const gfx::Color& tint) {
    auto s = std::make_shared<ui::SegmentedControl>(frame);
    s->setTag(1);
    s->setTintColor(tint);
    int i = 0;
    for (const char* picture : pictures) s->insertSegment(KVImages::named(picture), i++);
    s->setSelectedSegmentIndex(index);
    return s;
}

// A white title that shrinks to fit down to 14 points.
void navShrinkingWhiteTitle(ui::Button& b) {
    b.setTitleColor(gfx::Color::white(), ui::StateNormal);
    auto& label = b.titleLabel();
    label.setAdjustsFontSizeToFitWidth(true);
    // The factor is relative to the label's own font size: at 20 points it is 0.7, which is 14
    // points. It has to be worked out again if the font changes.
    label.setMinimumScaleFactor(14 / label.font().size);
}

// The screens an exercise list is switched from: favourites groups, body map, muscle table.
bool navIsExSourceScreen(const ui::ViewController& controller) {
    // Two types cover the three screens, as the body map and the muscle table share
    // BodyTableController. Derived classes match as well.
    return dynamic_cast<const BodyTableController*>(&controller) ||
           dynamic_cast<const ExFavGroupsController*>(&controller);
}

}  // namespace

std::shared_ptr<NavBarTitleView> MyApp::exPickNavigationItem(ui::NavigationItem& item, int index,
                                                             bool back) {
    // The width is the sum of the parts: segments up to 181, a gap of 7, then Done from 188 to
    // 243. A change to one of these numbers needs the others changed too.
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 243, 40});
    auto segments = navSourceSegments(
        {0, 0, 181, 30}, {"SPicExFavs.png", "SPicBMap.png", "SPicByName.png", "SPicWkFavs.png"},
        index, theme_->clrSegmentTintForNavBar);
    // When the bar resizes the view, the segments take up the difference, while the flexible left
    // margin keeps Done at its full width on the right edge.
    segments->setAutoresizingMask(ui::FlexibleWidth);
    segments->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
        exSearchTypeAction(static_cast<ui::SegmentedControl&>(c));
    });
    view->addSubview(segments);
    auto done = controlFactory_->buttonBarDoneWithTitle(
        fnd::localized("Done"), 188, 55, this, [this](ui::Control&) { addExDoneAction(); });
    done->setTag(2);
    done->setAutoresizingMask(ui::FlexibleLeftMargin);
    view->addSubview(done);
    return navigationItem(item, "", 0, back ? 2 : 0, view);
}

// Builds one of two layouts. With days there are an all-days button and a day name between two
// arrows; without days a single title stretches across the window. Done closes the row in both.
std::shared_ptr<NavBarTitleView> MyApp::bmapNavigationItem(ui::NavigationItem& item, bool hasDays,
                                                           bool back) {
    const double windowWidth = std::trunc(window_->frame().width);
    // With days the buttons fill 299 points; sized first so that Done keeps its place.
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, hasDays ? 299 : windowWidth, 30});
    const auto& factory = *controlFactory_;
    // These buttons get no action here. The tag is the handle for finding one in the view and
    // giving it a title or an action.
    const auto plain = [&](const gfx::Rect& frame, const std::string& title, int tag) {
        auto b = factory.buttonWithFrame(frame, title, std::nullopt, nullptr, {});
        navShrinkingWhiteTitle(*b);
        b->setTag(tag);
        view->addSubview(b);
        return b;
    };
    const auto arrow = [&](const gfx::Rect& frame, const char* picture, int tag) {
        auto b = std::make_shared<ui::Button>(frame);
        auto im = KVImages::named(picture);
        KVControlFactory::buttonSetIm(*b, im, im, im);
        // The arrows start hidden and without an action, so whoever sets up the days has to reveal
        // them.
        b->setHidden(true);
        b->setTag(tag);
        view->addSubview(b);
    };
    double doneX;
    // From left to right: all days 0 to 105, previous 108 to 148, day name 148 to 198, next 198 to
    // 238, Done 241 to 296. The tags do not follow that order, since the day name, 4, sits between
    // arrows 2 and 3.
    if (hasDays) {
        plain({0, 0, 105, 30}, fnd::localized("AllDays"), 1);
        arrow({108, 0, 40, 30}, "NBtnPrev.png", 2);
        plain({148, 0, 50, 30}, "", 4);
        arrow({198, 0, 40, 30}, "NBtnNext.png", 3);
        doneX = 241;
    } else {
        // In a window 375 points wide the title runs from 58 to 297 and Done from 320 to 375, the
        // right edge. The title has tag 4 in both layouts, so the same lookup finds it.
        plain({58, 0, std::trunc(windowWidth - 136), 30}, "", 4)
            ->setAutoresizingMask(ui::FlexibleWidth);
        doneX = std::trunc(view->frame().width - 55);
    }
    auto done = factory.buttonBarRegWithTitle(fnd::localized("Done"), doneX, 55, this,
                                              [this](ui::Control&) { bmapDoneAction(); });
    done->setTag(5);
    done->setAutoresizingMask(ui::FlexibleLeftMargin);
    view->addSubview(done);
    return navigationItem(item, "", 0, back ? 2 : 0, view);
}

std::shared_ptr<NavBarTitleView> MyApp::exSearchNavigationItem(
    ui::NavigationItem& item, int helpTopic, int index, const void* target,
    ui::Control::Action selectorSearch, const std::optional<std::string>& picNameAdd) {
    // With no file information the file counts as the user's own, and the add button is shown.
    const bool friendFile = fileInfo_ && fileInfo_->idn() == kFriendFileId;
    const double w = navSegmentWidth();
    // The extra 52 points are the gap of 7 and the button's 45. With segments of 135 the button
    // runs from 142 to 187, the full width of the view.
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, friendFile ? w : w + 52, 40});
    auto segments =
        navSourceSegments({0, 0, w, 30}, {"SPicExFavs.png", "SPicBMap.png", "SPicByName.png"},
                          index, theme_->clrSegmentTintForNavBar);
    // A caller's own action replaces the default one, so a screen that passes selectorSearch must
    // do the switching itself; exSearchSwitchViewAction is then not called from this bar.
    if (selectorSearch)
        segments->addTarget(target, ui::ValueChanged, std::move(selectorSearch));
    else
        segments->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            exSearchSwitchViewAction(static_cast<ui::SegmentedControl&>(c));
        });
    view->addSubview(segments);
    if (!friendFile) {
        auto add = controlFactory_->buttonBarRegWithTitle("", w + 7, 45, this,
                                                          [this](ui::Control&) { addExAction(); });
        if (picNameAdd) {
            auto im = KVImages::named(*picNameAdd);
            KVControlFactory::buttonSetIm(*add, im, im, im);
        } else {
            controlFactory_->setBtnImgPlus(add.get());
        }
        add->setTag(2);
        view->addSubview(add);
    }
    return navigationItem(item, fnd::localized("Exercises"), helpTopic, 2, view);
}

std::shared_ptr<NavBarTitleView> MyApp::wkSearchNavigationItem(ui::NavigationItem& item,
                                                               int helpTopic, int index,
                                                               const void* target,
                                                               ui::Control::Action selectorSearch) {
    const bool friendFile = fileInfo_ && fileInfo_->idn() == kFriendFileId;
    const double w = navSegmentWidth();
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, friendFile ? w : w + 52, 40});
    auto segments = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, w, 30});
    segments->setTag(1);
    segments->setTintColor(theme_->clrSegmentTintForNavBar);
    segments->insertSegment(KVImages::named("SPicWkFavs.png"), 0);
    segments->insertSegment(fnd::localized("wksMy"), 1);
    segments->insertSegment(fnd::localized("wksAll"), 2);
    segments->setSelectedSegmentIndex(index);
    // Unlike the exercise bar there is no default: without selectorSearch, a tap changes the
    // selected segment and nothing more.
    if (selectorSearch) segments->addTarget(target, ui::ValueChanged, std::move(selectorSearch));
    view->addSubview(segments);
    if (!friendFile) {
        auto add = controlFactory_->buttonBarRegWithTitle("", w + 7, 45, this,
                                                          [this](ui::Control&) { addWkAction(); });
        controlFactory_->setBtnImgPlus(add.get());
        add->setTag(2);
        view->addSubview(add);
    }
    return navigationItem(item, fnd::localized("wkWks"), helpTopic, 2, view);
}

// The segment index is passed on as the search type, so the order of the four pictures in
// exPickNavigationItem must agree with what showExSearchControllerForType expects.
void MyApp::exSearchTypeAction(ui::SegmentedControl& control) {
    showExSearchControllerForType(control.selectedSegmentIndex(), 2);
}

void MyApp::exSearchSwitchViewAction(ui::SegmentedControl& control) {
    // Read before the stack is touched, because popping may take away the screen that holds this
    // control.
    const int segment = control.selectedSegmentIndex();
    if (auto* stack = activeStack(); stack && stack->viewControllers().size() >= 2) {
        const auto& screens = stack->viewControllers();
        // Starts at 1, so the root screen is never taken for a source screen. With home,
        // favourites groups and a list on the stack, the groups screen at index 1 matches and the
        // list is popped.
        for (size_t i = 1; i < screens.size(); ++i) {
            if (!navIsExSourceScreen(*screens[i])) continue;
            // If the match is already on top there is nothing to pop.
            if (screens[i] != screens.back()) {
                // The popped screens hold the bar whose control is sending this action: they go
                // on the next turn of the run loop.
                auto popped = stack->popToViewController(screens[i].get(), false);
                fnd::mainLoop().post([popped = std::move(popped)] {});
            }
            // The lowest source screen decides. Stopping here also keeps the loop from going on
            // over a stack that has just changed.
            break;
        }
    }
    // The order matches the pictures in exSearchNavigationItem: 0 groups, 1 body map, and every
    // other index the search by name.
    if (segment == 0)
        showFavoriteExercisesInSameView(true);
    else if (segment == 1)
        showBodyMapInSameView(true);
    else
        showExNameSearchInSameView(true);
}

void MyApp::addExAction() {
    // The bar has no add button for this file, but the check also holds for calls that come from
    // elsewhere.
    if (fileInfo_ && fileInfo_->idn() == kFriendFileId) return;
    exEdit(0);
}

// Prepares a new routine with one empty day, stores it as the edit copy and opens it. The id 0
// ties the steps together: the routine is saved under it and then asked for by it.
void MyApp::addWkAction() {
    if (fileInfo_ && fileInfo_->idn() == kFriendFileId) return;
    auto wk = std::make_shared<Workout>();
    wk->idn = 0;
    wk->name = fnd::localized("wkDefName");
    wk->split = 1;
    wk->ordno = 0;
    wk->equip = 0;
    wk->dif = 0;
    // The day gets a plain pointer back to the routine, while the routine shares ownership of the
    // day. The two therefore do not keep each other alive, and the pointer is valid as long as the
    // routine exists.
    auto day = std::make_shared<CDay>(wk.get());
    day->title = fnd::localized("Day") + " A";
    // Creates an empty list of moves, as opposed to none at all; it must exist before reserve can
    // be called on it.
    day->moves.emplace();
    day->moves->reserve(10);
    wk->days.push_back(day);
    state_.workout = wk;
    // Opening the routine resumes its edit copy: without one there is nothing to open.
    if (!kv_ || !kv_->routines().wkTmpSave(*wk)) {
        QZAlertManage::alert(fnd::localized("Error"), fnd::localized("wkNewNotSaved"), this,
                             fnd::localized("OK"), {})
            ->show();
        return;
    }
    nowShowWorkoutDetailsForIdn(0, true, false);
}
