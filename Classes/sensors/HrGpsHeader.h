#pragma once

#include "Classes/context/KVScreenContext.h"
#include "Platform/graphics/Color.h"

namespace ui {
class Label;
class View;
}  // namespace ui

// The heart-rate and GPS strip of the recording screens: heart rate on the left, GPS on the
// right, each part a subview found by its tag. The screens attach their own actions to the
// connect, graph and disconnect buttons and fill the value label; this builds the parts, lays
// them out for the strip's width and shows the heart-rate state.
class HrGpsHeader {
  public:
    enum Tag : int {
        HrBgnd = 101,
        HrIcon = 102,
        HrValue = 103,
        HrState = 104,
        HrConnect = 105,
        HrGraph = 106,
        HrGraphButton = 107,
        HrDisconnect = 108,
        HrHelp = 109,
        GpsBgnd = 201,
        GpsCaption = 202,
        GpsState = 204,
        GpsConnect = 205,
        GpsSignal = 206,
        GpsDisconnect = 207,
        GpsHelp = 208,
    };
    // Help topics of the monitor and of GPS.
    static constexpr int kHrHelpTopic = 82;
    static constexpr int kGpsHelpTopic = 84;

    // Where the halves go in a strip `width` points wide: each half `c` wide, heart rate from
    // `hrX`, GPS from `gpsX` (whole points).
    struct Halves {
        int c = 0;
        int hrX = 0;
        int gpsX = 0;
    };
    static Halves halves(int width, bool hrShows, bool gpsShows);

    // The texts on the halves' grey backing, the same in every colour scheme: the state, and
    // what stops the recording (the radio or location services off, the watch to be opened).
    static gfx::Color stateColour();
    static gfx::Color alertColour();
    // A state of two lines (the state, then what stops the recording) in the state label: in
    // the largest size from 14 points down to 10 in which both lines fit its width; a line
    // still too long at 10 points wraps onto a third.
    static void showTwoLineState(ui::Label& state, const std::string& first,
                                 const std::string& second, const gfx::Color& secondColour);

    explicit HrGpsHeader(const KVScreenContext& context) : ctx_(context) {}

    // Heart rate shows with the monitor option on and Bluetooth LE not known to be missing; GPS
    // with the device's GPS and the GPS option on.
    bool hrShows() const;
    bool gpsShows() const;

    // Builds the parts in `strip`, then lays them out.
    void init(ui::View& strip) const;
    void layout(ui::View& strip) const;
    // Active: the red heart, the value, the graph and the disconnect button; otherwise the
    // white heart and the state text, with the connect button when the monitor is ready.
    void showHrState(ui::View& strip) const;

  private:
    KVScreenContext ctx_;
};
