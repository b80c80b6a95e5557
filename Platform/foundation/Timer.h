#pragma once

#include <functional>
#include <memory>

#include "Platform/foundation/Time.h"

namespace fnd {

class RunLoop;

// A timer scheduled on a RunLoop (see RunLoop::scheduleTimer). The loop keeps it alive
// while it is valid; the holder of the returned pointer may invalidate it. Use it only on
// its loop's thread.
class Timer {
  public:
    using Callback = std::function<void(Timer&)>;

    Timer(double interval, bool repeats, AbsTime fireDate, Callback fn, std::weak_ptr<void> owner);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Stops the timer for good and releases its callback.
    void invalidate();
    // False once invalidated, once a non-repeating timer fired, or once its owner is gone.
    bool isValid() const;
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    AbsTime fireDate() const { return fireDate_; }
    // Runs the callback now without changing the schedule of a repeating timer; a
    // non-repeating timer is invalidated by it.
    void fire();
    // A quiet timer's turns change nothing that is shown (say, a check of stored flags every
    // few seconds): they do not count as work that the loop's idle observers must look at. Work
    // it posts or asks to run when idle still counts.
    void setQuiet(bool quiet) { quiet_ = quiet; }
    bool isQuiet() const { return quiet_; }

  private:
    friend class RunLoop;

    double interval_;
    bool repeats_;
    AbsTime fireDate_;
    Callback fn_;
    std::weak_ptr<void> owner_;
    bool valid_ = true;
    bool firing_ = false;
    bool quiet_ = false;
};

}  // namespace fnd
