#pragma once

// What the heart-rate monitor tells its owner, on the monitor's queue. Both are optional; work
// for the screens must be handed to the main thread.
class KVHRMonitorConnectionDelegate {
  public:
    virtual ~KVHRMonitorConnectionDelegate() = default;

    virtual void hrStateChanged() {}
    virtual void hrValueChanged() {}
};
