/*
 * Builds the title views of three navigation bars and answers the taps on them. Each builder lays
 * out its controls in a plain view, tags the buttons and hands the view to the shared navigation,
 * which puts it into the item. A segment's index is the whole message: in the picker it goes on as
 * the search type, in the library it chooses the source screen to switch to. The Done buttons lead
 * to the closing methods of the picker and the map, which restore the exercise list kept before
 * they opened.
 */
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVExListSource.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlib/ListNavBarParts.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"

// The navigation bars of the exercise picker, the body map and muscle table and the exercise
// list, with the actions of their segments and add buttons. In the friend's shared file
// nothing may be added: its bars have no add button.

namespace {

// The screens an exercise list is switched from: favourites groups, body map, muscle table.
bool navIsExSourceScreen(const ui::ViewController& controller) {
    // Tested by interface, so a new source screen takes part in the switching once it implements
    // KVExListSource.
    return dynamic_cast<const KVExListSource*>(&controller) != nullptr;
}

}  // namespace

std::shared_ptr<NavBarTitleView> ExlibScreenOpeners::exPickNavigationItem(ui::NavigationItem& item,
                                                                          int index, bool back) {
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 243, 40});
    // The picture order must match the cases of showExSearchControllerForType, because
    // exSearchTypeAction passes the index on unchanged: 0 and 3 open favourites groups, 1 the body
    // table, 2 the name search.
    auto segments = ListNavBarParts::sourceSegments(
        {0, 0, 181, 30}, {"SPicExFavs.png", "SPicBMap.png", "SPicByName.png", "SPicWkFavs.png"},
        index, ctx_.ui.theme().clrSegmentTintForNavBar);
    segments->setAutoresizingMask(ui::FlexibleWidth);
    segments->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
        exSearchTypeAction(static_cast<ui::SegmentedControl&>(c));
    });
    view->addSubview(segments);
    // Done starts at 188, 7 points after the 181-point segments, and its 55 points end at the
    // view's width of 243. On a resize the segments stretch and Done keeps to the right edge.
    auto done = ctx_.ui.controlFactory().buttonBarDoneWithTitle(
        fnd::localized("Done"), 188, 55, this, [this](ui::Control&) { addExDoneAction(); });
    done->setTag(2);
    done->setAutoresizingMask(ui::FlexibleLeftMargin);
    view->addSubview(done);
    return ctx_.nav.navigationItem(item, "", 0, back ? 2 : 0, view);
}

std::shared_ptr<NavBarTitleView> ExlibScreenOpeners::bmapNavigationItem(ui::NavigationItem& item,
                                                                        bool hasDays, bool back) {
    const double windowWidth = std::trunc(KVHtmlRes::windowWidth());
    // With days the buttons fill 299 points; sized first so that Done keeps its place.
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, hasDays ? 299 : windowWidth, 30});
    const auto& factory = ctx_.ui.controlFactory();
    // These buttons are built with a null target and an empty action; of this bar's buttons, Done
    // alone is wired here.
    const auto plain = [&](const gfx::Rect& frame, const std::string& title, int tag) {
        auto b = factory.buttonWithFrame(frame, title, std::nullopt, nullptr, {});
        ListNavBarParts::shrinkingWhiteTitle(*b);
        b->setTag(tag);
        view->addSubview(b);
        return b;
    };
    const auto arrow = [&](const gfx::Rect& frame, const char* picture, int tag) {
        auto b = std::make_shared<ui::Button>(frame);
        auto im = KVImages::named(picture);
        KVControlFactory::buttonSetIm(*b, im, im, im);
        // The arrows start hidden and nothing in this method shows them, so whoever needs them
        // must unhide tags 2 and 3.
        b->setHidden(true);
        b->setTag(tag);
        view->addSubview(b);
    };
    double doneX;
    if (hasDays) {
        // The row spans 0 to 105, 108 to 148, 148 to 198 and 198 to 238, and Done then takes 241
        // to 296 of the 299 points.
        plain({0, 0, 105, 30}, fnd::localized("AllDays"), 1);
        arrow({108, 0, 40, 30}, "NBtnPrev.png", 2);
        plain({148, 0, 50, 30}, "", 4);
        arrow({198, 0, 40, 30}, "NBtnNext.png", 3);
        doneX = 241;
    } else {
        // Tag 4 marks the middle button in both layouts, so a lookup by tag works with or without
        // days. At a width of 320 it spans 58 to 242, and Done spans 265 to 320.
        plain({58, 0, std::trunc(windowWidth - 136), 30}, "", 4)
            ->setAutoresizingMask(ui::FlexibleWidth);
        doneX = std::trunc(view->frame().width - 55);
    }
    auto done = factory.buttonBarRegWithTitle(fnd::localized("Done"), doneX, 55, this,
                                              [this](ui::Control&) { bmapDoneAction(); });
    done->setTag(5);
    done->setAutoresizingMask(ui::FlexibleLeftMargin);
    view->addSubview(done);
    return ctx_.nav.navigationItem(item, "", 0, back ? 2 : 0, view);
}

std::shared_ptr<NavBarTitleView> ExlibScreenOpeners::exSearchNavigationItem(
    ui::NavigationItem& item, int helpTopic, int index, const void* target,
    ui::Control::Action selectorSearch, const std::optional<std::string>& picNameAdd) {
    const bool friendFile = ctx_.data.prefsRef().fileId == KVPrefs::kFriendSlot;
    const double w = ListNavBarParts::segmentWidth();
    // The extra 52 points are a 7-point gap and the 45-point add button. Without that button the
    // view is just as wide as its segments.
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, friendFile ? w : w + 52, 40});
    auto segments = ListNavBarParts::sourceSegments(
        {0, 0, w, 30}, {"SPicExFavs.png", "SPicBMap.png", "SPicByName.png"}, index,
        ctx_.ui.theme().clrSegmentTintForNavBar);
    // A caller's own handler takes the place of the usual switching between screens; target is
    // used only together with it.
    if (selectorSearch)
        segments->addTarget(target, ui::ValueChanged, std::move(selectorSearch));
    else
        segments->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            exSearchSwitchViewAction(static_cast<ui::SegmentedControl&>(c));
        });
    view->addSubview(segments);
    if (!friendFile) {
        const auto& factory = ctx_.ui.controlFactory();
        auto add = factory.buttonBarRegWithTitle("", w + 7, 45, this,
                                                 [this](ui::Control&) { addExAction(); });
        if (picNameAdd) {
            auto im = KVImages::named(*picNameAdd);
            KVControlFactory::buttonSetIm(*add, im, im, im);
        } else {
            factory.setBtnImgPlus(add.get());
        }
        add->setTag(2);
        view->addSubview(add);
    }
    return ctx_.nav.navigationItem(item, fnd::localized("Exercises"), helpTopic, 2, view);
}

void ExlibScreenOpeners::exSearchTypeAction(ui::SegmentedControl& control) {
    showExSearchControllerForType(control.selectedSegmentIndex(), 2);
}

void ExlibScreenOpeners::exSearchSwitchViewAction(ui::SegmentedControl& control) {
    // The index is read before any screen is popped, since the control sits in a bar that may
    // leave with its screen.
    const int segment = control.selectedSegmentIndex();
    if (auto* stack = host_.activeStack(); stack && stack->viewControllers().size() >= 2) {
        const auto& screens = stack->viewControllers();
        // The search starts above the root and stops at the lowest source screen. With root, map
        // and list on the stack, a choice made in the list first pops to the map, and the call
        // below then puts the new screen in the map's place.
        for (size_t i = 1; i < screens.size(); ++i) {
            if (!navIsExSourceScreen(*screens[i])) continue;
            if (screens[i] != screens.back()) {
                // The popped screens hold the bar whose control is sending this action: they go
                // on the next turn of the run loop.
                auto popped = stack->popToViewController(screens[i].get(), false);
                fnd::mainLoop().post([popped = std::move(popped)] {});
            }
            break;
        }
    }
    // Passing true asks for a replacement of the top screen, so switching back and forth does not
    // deepen the stack. An index other than 0 or 1 falls to the name search.
    if (segment == 0)
        ctx_.open.routines.showFavoriteExercisesInSameView(true);
    else if (segment == 1)
        showBodyMapInSameView(true);
    else
        showExNameSearchInSameView(true);
}

void ExlibScreenOpeners::addExAction() {
    // Checked again at the tap, because the bar decided about its add button when it was built.
    // The 0 passed to exEdit asks for a new exercise.
    if (ctx_.data.prefsRef().fileId == KVPrefs::kFriendSlot) return;
    exEdit(0);
}
