#pragma once

class WsTimerInfo;

// An observer of a timer, told of every snap and stop.
class WsTimerResponderProtocol {
  public:
    virtual ~WsTimerResponderProtocol() = default;
    virtual void wstimerDidSnap(const WsTimerInfo& timer) = 0;
    virtual void wstimerDidStop(const WsTimerInfo& timer) = 0;
};
