#pragma once

class GpsCombo;

// What the GPS recording asks of the rest of the application: the device, the preferences, the
// live track a screen shows and the screens to tell. Main thread.
class KVGpsSessionHost {
  public:
    virtual ~KVGpsSessionHost() = default;

    // The device has a GPS receiver, and the person offers GPS at all.
    virtual bool devGPS() const = 0;
    virtual bool gpsOn() const = 0;
    // The accuracy limits in metres; 0 is none.
    virtual int gpsAcH() const = 0;
    virtual int gpsAcV() const = 0;
    // The track a live screen shows, or null.
    virtual GpsCombo* gpsComboToGraph() const = 0;
    // The fastest the recorded move goes, in metres per second.
    virtual double gpsTopSpeed() const = 0;

    // gpsStateChanged and gpsValueChanged of the top bar when shown, of the top screen when it is
    // the exercise log or the training-day editor, and of the screen presented over it.
    virtual void gpsStateNotifyScreens() = 0;
    virtual void gpsValueNotifyScreens() = 0;
};
