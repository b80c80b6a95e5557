/*
 * Builds calculator and body-fat screens and puts them on the navigation stack. A calculator is
 * chosen by its list index and simply added. A body-fat screen is chosen by method, after a saved
 * method has been looked up among the day's measurements, and then replaces the current view,
 * takes the place of a body-fat screen already on the stack, or is added on top.
 */
#include "Classes/calc/CalcScreenOpeners.h"

#include "Classes/calc/BMICalcController.h"
#include "Classes/calc/BMRCalcController.h"
#include "Classes/calc/FatCalcController.h"
#include "Classes/calc/FatEntryController.h"
#include "Classes/calc/FatSFController.h"
#include "Classes/calc/HRCalcController.h"
#include "Classes/calc/ORMCalcController.h"
#include "Classes/calc/TDEECalcController.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Platform/ui/NavigationController.h"

namespace {

constexpr int kTape = 18;
constexpr int kManual = 100;
// Not a screen of its own when passed in: it asks `showFatCalc` to find the method stored for the
// day.
constexpr int kSavedMethod = 105;

// A null screen gives false, as the cast of a null pointer is null.
bool isFatScreen(const ui::ViewController* screen) {
    return dynamic_cast<const KVFatScreen*>(screen) != nullptr;
}

}  // namespace

CalcScreenOpeners::CalcScreenOpeners(const KVScreenContext& context, KVOpenerHost& host)
    : ctx_(context), host_(host) {}

// Only index 0 uses `units`; the other screens are built from the context alone. An index outside
// 0 to 5 opens nothing.
void CalcScreenOpeners::showCalculator(int index, int units) {
    auto& nav = ctx_.nav;
    switch (index) {
        case 0:
            // Today, the profile's gender, not editing.
            nav.addViewController(std::make_shared<FatCalcController>(
                ctx_, 0, units, FatDayLogic::kProfileGender, false));
            return;
        case 1:
            nav.addViewController(std::make_shared<BMICalcController>(ctx_));
            return;
        case 2:
            nav.addViewController(std::make_shared<BMRCalcController>(ctx_));
            return;
        case 3:
            nav.addViewController(std::make_shared<TDEECalcController>(ctx_));
            return;
        case 4:
            nav.addViewController(std::make_shared<HRCalcController>(ctx_));
            return;
        case 5:
            nav.addViewController(std::make_shared<ORMCalcController>(ctx_));
            return;
        default:
            return;
    }
}

void CalcScreenOpeners::showFatCalc(int method, int units, int gender, fnd::AbsTime dt,
                                    bool editing, bool inSameView) {
    KVModel* kv = ctx_.data.kv();
    ctx_.web.hkSyncMeasurements();
    if (method == kSavedMethod) {
        // The fallback when no file is open or the day holds no matching measurement.
        method = kManual;
        if (kv) {
            for (const auto& msr : kv->measurements().msrAllFatMsrsSavedOn(dt)) {
                // The first match decides and ends the search. If the day lists 19 and then 103,
                // 19 is passed over and 103 opens the skinfold screen; a match of 105 itself names
                // no method, so manual entry stays.
                if (msr->idn == kTape || (msr->idn >= kManual && msr->idn <= kSavedMethod)) {
                    if (msr->idn != kSavedMethod) method = msr->idn;
                    break;
                }
            }
        }
    }
    std::shared_ptr<ui::ViewController> screen;
    // Any method other than these two goes to `FatSFController`, which is the one screen that is
    // also given the method.
    if (method == kManual)
        screen = std::make_shared<FatEntryController>(ctx_, dt, units, gender, editing);
    else if (method == kTape)
        screen = std::make_shared<FatCalcController>(ctx_, dt, units, gender, editing);
    else
        screen = std::make_shared<FatSFController>(ctx_, method, dt, units, gender, editing);
    if (inSameView) {
        ctx_.nav.switchToViewController(screen);
        return;
    }
    auto* stack = host_.activeStack();
    // With no stack or an empty one there is nothing to replace, so the screen is just added.
    if (stack == nullptr || stack->viewControllers().empty()) {
        ctx_.nav.addViewController(screen);
        return;
    }
    // One body-fat screen at a time: a new one takes the place of the first found.
    const auto screens = stack->viewControllers();
    // Starts at 1 because the pop needs a screen below to return to; a body-fat screen at the root
    // is left in place.
    for (size_t i = 1; i < screens.size(); ++i) {
        if (!isFatScreen(screens[i].get())) continue;
        // Popping to the screen below also drops everything above the old one: list, fat, detail
        // becomes list, new.
        stack->popToViewController(screens[i - 1].get(), false);
        stack->pushViewController(screen, false);
        return;
    }
    ctx_.nav.addViewController(screen);
}
