#pragma once

class WsTimerInfo;

// An observer of a timer, told of every snap and stop.
class WsTimerResponderProtocol {
  public:
    virtual ~WsTimerResponderProtocol() = default;
    virtual void wstimerDidSnap(WsTimerInfo& timer) = 0;
    virtual void wstimerDidStop(WsTimerInfo& timer) = 0;
};
