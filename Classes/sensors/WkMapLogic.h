#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/entities/GpsAggregator.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/KVLocation.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/AttributedString.h"

class GpsCombo;

// The workout map's rules without views: the track's segments and their colours by speed, the
// totals and altitude texts, the splits per kilometre or mile and their rows, the graph's
// series with the heart rate placed along the distance, the part a slider selects, the zoom
// spans and how the live track compares with the points shown.
class WkMapLogic {
  public:
    static constexpr double kMetersPerMile = 1609.343989;
    static constexpr double kFeetPerMeter = 1 / 0.3048;

    // One drawn piece of the track: from location `ind` to the next.
    struct Segment {
        int ind = 0;
        KVLocation from, to;
        gfx::Color color;
        // A gap of more than 20 s is not drawn (its colour is clear).
        bool drawn = true;
    };
    // The split table's row.
    struct SplitRow {
        std::string number, time, difference;
        bool partial = false;
        gfx::Color differenceColor;
    };
    struct Series {
        std::vector<std::pair<double, double>> speed, altitude, heartRate;
        double minX = 0, maxX = 0;
    };

    // Relative to the statistics' moving mean, slowest and fastest speed: red at the slowest,
    // gold at the mean, green at the fastest. A speed at or beyond an end takes that end's
    // colour, so that no division by zero or component outside 0 to 1 can happen.
    static gfx::Color colorForSpeed(double speed, const GpsAggregator& agr);
    static std::vector<Segment> segments(const std::vector<KVLocation>& locations,
                                         const GpsAggregator& agr);
    // Line width and alpha of a segment with a part drawn from `from` to `to` (-1: none).
    static std::pair<double, double> segmentLook(int ind, int from, int to);

    // "62'05\"" of whole minutes and remaining seconds, truncated.
    static std::string timeText(double seconds);
    // Per kilometre (units 1) or mile (0); 0'00" when not moving.
    static std::string paceText(double metersPerSecond, int units);
    static double convertedSpeed(double metersPerSecond, int units);
    // The totals line and the moving line.
    static std::array<ui::AttributedString, 2> descriptionForAgr(const GpsAggregator& agr,
                                                                 int units, bool onBlack, int size,
                                                                 bool showTimeUnit);
    // The distance as number and unit text: "1000" "m", "1.000" "km", "0.621" "mi".
    static std::pair<std::string, std::string> distanceText(double meters, int units);
    // The first and last altitude, then the lowest and highest, in metres or feet; the first
    // line says whether a part is shown.
    static std::array<ui::AttributedString, 2> altDescriptionForAgr(const GpsAggregator& agr,
                                                                    int units, bool part);
    // The altitude button's "↕︎" and the range in metres or feet.
    static std::string altRangeText(double meters, int units);

    // What the graph's legend shows at a selected distance: the pace, the altitude and the heart
    // rate from the series' values there; an empty text where there is none.
    struct SelectionTexts {
        std::string pace, altitude, heartRate;
    };
    static SelectionTexts selectionTexts(double speed, double altitude, double heartRate,
                                         int units);
    // Where the graph's fractional index `fi` of the speed series lies on the track, counting
    // from location `base`; nothing outside the locations.
    static std::optional<KVLocation> pointForIndex(const std::vector<KVLocation>& locations,
                                                   double fi, int base);

    // The splits of the statistics' time span along the locations, each `splitMeters` long but
    // the last.
    static std::vector<GpsAggregator> makeIntervals(const std::vector<KVLocation>& locations,
                                                    const GpsAggregator& agr, double splitMeters);
    static std::vector<SplitRow> splitRows(const std::vector<GpsAggregator>& splits,
                                           double splitMeters, int units);

    // The series of locations `from` to `to`, distances in metres, altitudes in metres or feet.
    static Series graphSeries(const std::vector<KVLocation>& locations, int from, int to, int units,
                              const std::vector<HrValue>& hrVals);

    // The part the slider's values select as location indices; {-1, -1} for the whole track.
    static std::pair<int, int> partForSlider(const std::vector<KVLocation>& locations,
                                             double ttlDist, double lo, double hi);
    // The map's span in degrees of zoom button `i`.
    static double actDSpanForZoomInd(int i, double base = 0.0015);

    // What a live refresh finds: the statistics of the track since `tmFrom`, the points after
    // those shown, and whether the points shown still match the track.
    struct LiveRefresh {
        GpsAggregator agr;
        std::vector<KVLocation> added;
        bool matches = false;
    };
    static LiveRefresh compareLive(GpsCombo& track, double tmFrom,
                                   const std::vector<KVLocation>& shown, double tmLastMapped);
};
