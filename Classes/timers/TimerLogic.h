#pragma once

#include <cstdint>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/timers/KVTimerPhase.h"

class KVTimerInfo;
class WsTimerInfo;

// The single-timer screen's rules without views: the formats of its large time, the texts under
// it, and what its controls do to the slot shown, for a count-down, a stopwatch and a circuit
// step. The screen acts on what each control answers.
class TimerLogic {
  public:
    TimerLogic(const KVScreenContext& context, int slot) : ctx_(context), slot_(slot) {}

    int slot() const { return slot_; }
    void setSlot(int slot) { slot_ = slot; }
    bool circuit() const { return circuit_; }
    void setCircuit(bool circuit) { circuit_ = circuit; }
    // Null when the slot has no record.
    KVTimerInfo* timer() const;
    bool isStopWatch() const;
    // A stopwatch timed in tenths waits on this screen for its start; until then, and while it
    // runs, Cancel is the way out that writes nothing.
    bool stopWatchInTenths() const;

    // ---- Texts
    // Format codes: 1 seconds with tenths, 2 seconds, 3 m:ss.t, 4 m:ss, 5 mm:ss.t, 6 mm:ss,
    // 8 h:mm:ss. Tenths only when asked (a stopwatch with the `ms` flag).
    static int timelenForTm(double t, bool tenths);
    static std::string timeToStr(double t, int timelen);
    // Where the elapsed time and calories stand: 1 elapsed only, 2 calories only, 0 or 3 both
    // side by side.
    static int topLabelsLayoutType(bool hasElapsed, bool hasCal);
    // The pause's time: whole seconds, with tenths for an `ms` timer.
    static std::string pausedText(double snapPause, bool ms);
    // The slot's length as the header shows it.
    static std::string totalTimeText(std::int32_t seconds);
    static std::string calText(double kcal);

    // ---- Controls: what the screen does next.
    enum class Next {
        None,        // nothing changed
        Refresh,     // show the slot again
        Edited,      // the slot's length changed: tell the opener (3) and show it again
        Started,     // a stopwatch started from its start button
        Close,       // close now (0)
        CloseSoon,   // close 0.1 s later (0)
        Cancelled,   // close now (1)
        NotifySoon,  // a circuit step changed: tell the opener 0.1 s later
    };
    Next stop();
    Next cancel();
    Next pause();
    Next minus();
    Next plus();
    Next next();
    // Step 0 to 3 for all three user timers.
    Next volume(int step);

  private:
    KVTimerInfo* running() const;

    KVScreenContext ctx_;
    int slot_;
    bool circuit_ = false;
};
