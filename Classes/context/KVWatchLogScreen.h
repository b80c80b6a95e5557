#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

class CDay;
class WMove;

// An exercise log screen as the watch drives it: the day it shows, its move and set, whether it
// answers back to the watch, and the watch's requests about sets, timers and the workout's end,
// each given the whole message.
class KVWatchLogScreen {
  public:
    virtual ~KVWatchLogScreen() = default;

    virtual std::shared_ptr<CDay> cday() const = 0;
    virtual std::int64_t moveInd() const = 0;
    virtual std::int64_t setInd() const = 0;
    // A silent screen does not answer back to the watch while it is driven.
    virtual bool silent() const = 0;
    virtual void setSilent(bool silent) = 0;
    virtual void doGotoMove(std::int64_t moveInd) = 0;
    virtual void gotoSet(std::int64_t setInd) = 0;
    // The current move performed, taking the sets of `copyFrom` when given.
    virtual void setPerformed(bool performed, const std::shared_ptr<WMove>& copyFrom) = 0;
    virtual void loadDefValsToMoveInd(std::int64_t moveInd) = 0;

    virtual void awSaveSet(const nlohmann::json& message) = 0;
    virtual void awStartExSecs(const nlohmann::json& message) = 0;
    virtual void awStopEx(const nlohmann::json& message) = 0;
    virtual void awStartRestSecs(const nlohmann::json& message) = 0;
    virtual void awStopRest(const nlohmann::json& message) = 0;
    virtual void awPauseEx(const nlohmann::json& message) = 0;
    virtual void awResumeEx(const nlohmann::json& message) = 0;
    virtual void awAddSet(const nlohmann::json& message) = 0;
    virtual void awFinishWk(const nlohmann::json& message) = 0;
};
