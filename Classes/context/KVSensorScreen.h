#pragma once

// A screen (or the top bar) that shows live heart rate or GPS: the application tells it when the
// sensors' state or values change and, on the timers' tick, when the heart-rate graph is due for
// a redraw. Each is empty unless the screen shows that sensor.
class KVSensorScreen {
  public:
    virtual ~KVSensorScreen() = default;

    virtual void hrStateChanged() {}
    virtual void hrValueChanged() {}
    virtual void hrRefreshGraph() {}
    virtual void gpsStateChanged() {}
    virtual void gpsValueChanged() {}
};
