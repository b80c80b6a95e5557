#pragma once

#include <cstdint>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"

class KVTheme;
class KVTimerDriverHost;
class KVTimerInfo;
class NavBarTitleView;
namespace fnd {
class Timer;
}

// Runs the five timer slots of the preferences on one repeating 0.5 s tick of the main run
// loop: each tick snaps the running slots, ends their laps, shows the user timer nearest its end
// in the navigation bar, refreshes the top bar and, while heart rate is recorded, asks the
// health store, redraws the heart-rate graphs and sounds the zone beeps. The tick exists while a
// slot runs or the keep flag is set. Main thread only.
class KVTimerDriver {
  public:
    KVTimerDriver(KVScreenContext context, KVTimerDriverHost& host);
    ~KVTimerDriver();
    KVTimerDriver(const KVTimerDriver&) = delete;
    KVTimerDriver& operator=(const KVTimerDriver&) = delete;

    // `time` 0: now, to the whole second.
    void startTimer(std::int32_t slot, double time);
    // Stops the slot now; the pending notifications become those of the timers still running.
    void stopTimer(std::int32_t slot);
    void stopTimerAtSnapTime(std::int32_t slot, bool cancelNotif);
    // The application became active: the tick again when a slot runs.
    void activate();
    void timerAction(fnd::Timer& timer);
    // Slots 0 to 2 make their sounds again at the next play (the volume or sound changed); the
    // preferences are saved.
    void tmInvalidateSoundSavePrefs(std::int32_t slot);
    // While set, the tick goes on with no slot running.
    bool timerMainUsedCount() const { return keepTick_; }
    void setTimerMainUsedCount(bool keep) { keepTick_ = keep; }
    bool timerMainRunning() const;

    // Gives the name button back the screen's title, when it shows a timer.
    static void restoreTitle(NavBarTitleView& titleView, const KVTheme& theme);

  private:
    KVTimerInfo* slot(std::int32_t i) const;
    void makeTick();
    void showBar(int slot);
    // The move's stopwatch or the workout clock runs: the zone beeps are heard.
    bool training() const;
    void refreshGraphs();

    KVScreenContext ctx_;
    KVTimerDriverHost& host_;
    std::shared_ptr<fnd::Timer> tick_;
    bool keepTick_ = false;
    fnd::Lifetime lifetime_;
};
