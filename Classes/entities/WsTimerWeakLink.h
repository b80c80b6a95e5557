#pragma once

class WsTimerResponderProtocol;

// A timer's link to one observer; the observer is not owned and must remove itself before it
// goes away.
class WsTimerWeakLink {
  public:
    WsTimerResponderProtocol* link = nullptr;

    explicit WsTimerWeakLink(WsTimerResponderProtocol* link) : link(link) {}
};
