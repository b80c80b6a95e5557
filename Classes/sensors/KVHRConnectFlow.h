#pragma once

#include <functional>
#include <memory>

#include "Classes/context/KVScreenContext.h"

// How every screen with a connect and a disconnect control starts and ends heart-rate
// recording. Connect: the activity indicator shows, the known devices are forgotten when the
// user disconnected less than a minute before (so that the user picks the monitor), the monitor
// scans for 3.5 s; then the picker when monitors were found and none connected or was chosen, else
// the watch is asked to measure when the screen allows it and the watch is active, else the
// "no monitors" message. Disconnect: the user's disconnection is noted, then the monitor lets
// go, or the active watch is asked to stop.
class KVHRConnectFlow {
  public:
    struct Screen {
        // Shows the monitor picker the screen's way (a dialog, the top bar's menu result).
        std::function<void()> showPicker;
        // The screen may ask the watch to measure.
        bool mayAskWatch = false;
        // How the screen says that no monitor was found; none: the "no monitors" message.
        std::function<void()> noMonitors;
        // After the watch was asked to measure.
        std::function<void()> watchAsked;
    };
    // The activity indicator's options: the indicator alone.
    static constexpr int kActIndOptions = 4;
    static constexpr double kScanSeconds = 3.5;
    static constexpr double kForgetWithin = 60;

    KVHRConnectFlow(const KVScreenContext& context, Screen screen);

    void connect();
    void disconnect();

  private:
    void scanEnded();

    KVScreenContext ctx_;
    Screen screen_;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};
