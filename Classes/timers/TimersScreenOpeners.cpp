/*
 * Builds timer screens and presents them for callers elsewhere. A caller with its own presenter
 * goes straight to presentTimer with its flags; showTimerInd takes the host's main stack as
 * presenter, works out the flags from the slot's stored timer and then joins the same path through
 * makeTimer. The circuit set-up is built separately but likewise gets its delegate before it is
 * presented. The context, the host and the delegate are held without ownership, so they must
 * outlive this object.
 */
#include "Classes/timers/TimersScreenOpeners.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/timers/TimerCircuitController.h"
#include "Classes/timers/TimerController.h"
#include "Platform/ui/NavigationController.h"

TimersScreenOpeners::TimersScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                                         KVMessageDelegate* ownDelegate)
    : ctx_(context), host_(host), ownDelegate_(ownDelegate) {}

// Does nothing without a main stack, while that stack already presents a screen, or when the slot
// holds no timer. `slot` is used as an index as it is, so it must be a valid one.
void TimersScreenOpeners::showTimerInd(int slot, bool always, bool alwaysCanClose) {
    auto* stack = host_.mainStack();
    if (stack == nullptr || stack->presentedViewController() != nullptr) return;
    const KVPrefsStruct& prefs = ctx_.data.prefsRef();
    const auto& t = prefs.timerInfo[static_cast<size_t>(slot)];
    if (!t) return;
    const bool stopWatch = t->seconds == WsTimerInfo::kCountUp;
    // A stopwatch passes whatever the preference says; a count-down needs `always` or timerExpand.
    if (!stopWatch && !always && !prefs.timerExpand) return;
    const bool canPause = slot != 1 && t->ms == 0 && !ctx_.sensors.gpsActive();
    KVModel* kv = ctx_.data.kv();
    // With alwaysCanClose false a stopwatch opens with canClose false, while a count-down still
    // gets true.
    presentTimer(*stack, slot, alwaysCanClose || !stopWatch, canPause,
                 MsrProfile::defUnits(kv ? &kv->measurements() : nullptr, ctx_.ui.lang()),
                 ownDelegate_);
}

std::shared_ptr<TimerController> TimersScreenOpeners::makeTimer(const KVScreenContext& context,
                                                                int slot, bool canClose,
                                                                bool canPause, int units,
                                                                KVMessageDelegate* delegate) {
    auto screen = std::make_shared<TimerController>(context, slot);
    screen->setCanClose(canClose);
    screen->setCanPause(canPause);
    screen->setUnits(units);
    screen->setMessageDelegate(delegate);
    return screen;
}

std::shared_ptr<TimerController> TimersScreenOpeners::presentTimer(ui::ViewController& presenter,
                                                                   int slot, bool canClose,
                                                                   bool canPause, int units,
                                                                   KVMessageDelegate* delegate) {
    auto screen = makeTimer(ctx_, slot, canClose, canPause, units, delegate);
    presenter.presentViewController(screen, true);
    return screen;
}

std::shared_ptr<TimerCircuitController> TimersScreenOpeners::presentCircuit(
    ui::ViewController& presenter, std::vector<std::shared_ptr<WMove>> moves,
    KVMessageDelegate* delegate) {
    auto screen = std::make_shared<TimerCircuitController>(ctx_, std::move(moves));
    screen->setMessageDelegate(delegate);
    presenter.presentViewController(screen, true);
    return screen;
}

void TimersScreenOpeners::timerShowCal(TimerController& screen, double kcal) {
    screen.showCal(kcal);
}
