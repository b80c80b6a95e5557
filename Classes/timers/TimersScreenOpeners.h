#pragma once

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/TimersOpeners.h"

class KVOpenerHost;

// Opens the timer screens for the other screens: a slot's timer, presented over the asking
// screen or on its own over the main stack, and the circuit timer's set-up.
class TimersScreenOpeners final : public TimersOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `ownDelegate` hears the close of a timer opened on its own (showTimerInd).
    TimersScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                        KVMessageDelegate* ownDelegate);

    void showTimerInd(int slot, bool always, bool alwaysCanClose) override;
    std::shared_ptr<TimerController> presentTimer(ui::ViewController& presenter, int slot,
                                                  bool canClose, bool canPause, int units,
                                                  KVMessageDelegate* delegate) override;
    std::shared_ptr<TimerCircuitController> presentCircuit(
        ui::ViewController& presenter, std::vector<std::shared_ptr<WMove>> moves,
        KVMessageDelegate* delegate) override;
    void timerShowCal(TimerController& screen, double kcal) override;

    // The timer screen of a slot as presentTimer sets it up, not yet presented.
    static std::shared_ptr<TimerController> makeTimer(const KVScreenContext& context, int slot,
                                                      bool canClose, bool canPause, int units,
                                                      KVMessageDelegate* delegate);

  private:
    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    KVMessageDelegate* ownDelegate_;
};
