/*
 * Turns the statistics of one comparison into an HTML page plus PNG charts. htmlForVals writes the
 * page from top to bottom into one string and has addOther append a section per value kind. For
 * each section, barsFor derives the bars from the all-users map, drawn reduces each team's map to
 * them, and cmpWriteChart paints the rows. All rows of a chart share those bars, so equal values
 * line up vertically. Nothing is kept between calls except the chart files, and the chart folder
 * is emptied before the first section writes into it.
 */
#include "Classes/history/CmpPage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

#include "Classes/entities/AppShared.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"

namespace {

namespace fs = std::filesystem;

// The map index after the six team codes, so it must stay equal to the size of kCmpTeamCodes.
// Loops run up to and including it, and it has no text label of its own.
constexpr int kCmpAllTeams = 6;
// A full bar is 51 points tall, which leaves 9 points blank between it and the row above.
constexpr double kCmpRowHeight = 60;
constexpr double kCmpPlotLeft = 30;
constexpr double kCmpLabelFont = 14;
// The least blank between two axis labels.
constexpr double kCmpLabelGap = 2;
constexpr const char* kCmpNoRangeData =
    "<p class=pNoRangeData>No statistical data is available</p>";
// The position is the team number used for the value maps, the colours and the legend, so
// reordering the codes would relabel the data.
constexpr std::array<const char*, 6> kCmpTeamCodes{"en", "ru", "es", "ja", "fr", "de"};

struct CmpKindLook {
    const char* title;
    const char* span;
    gfx::Color colour;
};

CmpKindLook cmpKindLook(int kind) {
    switch (kind) {
        case 0:
            return {"srvStatsLow", "spnMin", gfx::Color::rgb(0, 0, 0.8)};
        case 1:
            return {"srvStatsHigh", "spnMax", gfx::Color::rgb(0.8, 0, 0)};
        default:
            return {"srvStatsAvg", "spnAvg", gfx::Color::rgb(0, 0.8, 0)};
    }
}

// Team 5 takes the default, black. The all-users row doesn't come here: its colour is that of the
// value kind.
gfx::Color cmpTeamColour(int team) {
    switch (team) {
        case 0:
            return gfx::Color::rgb255(0, 47, 118);
        case 1:
            return gfx::Color::rgb255(0, 74, 255);
        case 2:
            return gfx::Color::rgb255(255, 186, 0);
        case 3:
            return gfx::Color::rgb255(185, 17, 40);
        case 4:
            return gfx::Color::rgb255(250, 60, 50);
        default:
            return gfx::Color::black();
    }
}

// "En", "Ru", ...
std::string cmpTeamLabel(int team) {
    // The arithmetic below works for lowercase ASCII codes, and the team must be below 6.
    std::string code = kCmpTeamCodes[static_cast<size_t>(team)];
    code[0] = static_cast<char>(code[0] - 'a' + 'A');
    return code;
}

std::string cmpFixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Counts per bar of a map over the bars.
std::vector<int> cmpHistogram(const CmpValueMap& map, const CmpPage::Bars& bars) {
    // Needs at least one bar. barOf clamps, so a value outside the range counts in an end bar and
    // the index stays valid.
    std::vector<int> counts(static_cast<size_t>(bars.n), 0);
    for (const auto& [value, count] : map)
        counts[static_cast<size_t>(CmpPage::barOf(value, bars))] += count;
    return counts;
}

// Thin bars at both ends go: a bar holding at most a tenth (a fifteenth for tall charts) of the
// tallest bar's users moves the bound past it.
void cmpTrim(const CmpValueMap& all, CmpPage::Bars& bars) {
    const std::vector<int> counts = cmpHistogram(all, bars);
    const int most = *std::max_element(counts.begin(), counts.end());
    // A tallest bar of 40 users gives 4, and one of 60 also gives 4 through the fifteenth. With 4
    // users or fewer the result rounds to 0 and nothing is trimmed.
    const double t = std::round(most > 45 ? most / 15.0 : most / 10.0);
    if (t <= 0) return;
    // The new bounds are collected in copies because both loops compute bar positions from the old
    // bars.lo. Each loop stops at the tallest bar at the latest, as that bar exceeds the
    // threshold.
    double lo = bars.lo, hi = bars.hi;
    // Bar i is centred on lo + i * w, so half a width more is its upper edge. With lo 0, w 10 and
    // two thin bars, the new bound is 15.
    for (int i = 0; i < bars.n && counts[static_cast<size_t>(i)] <= t; ++i)
        lo = bars.lo + i * bars.w + bars.w / 2;
    for (int j = bars.n - 1; j >= 0 && counts[static_cast<size_t>(j)] <= t; --j)
        hi = bars.lo + j * bars.w - bars.w / 2;
    bars.lo = lo;
    bars.hi = hi;
    bars.trimmed = true;
}

struct CmpAxis {
    double first = 0, step = 1;
    int decimals = 0;
};

// Where the axis ticks and labels go: a round step no narrower than a label.
CmpAxis cmpAxis(const CmpPage::Bars& bars, bool times, double scale,
                const gfx::TextMeasurer& measurer) {
    const gfx::Font font = gfx::Font::system(kCmpLabelFont);
    const double span = bars.hi - bars.lo;
    CmpAxis axis;
    // These decimals serve just the sample text whose width is measured; cmpAxisText picks the
    // decimals of the labels themselves.
    if (!times && span < 3)
        axis.decimals = std::clamp(
            std::max(KVUtils::countDecPlaces(bars.lo), KVUtils::countDecPlaces(bars.hi)), 1, 2);
    const std::string sample = times ? "00:00" : cmpFixed(bars.hi, axis.decimals);
    // The label width in units of the axis, with 7 points of spacing added. A sample 29 points
    // wide at 4 points per unit gives 36 / 4 = 9.
    const double label = std::round(std::min(290.0, measurer.width(sample, font)) + 7) / scale;
    // On such a short span a whole-number step could leave hardly any ticks, so the labels simply
    // follow each other from the lower bound.
    if (!times && span <= 3) {
        axis.first = bars.lo;
        axis.step = label;
        return axis;
    }
    double base;
    // For times the base is in seconds: a span of 2,000 s gives 300, so ticks fall on multiples of
    // five minutes.
    if (times)
        base = span > 3600 ? 600 : span > 1200 ? 300 : span > 300 ? 60 : span > 30 ? 10 : 1;
    else
        base = span > 300 ? 100 : span > 30 ? 10 : 1;
    double step = base;
    // The step is a multiple of the base that is no narrower than the label. With base 10, a label
    // of 14 rounds to 10, which is too narrow, and so becomes 20; a label of 17 gives 20 at once.
    if (label > base) {
        step = std::round(label / base) * base;
        if (step < label) step += base;
    }
    // This can land below the lower bound, as 43 becomes 40 with base 10; axisMarks skips ticks
    // left of the plot.
    axis.first = std::round(bars.lo / base) * base;
    axis.step = step;
    return axis;
}

std::string cmpAxisText(double value, bool times) {
    if (times) return WsUtils::strHMOfSeconds(value, true, false);
    return cmpFixed(value, std::min(2, KVUtils::countDecPlaces(value)));
}

// Draws the chart of the rows into a PNG file; false when it could not be written.
bool cmpWriteChart(const fs::path& file, int kind, int msrType, const CmpPage::Bars& bars,
                   const std::vector<std::pair<int, CmpValueMap>>& rows, double myVal,
                   const CmpPage::Env& env) {
    const double width = std::trunc(env.windowWidth - 16);
    // The extra 25 points at the bottom hold the axis line, its ticks and the labels.
    const double height = kCmpRowHeight * static_cast<double>(rows.size()) + 25;
    const double plot = width - kCmpPlotLeft;
    // A window narrower than 47 points leaves no room for a plot, and no file is written.
    if (plot <= 0) return false;
    const double pitch = plot / bars.n;
    // Bars fill 85% of their pitch. A 320-point window has a plot of 274 points, so 10 bars have a
    // pitch of 27.4 and a width of 23.
    const double barWidth = std::max(1.0, std::round(0.85 * pitch));
    const gfx::Color kindColour = cmpKindLook(kind).colour;
    const gfx::Font font = gfx::Font::system(kCmpLabelFont);
    const gfx::TextMeasurer& measurer = env.measurer ? *env.measurer : gfx::textMeasurer();
    // The drawing is described with y upwards from the bottom edge.
    auto up = [height](double y) { return height - y; };

    gfx::Canvas c({width, height});
    // Bars and lines are drawn without smoothing to keep their edges sharp; it is switched on
    // around text and off again before the next bars.
    c.setAntialias(false);
    c.setFillColor(gfx::Color::white());
    c.fillRect({0, 0, width, height});

    for (size_t k = 1; k <= rows.size(); ++k) {
        const auto& [team, map] = rows[k - 1];
        // The first row is at the top and the last one rests 25 points above the bottom. Two rows
        // make a height of 145 with bases at 85 and 25.
        const double base = height - kCmpRowHeight * static_cast<double>(k);
        if (team == kCmpAllTeams) {
            if (auto globe = gfx::Image::fromFile(env.globePicture.string(), 2))
                c.drawImage(*globe, {0, up(base) - 20, 20, 20});
        } else {
            c.setAntialias(true);
            c.drawText(cmpTeamLabel(team), {0, up(base) - measurer.ascent(font)}, font,
                       gfx::Color::black());
            c.setAntialias(false);
        }
        const std::vector<int> counts = cmpHistogram(map, bars);
        // Each row is scaled to its own tallest bar, so heights can't be compared between rows.
        // The minimum of 1 prevents a division by zero.
        const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
        for (int i = 0; i < bars.n; ++i) {
            // With 3 users where the tallest bar has 8, this is 18 and the bar is 19 points tall.
            // An empty bar is still drawn 1 point tall, which forms the row's base line.
            const double tall = std::trunc(50.0 * counts[static_cast<size_t>(i)] / most);
            const double h = tall < 1 ? 1 : tall + 1;
            const double x = std::trunc(kCmpPlotLeft + pitch * i);
            if (team == kCmpAllTeams) {
                const gfx::Rect bar{x, up(base) - h, std::max(1.0, barWidth - 1), h};
                c.setFillColor(kindColour.withAlpha(0.5));
                c.fillRect(bar);
                c.setStrokeColor(kindColour);
                c.setLineWidth(1);
                c.strokeRect(bar);
            } else {
                c.setFillColor(cmpTeamColour(team));
                c.fillRect({x, up(base) - h, barWidth, h});
            }
        }
    }

    // Must be the same scale as in axisMarks, or the user's line would not agree with the ticks.
    // With lo 20, hi 93 and a plot of 274 points, a value of 58 stands 140 points in.
    const double scale = plot / (bars.hi + 1 - bars.lo);
    const double mine = std::trunc((myVal - bars.lo) * scale);
    if (mine >= 1 && mine < plot) {
        // The saved state keeps the dash pattern and the line width away from the axis drawn next.
        c.save();
        c.setStrokeColor(kindColour);
        c.setLineWidth(3);
        c.setLineDash(0, {12, 3});
        c.beginPath();
        c.moveTo({kCmpPlotLeft + mine, up(20)});
        c.lineTo({kCmpPlotLeft + mine, up(height)});
        c.strokePath();
        c.restore();
    }

    const std::vector<CmpPage::AxisMark> marks = CmpPage::axisMarks(bars, msrType, plot, measurer);
    c.setStrokeColor(gfx::Color::grey(0.5));
    c.setLineWidth(2);
    c.beginPath();
    c.moveTo({kCmpPlotLeft, up(20)});
    c.lineTo({width, up(20)});
    // A tick is drawn for every mark, including those whose label was left out.
    for (const auto& mark : marks) {
        c.moveTo({kCmpPlotLeft + mark.x, up(20)});
        c.lineTo({kCmpPlotLeft + mark.x, up(16)});
    }
    c.strokePath();

    c.setAntialias(true);
    for (const auto& mark : marks)
        if (mark.left)
            c.drawText(mark.text, {kCmpPlotLeft + *mark.left, up(3) - measurer.ascent(font)}, font,
                       gfx::Color::black());
    auto image = c.makeImage();
    return image && image->writePng(file.string());
}

}  // namespace

std::vector<CmpPage::AxisMark> CmpPage::axisMarks(const Bars& bars, int msrType, double plotWidth,
                                                  const gfx::TextMeasurer& measurer) {
    const bool times = msrType == 3;
    const double scale = plotWidth / (bars.hi + 1 - bars.lo);
    const CmpAxis axis = cmpAxis(bars, times, scale, measurer);
    const gfx::Font font = gfx::Font::system(kCmpLabelFont);
    std::vector<AxisMark> marks;
    // Where the last label shown ends.
    double shownEnd = -kCmpPlotLeft - kCmpLabelGap;
    // Computing each value from k avoids the rounding errors of repeated addition. A step of zero
    // or less would never reach the end of the plot, so it yields no marks.
    for (int k = 0; axis.step > 0; ++k) {
        const double value = axis.first + k * axis.step;
        const double x = std::trunc((value - bars.lo) * scale);
        if (x >= plotWidth) break;
        if (x < 0) continue;
        AxisMark mark;
        mark.x = x;
        mark.text = cmpAxisText(value, times);
        mark.width = measurer.width(mark.text, font);
        mark.left = labelLeft(x, mark.width, plotWidth);
        if (mark.left && *mark.left < shownEnd + kCmpLabelGap) mark.left.reset();
        if (mark.left) shownEnd = *mark.left + mark.width;
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::optional<double> CmpPage::labelLeft(double x, double textWidth, double plotWidth) {
    // In a plot of 274 points, a label 40 wide centred on 258 starts at 238, overhangs by 4 and
    // moves to 234. Centred on 262 it would overhang by 8 and is dropped.
    double left = std::max(-kCmpPlotLeft, std::trunc(x - textWidth / 2));
    if (left + textWidth > plotWidth) {
        const double overhang = std::trunc(left + textWidth - plotWidth);
        if (overhang > 5) return std::nullopt;
        left -= overhang;
    }
    return left;
}

int CmpPage::barOf(double value, const Bars& bars) {
    const double v = bars.rounded ? std::round(value) : value;
    // Rounding centres each bar on its value: with lo 20 and w 7.4, the value 58 gives 5.1 and
    // goes into bar 5. The clamp comes before the conversion because a double outside the int
    // range must not be converted.
    const double bar = std::round((v - bars.lo) / bars.w);
    return static_cast<int>(std::clamp(bar, 0.0, static_cast<double>(bars.n - 1)));
}

CmpValueMap CmpPage::drawn(const CmpValueMap& map, const Bars& bars) {
    CmpValueMap out;
    for (const auto& [value, count] : map) {
        const double v = bars.rounded ? std::round(value) : value;
        if (bars.trimmed && (v < bars.lo || v > bars.hi)) continue;
        // Adds instead of assigning, since 12.2 and 11.9 both round to 12 and their counts must
        // merge.
        out[v] += count;
    }
    return out;
}

std::optional<CmpPage::Bars> CmpPage::barsFor(const CmpValueMap& all) {
    Bars bars;
    if (!all.empty()) {
        bars.lo = std::max(all.begin()->first, 0.0);
        bars.hi = std::max(all.rbegin()->first, 0.0);
    }
    // Covers an empty map, a single distinct value and values that are all zero or below, as both
    // bounds are raised to at least 0.
    if (bars.hi - bars.lo == 0) return std::nullopt;
    // Few values: a bar per whole unit of the span (at most 30), so each value's bar stands
    // over its place on the axis, which spans lo to hi + 1.
    const auto unitBars = [&bars] {
        // A span of 4.5 gives 5 bars, each 5.5 / 5 = 1.1 wide. The cap of 30 matters in the second
        // use, where few distinct values may lie far apart.
        bars.n = std::min(static_cast<int>(std::floor(bars.hi - bars.lo)) + 1, 30);
        bars.w = (bars.hi + 1 - bars.lo) / bars.n;
        return bars;
    };
    if (bars.hi - bars.lo <= 10) return unitBars();
    bars.rounded = true;
    CmpValueMap rounded;
    for (const auto& [value, count] : all) rounded[std::round(value)] += count;
    const int m = static_cast<int>(rounded.size());
    bars.lo = std::round(bars.lo);
    bars.hi = std::round(bars.hi);
    if (m <= 10) return unitBars();
    // The number of distinct whole values decides: 11 to 50 give 10 bars, 51 to 100 give 20, and
    // more give 30.
    bars.n = m > 100 ? 30 : m > 50 ? 20 : 10;
    bars.w = (bars.hi + 1 - bars.lo) / bars.n;
    // Comes last because trimming counts users per bar and therefore needs n and w.
    cmpTrim(rounded, bars);
    return bars;
}

fs::path CmpPage::chartPath(int kind, const Env& env) {
    char name[96];
    // The same kind and time give the same path. Kind 1 at 12.5 s is "cmp112.500000.png", and a
    // page built at another time gets other names.
    std::snprintf(name, sizeof name, "cmp%d%f.png", kind, env.now);
    return env.chartFolder / name;
}

void CmpPage::addOther(int kind, int msrType, const CmpValueSet& vals, double myVal,
                       const std::string& sMyVal, std::string& html, const Env& env) {
    const CmpKindLook look = cmpKindLook(kind);
    html += formatText("<p class=pOthers>%@: <span class=%@>%@</span></p>",
                       {fnd::localized(look.title), look.span, htmlEscaped(sMyVal)});
    const auto& maps = vals[static_cast<size_t>(kind)];
    // Must outlive the reference below, which binds to it when the all-users map is absent;
    // barsFor then gives no bars.
    const CmpValueMap none;
    const CmpValueMap& all = maps.size() > kCmpAllTeams ? maps[kCmpAllTeams] : none;
    const std::optional<Bars> bars = barsFor(all);
    std::vector<std::pair<int, CmpValueMap>> rows;
    if (bars) {
        const bool detailed = env.dtlLvl >= 2;
        // The brief page starts at the all-users map and so has one row. Empty teams are skipped,
        // which makes the chart lower.
        for (int team = detailed ? 0 : kCmpAllTeams; team <= kCmpAllTeams; ++team) {
            if (static_cast<size_t>(team) >= maps.size()) break;
            CmpValueMap map = drawn(maps[static_cast<size_t>(team)], *bars);
            if (!map.empty()) rows.emplace_back(team, std::move(map));
        }
    }
    // Rows are added only when bars exist, so the other branch may dereference bars.
    if (rows.empty()) {
        html += kCmpNoRangeData;
    } else {
        const fs::path file = chartPath(kind, env);
        cmpWriteChart(file, kind, msrType, *bars, rows, myVal, env);
        html += "<p class=pImg><img src='" + KVUtils::urlOfPath(file.string()) + "'></p>";
    }
    html += "<hr>";
}

std::string CmpPage::htmlForVals(const std::optional<CmpValueSet>& vals, const std::string& descr,
                                 int msrType, const CmpOwnValues& mine, int defAgr,
                                 const Env& env) {
    std::string html;
    html.reserve(1000);
    KVHtmlRes::addTextRes("_cmpHead", "html", html);
    html += "<body>";
    // Returns before the chart folder is touched.
    if (!vals || (*vals)[0].empty()) {
        html += formatText("<p class=pNoData>%@</p>", {fnd::localized("srvStatsNoData")});
        return html + "</body></html>";
    }
    // Loaded into its own string so that the placeholders are filled in this fragment alone and
    // not in the page head.
    std::string my;
    KVHtmlRes::addTextRes("_cmpMy", "html", my);
    html += formatText(my, {htmlEscaped(descr), htmlEscaped(mine.sLow), htmlEscaped(mine.sHigh),
                            htmlEscaped(mine.sAvg)});

    // Has to happen before the first addOther, or the new charts would be deleted. Just the last
    // folder level is created, so its parent must exist; a failure here doesn't throw.
    std::error_code error;
    if (fs::is_directory(env.chartFolder, error))
        KVUtils::deleteContentOfDir(env.chartFolder.string());
    else
        fs::create_directory(env.chartFolder, error);

    if (env.dtlLvl >= 2) {
        addOther(0, msrType, *vals, mine.low, mine.sLow, html, env);
        addOther(1, msrType, *vals, mine.high, mine.sHigh, html, env);
        addOther(2, msrType, *vals, mine.avg, mine.sAvg, html, env);
        html += formatText("<p>%@</p>", {fnd::localized("srvStatsTeamsHdr")});
        html += "<table width=100% border=0 cellpadding=0 cellspacing=0>";
        auto cell = [](int team) {
            return formatText(
                "<td class=tdTeam><span class=spnTeamLbl>%@</span> %@</td>",
                {cmpTeamLabel(team),
                 fnd::localized(std::string("lang_") + kCmpTeamCodes[static_cast<size_t>(team)])});
        };
        // Teams read down the columns: 0, 1, 2 on the left and 3, 4, 5 on the right.
        html += "<tr>" + cell(0) + cell(3) + "</tr><tr>" + cell(1) + cell(4) + "</tr><tr>" +
                cell(2) + cell(5) + "</tr>";
        html += "</table>";
    } else {
        // Numbers outside the range are pulled in: -1 shows the lowest value and 7 the average.
        const int kind = std::clamp(defAgr, 0, 2);
        const double value = kind == 0 ? mine.low : kind == 1 ? mine.high : mine.avg;
        const std::string& text = kind == 0 ? mine.sLow : kind == 1 ? mine.sHigh : mine.sAvg;
        addOther(kind, msrType, *vals, value, text, html, env);
    }
    // The link names the opposite of the current level: less on the detailed page, more on the
    // brief one.
    html += formatText(
        "<p><a href='cmpmore:'>%@</a></p>",
        {AppShared::capitalizedString(fnd::localized(env.dtlLvl > 1 ? "less___" : "more___"))});
    return html + "</body></html>";
}
