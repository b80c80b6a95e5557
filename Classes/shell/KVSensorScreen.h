#pragma once

namespace ui {
class ViewController;
}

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

// The sensor screen presented over `top` (a timer screen over the log, the all-timers screen over
// any screen): presented by it or by the navigation stack it is in; null when there is none.
KVSensorScreen* kvSensorScreenPresentedOver(ui::ViewController& top);
