#pragma once

#include <cstdint>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogLive.h"
#include "Platform/foundation/Lifetime.h"

class ExLogPage;
class ExLogSession;
class ExLogTableHeader;
class HrGpsPanel;
namespace ui {
class TableView;
class View;
class ViewController;
}  // namespace ui

// The live values of the log screen: the heart rate and GPS banner with its zone picker, the
// samples taken into the day and the cardio header as they come, connecting GPS, and the map.
class ExLogLivePanel {
  public:
    // What the live values ask of their screen.
    struct Screen {
        // The log screen: the banner lies across its view, and it presents the pickers.
        ui::ViewController* owner = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };

    // `updating`: the screen's flag of filling its own controls.
    ExLogLivePanel(const KVScreenContext& context, ExLogSession& session, ExLogTableHeader& header,
                   bool& updating, Screen screen);
    ~ExLogLivePanel();
    ExLogLivePanel(const ExLogLivePanel&) = delete;
    ExLogLivePanel& operator=(const ExLogLivePanel&) = delete;

    // The sensors' news, as the screen hears it.
    void hrStateChanged();
    void hrValueChanged();
    void hrRefreshGraph();
    void gpsStateChanged();
    void gpsValueChanged();

    // Zones or a custom range in the shared picker, with the switch between them on the bar;
    // kept with timer slot 4 of the preferences at each choice.
    void hrGraphAction();
    // The live map while the distance is automatic, else the day's stored track.
    void gpsMapAction();
    // Starts recording the track; the banner shows the new state.
    void gpsConnectAction();
    // The banner under the header bar once heart rate or GPS is on; the table gives it room.
    void makeBanner();
    // Lays the sensors' strip out again for the screen's width (the device turned).
    void layOutBanner();
    // The table raised above the keyboard covers the banner's place: the banner steps aside.
    void showBannerUnlessRaised();
    // The units the map and the banner show distances in.
    int32_t mapUnits() { return live_.mapUnits(); }

  private:
    HrGpsPanel& hrGpsPanel();
    // The heart rate of an automatic cardio header shown again.
    void showExHrIfAuto();
    void gpsShowValsInBanner();

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogTableHeader& header_;
    bool& updating_;
    Screen screen_;
    ExLogLive live_;
    std::unique_ptr<HrGpsPanel> hrGps_;
    fnd::Lifetime life_;
};
