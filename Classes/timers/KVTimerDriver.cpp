/*
 * Drives five timer slots from a single repeating timer on the main run loop. startTimer or
 * activate creates it, timerAction does the work of one pass, and stopTimerAtSnapTime ends it once
 * no slot needs it. Within a pass the running slots are snapped to one common time, and the lap
 * decisions, the title bar and the stop read those snapped values, so the snap must come first.
 * The slot records live in the preferences, and KVTimerTick holds the arithmetic of the decisions.
 */
#include "Classes/timers/KVTimerDriver.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorScreen.h"
#include "Classes/context/KVSensorScreens.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVTopMenu.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/timers/KVTimerDriverHost.h"
#include "Classes/timers/KVTimerTick.h"
#include "Classes/timers/TimersPrefs.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ViewController.h"

namespace {

constexpr std::int32_t kSlots = 5;
// The slots below this number are the ones with notifications, sounds to dispose of and a place in
// the navigation bar.
constexpr std::int32_t kUserSlots = 3;
constexpr std::int32_t kHrSlot = 4;
// The clocks of a workout in progress: the move's stopwatch and the workout clock.
constexpr std::int32_t kMoveSlot = 0;
constexpr std::int32_t kWorkoutSlot = 3;

constexpr unsigned kButtonStates[] = {ui::StateNormal, ui::StateHighlighted, ui::StateDisabled,
                                      ui::StateSelected};

// Sets the same picture for the four states, so that none of them keeps an earlier timer's;
// restoreTitle passes null to take it away.
void setButtonImage(ui::Button& button, const std::shared_ptr<gfx::Image>& image) {
    for (unsigned state : kButtonStates) button.setImage(image, state);
}

}  // namespace

KVTimerDriver::KVTimerDriver(KVScreenContext context, KVTimerDriverHost& host)
    : ctx_(context), host_(host) {}

// The callback captures `this`, so the timer must not fire once the driver is gone.
KVTimerDriver::~KVTimerDriver() {
    if (tick_) tick_->invalidate();
}

KVTimerInfo* KVTimerDriver::slot(std::int32_t i) const {
    auto& slots = timersPrefs(ctx_.data).timerInfo;
    if (i < 0 || static_cast<size_t>(i) >= slots.size()) return nullptr;
    return slots[static_cast<size_t>(i)].get();
}

bool KVTimerDriver::timerMainRunning() const {
    return tick_ && tick_->isValid();
}

void KVTimerDriver::makeTick() {
    tick_ = fnd::mainLoop().scheduleTimer(
        0.5, true, [this](fnd::Timer& timer) { timerAction(timer); }, lifetime_.token());
}

// One tick serves all the slots, so the search ends at the first running one, and an existing tick
// is left alone.
void KVTimerDriver::activate() {
    if (tick_) return;
    for (std::int32_t i = 0; i < kSlots; ++i) {
        if (auto* t = slot(i); t && t->tmStart > 0) {
            makeTick();
            return;
        }
    }
}

void KVTimerDriver::startTimer(std::int32_t i, double time) {
    KVTimerInfo* t = slot(i);
    if (!t) return;
    // Rounded to the nearest second, so 100.4 starts at 100 and 100.6 at 101: the start may lie up
    // to half a second ahead of the clock.
    if (time == 0) time = std::round(fnd::mainLoop().now());
    t->startAtTime(time);
    if (!tick_) makeTick();
    // A count-up has no end to announce. The queue is built from tmStart, so this has to follow
    // startAtTime.
    if (i < kUserSlots && t->seconds != WsTimerInfo::kCountUp) ctx_.timers.queueSingleTimerInd(i);
    tmInvalidateSoundSavePrefs(i);
}

void KVTimerDriver::stopTimer(std::int32_t i) {
    KVTimerInfo* t = slot(i);
    if (!t) return;
    t->snapToTime(fnd::mainLoop().now());
    stopTimerAtSnapTime(i, true);
}

// The caller must have snapped the slot already, as stopTimer and timerAction do. The tick passes
// false for `cancelNotif`, because there the lap ran out by itself and the pending notifications
// are left as they are.
void KVTimerDriver::stopTimerAtSnapTime(std::int32_t i, bool cancelNotif) {
    KVTimerInfo* t = slot(i);
    if (!t) return;
    t->stopAtSnapTime();
    if (tick_) {
        bool userRunning = false;
        bool found = false;
        // Looks for a running slot that still has a length. Leaving the loop early cannot miss a
        // user timer: those slots come first, and one that ends the search has set userRunning
        // just before.
        for (std::int32_t s = 0; s < kSlots && !found; ++s) {
            const KVTimerInfo* other = slot(s);
            if (!other || other->tmStart == 0) continue;
            if (s < kUserSlots) userRunning = true;
            found = other->seconds >= 1;
        }
        if (found) {
            ctx_.data.prefsSave();
        } else if (!keepTick_) {
            // This can happen in the middle of timerAction, which tests the timer only on entry
            // and so still finishes its pass over the slots.
            tick_->invalidate();
            tick_.reset();
        }
        if (!userRunning) host_.restorePageTitle();
    } else {
        host_.restorePageTitle();
    }
    if (auto* bar = ctx_.nav.topMenuCtrl()) bar->refresh();
    // The timers still running keep their notifications.
    if (cancelNotif) ctx_.timers.queueSingleTimerInd(i);
}

void KVTimerDriver::tmInvalidateSoundSavePrefs(std::int32_t i) {
    if (i >= 0 && i < kUserSlots) {
        if (auto* t = slot(i)) t->disposeSounds();
    }
    ctx_.data.prefsSave();
}

void KVTimerDriver::timerAction(fnd::Timer& timer) {
    if (!timer.isValid()) return;
    const double now = fnd::mainLoop().now();
    // Raised for the whole pass and lowered in the last loop. A return added between the two would
    // leave the counts too high.
    for (std::int32_t i = 0; i < kSlots; ++i)
        if (auto* t = slot(i)) ++t->inAutoEvent;

    // Without leave to notify, nothing else sounds a user timer's lap end in front.
    const bool soundLapEnds = host_.notificationsRefused() &&
                              ui::Application::shared().state() == ui::Application::State::Active;
    KVTimerTick::Best best;
    for (std::int32_t i = 0; i < kSlots; ++i) {
        KVTimerInfo* t = slot(i);
        if (!t || t->tmStart == 0) continue;
        // One `now` for all the slots, so that their remaining times can be compared with each
        // other.
        t->snapToTime(now);
        if (t->seconds < 1) {
            stopTimerAtSnapTime(i, false);
            continue;
        }
        // Read before the lap moves on: on the tick that ends a lap, considerBest below still gets
        // the remains of the lap that ended.
        const double e = t->snapElapsed();
        const double p = t->snapPause();
        const double r = t->snapRemains();
        if (KVTimerTick::lapEnded(e, p, t->seconds)) {
            if (soundLapEnds && i < kUserSlots) ctx_.timers.playTimerSound(i, 0);
            // With three laps, the ends of laps 1 and 2 lead to the next lap and the end of lap 3
            // stops the slot, as does the end of a timer without repeats.
            if (t->repeat >= 1 && t->snapLap() < t->repeat)
                t->goNextLap();
            else
                stopTimerAtSnapTime(i, false);
        }
        if (i < kUserSlots) KVTimerTick::considerBest(best, i, r + p);
    }

    // Also called with slot -1 when no user timer runs, which brings the page title back.
    if (KVTimerTick::showsBar(best)) showBar(best.slot);

    bool userRunning = false;
    for (std::int32_t i = 0; i < kUserSlots; ++i)
        if (auto* t = slot(i); t && t->tmStart != 0) userRunning = true;
    if (auto* bar = ctx_.nav.topMenuCtrl(); bar && userRunning && host_.topMenuShown())
        bar->refresh();

    KVTimerInfo* hr = slot(kHrSlot);
    const bool hrRunning = hr && hr->tmStart != 0;
    if (hrRunning && KVTimerTick::asksHealthStore(now, hr->tmStart)) host_.hkGetHrIfNeeded();
    // Two ticks fall in each second; the test for the whole second keeps the redrawing and the
    // beep to about one of them.
    if (hrRunning && ctx_.sensors.hrActive() && KVTimerTick::nearWholeSecond(now)) {
        refreshGraphs();
        const auto newest = ctx_.sensors.hrNewestToGraph();
        const int beep =
            KVTimerTick::zoneBeep(now, hr->soundLevel(), hr->hrZone, hr->hrFrom, hr->hrTo,
                                  newest ? std::optional<std::int32_t>(newest->val) : std::nullopt);
        if (beep != 0 && training()) ctx_.timers.playTimerSound(kHrSlot, beep);
    }

    for (std::int32_t i = 0; i < kSlots; ++i)
        if (auto* t = slot(i)) --t->inAutoEvent;
}

bool KVTimerDriver::training() const {
    // A strap connected after the workout ended runs the heart-rate clock too, but nobody
    // trains to its zone then.
    for (const std::int32_t i : {kMoveSlot, kWorkoutSlot})
        if (const KVTimerInfo* t = slot(i); t && t->tmStart != 0) return true;
    return false;
}

// A slot without a record, a time under one second and a missing title view are treated alike: the
// page title is restored.
void KVTimerDriver::showBar(int best) {
    const KVTimerInfo* t = best < 0 ? nullptr : slot(best);
    const auto text = t ? KVTimerTick::barText(*t) : std::nullopt;
    NavBarTitleView* titleView = host_.topNavBarTitleView();
    if (!text || !titleView) {
        host_.restorePageTitle();
        return;
    }
    ui::Button* name = titleView->nameButton();
    if (!name) return;
    KVControlFactory::button(*name, *text);
    name->titleLabel().setFont(ctx_.ui.theme().fntBtnBarTimer);
    // The title view counts from 1 and keeps 0 for "no timer", so slot 0 is stored as 1. The
    // picture is set only when another timer takes over, while the text changes at each call.
    if (titleView->showingTimer() != best + 1) {
        if (auto image = KVImages::named(KVTimerTick::barPicture(best)))
            setButtonImage(*name, image);
    }
    titleView->setShowingTimer(best + 1);
    titleView->fitTheClock();
}

void KVTimerDriver::refreshGraphs() {
    KVSensorScreens::each(ctx_.nav.topMenuCtrl(), host_.topMenuShown(), host_.topScreen(),
                          [](KVSensorScreen& s) { s.hrRefreshGraph(); });
}

void KVTimerDriver::restoreTitle(NavBarTitleView& titleView, const KVTheme& theme) {
    // A title view that shows no timer is left untouched, so repeated calls do no work.
    if (titleView.showingTimer() <= 0) return;
    titleView.setShowingTimer(0);
    if (auto* name = titleView.nameButton()) {
        KVControlFactory::button(*name, titleView.title());
        setButtonImage(*name, nullptr);
        name->titleLabel().setFont(theme.fntBtnBarReg);
        // The room the clock took goes back to the bar's titles.
        titleView.fitButtonsToTitles();
    }
}
