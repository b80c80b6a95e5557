#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/WsTimerWeakLink.h"

namespace gfx {
class Image;
}
class WsTimerResponderProtocol;

// One interval timer: lap length and count, the current lap's start and pause, the values of
// the last snap and the totals of earlier laps. It has no clock of its own: callers pass times
// (seconds since 2001-01-01 UTC) or act at the last snap time.
class WsTimerInfo {
  public:
    static constexpr int32_t kCountUp = 123456789;  // `seconds` of a stopwatch

    int32_t seconds = 0;
    int32_t repeat = 0;
    int32_t lap = 0;
    double volume = 0;
    bool vibrate = false;
    double tmStart = 0;    // 0: not running
    double tmPause = 0;    // start of the lap's combined pause
    double tmRestart = 0;  // end of that pause; 0 while paused
    bool showElapsed = false;
    int32_t soundGrp = 0;
    int32_t soundNum = 0;
    int32_t taskId = 0;
    int32_t inAutoEvent = 0;
    int32_t ms = 0;
    bool canceled = false;
    int32_t hrZone = -1;
    int32_t hrFrom = 0;
    int32_t hrTo = 0;
    std::shared_ptr<gfx::Image> taskImage;
    std::string taskInfo1, taskInfo2;
    std::shared_ptr<gfx::Image> nextImage;
    std::string nextInfo1, nextInfo2;
    std::string notifText;

    virtual ~WsTimerInfo() = default;
    virtual std::shared_ptr<WsTimerInfo> copy() const;

    const std::vector<int32_t>& vars() const { return vars_; }
    double snapTime() const { return snapTime_; }
    int32_t snapLap() const { return snapLap_; }
    double snapElapsed() const { return snapElapsed_; }
    double snapRemains() const { return snapRemains_; }
    double snapPause() const { return snapPause_; }
    double prevStarted() const { return prevStarted_; }
    double prevPaused() const { return prevPaused_; }
    double prevSkipped() const { return prevSkipped_; }
    const std::vector<std::shared_ptr<WsTimerWeakLink>>& responders() const { return responders_; }

    void startAtTime(double t);
    void goNextLap();
    void skipToNextLapAtSnapTime();
    void snapToTime(double t);
    void stopAtSnapTime();
    void setPausedAtSnapTime(bool pause);
    bool isPaused() const;
    // The pause of the current lap up to now, by the process clock while paused.
    double currentPause() const;

    // Following a timer changes nothing of it: a const timer is followed too.
    void addResponder(WsTimerResponderProtocol* r) const;
    void removeResponder(WsTimerResponderProtocol* r) const;
    void setVar(int32_t value, int32_t ind);
    int32_t getVarAtInd(int32_t ind) const;

    // The 20 comma-separated fields stored in the preferences and sent to the watch; numbers
    // are written and read without regard to the locale.
    std::string toString() const;
    void fromString(const std::string& text);

  protected:
    WsTimerInfo& operator=(const WsTimerInfo&) = default;
    // Every field of the other timer, responder links shared.
    void assignTimer(const WsTimerInfo& other) { *this = other; }

  private:
    void startAtTime(double t, bool nextLap);

    std::vector<int32_t> vars_;
    double snapTime_ = 0;
    int32_t snapLap_ = 0;
    double snapElapsed_ = 0;
    double snapRemains_ = 0;
    double snapPause_ = 0;
    double prevStarted_ = 0;
    double prevPaused_ = 0;
    double prevSkipped_ = 0;
    mutable std::vector<std::shared_ptr<WsTimerWeakLink>> responders_;
};
