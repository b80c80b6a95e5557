#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/CmpValueSet.h"

namespace gfx {
class TextMeasurer;
}

// The comparison page: the user's own lowest, highest and average value of a statistic set
// against other users' values, one bar chart per value kind (a row of bars per language team
// and one for all users, the user's value as a dashed line). The charts are PNG files in the
// chart folder, which holds only those of the page built last.
class CmpPage {
  public:
    struct Env {
        // "kvteam/graph" in the documents folder; emptied for each page.
        std::filesystem::path chartFolder;
        // The page's window width in points; a chart is 16 points narrower.
        double windowWidth = 320;
        // 2 or more: every value kind with every team and the team legend; else the brief page.
        int dtlLvl = 1;
        // Seconds since the reference date: part of the chart files' names.
        double now = 0;
        // The all-users row's label picture; not drawn when it cannot be read.
        std::filesystem::path globePicture;
        // Measures the axis labels; null: the process-wide measurer.
        const gfx::TextMeasurer* measurer = nullptr;
    };

    // How one value kind's values become bars: the value at lo goes into bar 0, each bar `w`
    // values wide, `n` bars; `rounded` when values are rounded to integers first, `trimmed` when
    // values outside lo .. hi are left out.
    struct Bars {
        double lo = 0, hi = 0, w = 1;
        int n = 0;
        bool rounded = false;
        bool trimmed = false;
    };

    CmpPage() = delete;

    // The whole page. No value set: the page says there is no data and has no detail link.
    // msrType 3 labels the axis as times in seconds.
    static std::string htmlForVals(const std::optional<CmpValueSet>& vals, const std::string& descr,
                                   int msrType, const CmpOwnValues& mine, int defAgr,
                                   const Env& env);
    // One value kind's section, appended to `html`; always ends with "<hr>".
    static void addOther(int kind, int msrType, const CmpValueSet& vals, double myVal,
                         const std::string& sMyVal, std::string& html, const Env& env);

    // The bars of the all-users map, trimmed of thin outer bars; none when the values do not
    // spread.
    static std::optional<Bars> barsFor(const CmpValueMap& all);
    // The bar of a value (rounded first when the bars say so), within 0 .. n - 1.
    static int barOf(double value, const Bars& bars);
    // A map as it is drawn: rounded when the bars say so, without values outside lo .. hi.
    static CmpValueMap drawn(const CmpValueMap& map, const Bars& bars);
    // An axis label's left edge in the plot: centred on x, reaching at most to the picture's
    // left edge in the margin before the plot, shifted back by an overhang of up to 5 points at
    // the right end; none when it would overhang more.
    static std::optional<double> labelLeft(double x, double textWidth, double plotWidth);
    // A tick of the value axis, x points into the plot, and its label: the text, its measured
    // width and its left edge in the plot; no left edge when the label is left out.
    struct AxisMark {
        double x = 0;
        std::string text;
        double width = 0;
        std::optional<double> left;
    };
    // The ticks and labels of the value axis under a plot `plotWidth` points wide: at round
    // steps no narrower than a label (msrType 3: times in seconds). A label that would come
    // closer than 2 points to the one before it is left out.
    static std::vector<AxisMark> axisMarks(const Bars& bars, int msrType, double plotWidth,
                                           const gfx::TextMeasurer& measurer);
    // The chart file of a value kind in the chart folder.
    static std::filesystem::path chartPath(int kind, const Env& env);
};
