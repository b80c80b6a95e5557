/*
 * Adds up the lifted weight, sets, repetitions and muscles of a training-day page and writes the
 * totals as HTML. Weights, sets, repetitions, times and unit counts go into the session and page
 * scopes at once, while muscles are gathered in the session alone and reach the page through
 * endSession, which then clears the session. So sessionBlock has to run before endSession, and
 * periodBlock after the last endSession. Sums stay in kilograms and seconds and are converted only
 * as they are written. Both blocks hand their scope's figures to muscleTotals and totalsTable,
 * static writers that work on their arguments alone.
 */
#include "Classes/history/WkDayTotals.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Classes/entities/AppShared.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/CardioStats.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/history/WkDayLogStyle.h"
#include "Classes/history/WkDayLogText.h"
#include "Platform/foundation/Bundle.h"

namespace {

using TotalsTxt = WkDayLogText;

// Kilograms in one pound.
constexpr double kWkTotalsLbKg = 0.45359237;

// Unit 0 is pounds, and any other value leaves the kilograms as they are: 100 kg gives about
// 220.46 in unit 0.
double wkTotalsInUnit(double kg, int unit) {
    return unit == 0 ? kg / kWkTotalsLbKg : kg;
}

std::string wkTotalsUnitText(int unit) {
    return TotalsTxt::loc(unit == 0 ? "lb" : "kg");
}

// A weight total in whole units, grouped as the locale groups thousands ("14,355" in English).
std::string wkTotalsWeight(double value) {
    return CellNumber::text(std::round(value), 0);
}

// Anything under one second shows as a plain "0" rather than a clock time.
std::string wkTotalsDuration(double seconds) {
    return seconds < 1 ? "0" : WsUtils::strClockOfSeconds(seconds);
}

}  // namespace

// Bands 2 to 8 are five points wide, and the integer division finds the step: 87 gives 2 + 27 / 5
// = 7, the band labelled "85-89". Negative shares fall into band 0 and shares above 999 into band
// 10, so the result is always a valid index into Bands.
int WkDayTotals::band(int p) {
    if (p >= 0 && p <= 49) return 0;
    if (p >= 50 && p <= 59) return 1;
    if (p >= 60 && p <= 94) return 2 + (p - 60) / 5;
    if (p >= 95 && p <= 100) return 9;
    if (p >= 101 && p <= 999) return 10;
    return p > 0 ? 10 : 0;
}

// Inverse of band() for display; the limits here and there have to change together. Band 7 starts
// at 60 + 5 * 5 = 85 and reads "85-89". The first and last labels hold HTML entities, so the text
// goes into the page as it is and must not be escaped again.
std::string WkDayTotals::bandLabel(int b) {
    if (b <= 0) return TotalsTxt::f("&lt;%d", 50);
    if (b >= 10) return TotalsTxt::f("&gt;%d", 100);
    if (b == 1) return TotalsTxt::f("%d-%d", 50, 59);
    if (b == 9) return TotalsTxt::f("%d-%d", 95, 100);
    const int from = 60 + (b - 2) * 5;
    return TotalsTxt::f("%d-%d", from, from + 4);
}

// The band indexes the array unchecked, so it has to be 0 to 10, as band() returns it. The volume
// goes into the bands only; the lifted weight `wgt` is added separately by addMoveWeight, so the
// bands need not add up to it.
void WkDayTotals::addSetVolume(int b, double volumeKg, int reps) {
    for (Scope* s : {&session, &page}) {
        s->bands[static_cast<size_t>(b)] += volumeKg;
        s->sets += 1;
        s->reps += reps;
    }
}

void WkDayTotals::addMoveWeight(double ttlwgtKg) {
    session.wgt += ttlwgtKg;
    page.wgt += ttlwgtKg;
}

// These counts decide Scope::unit(): two pounds moves and one kilogram move show pounds, one of
// each shows kilograms. The page keeps its own count, so a period may be shown in another unit
// than one of its sessions.
void WkDayTotals::countMoveUnit(int wgtunit) {
    for (Scope* s : {&session, &page}) (wgtunit == 0 ? s->lbMoves : s->kgMoves) += 1;
}

void WkDayTotals::addWeightTime(double seconds) {
    session.wgtTm += seconds;
    page.wgtTm += seconds;
}

// Keeps one entry per muscle id, with `muscles` and `muscleWgts` parallel by index. Weight is
// credited only by an entry with opt 1: a muscle first met with another opt starts at 0, and a
// later opt 1 entry of 500 kg replaces it and brings the weight to 500.
void WkDayTotals::mergeMuscle(Scope& scope, const ExMs& entry, double weight) {
    for (size_t i = 0; i < scope.muscles.size(); ++i) {
        if (scope.muscles[i].ms->idn != entry.ms->idn) continue;
        if (entry.opt == 1 || entry.lvl < scope.muscles[i].lvl) scope.muscles[i] = entry;
        if (entry.opt == 1) scope.muscleWgts[i] += weight;
        return;
    }
    scope.muscles.push_back(entry);
    scope.muscleWgts.push_back(entry.opt == 1 ? weight : 0);
}

// Gathers the move's muscles in a list of its own before merging, because `mapped` may turn two of
// them into the same muscle, which would then be credited with the move's weight twice. The first
// of such a pair is kept with its level and opt. Each target muscle gets the full weight, not a
// share of it, so the muscles' weights can add up to more than the total.
void WkDayTotals::addMoveMuscles(const Exercise& ex, double ttlwgtKg,
                                 const std::function<Muscle*(Muscle*)>& mapped) {
    std::vector<ExMs> own;
    for (const auto& m : ex.muscles) {
        if (!m || !m->ms) continue;
        // Without a mapping function, or when it returns null, the exercise's own muscle is used.
        Muscle* ms = mapped ? mapped(m->ms) : nullptr;
        if (!ms) ms = m->ms;
        const bool seen = std::any_of(own.begin(), own.end(),
                                      [&](const ExMs& e) { return e.ms->idn == ms->idn; });
        if (!seen) own.emplace_back(ms, m->lvl, m->opt);
    }
    // Only the session is credited here; adding to the page as well would count the weight again
    // when endSession merges.
    for (const auto& e : own) mergeMuscle(session, e, ttlwgtKg);
}

// Only the muscles are carried over, since the other sums were added to the page as they came in.
// The reset also clears the unit counts, so the next session chooses its unit afresh.
void WkDayTotals::endSession() {
    for (size_t i = 0; i < session.muscles.size(); ++i)
        mergeMuscle(page, session.muscles[i], session.muscleWgts[i]);
    session = Scope{};
}

// Lays out the sums and the band table in one HTML table. On a wide page the sums fill a left cell
// beside the bands; on a narrow one they take a row of their own above them. `wgtTtl` and the
// bands are kilograms whatever `wgtUnit` says, and `wgtTm` is seconds.
void WkDayTotals::totalsTable(std::string& html, const WkDayLogStyle& st, int topMargin,
                              int bottomMargin, int wgtUnit, double bdyWgt, double wgtTtl,
                              int setsTtl, int repsTtl, double wgtTm, const Bands& bands) {
    const bool onScreen = st.onScreen;
    const std::string font = onScreen ? "12px" : "11px";
    const std::string& label = st.grey;
    const std::string heading = onScreen ? label : "#333366";
    const auto num = [](double v, int p) { return CellNumber::text(v, p); };
    // A phone's window has no room for the totals beside the bands: they stand above them, and
    // each band is named by its long name alone, which wraps.
    const bool narrow = st.shortLabels;
    // This goes into the sums cell and the long band names; leaving it empty lets their text wrap
    // on a narrow page.
    const std::string wrap = narrow ? "" : " white-space:nowrap;";
    html += TotalsTxt::f(
        "<table style='margin-top:%dpx; margin-bottom:%dpx;' cellpadding=0 "
        "cellspacing=0><tr>",
        topMargin, bottomMargin);
    const auto headCell = [&](int colspan) {
        return "<td style='padding:3px; border: 1px solid " + label +
               "; border-left: 0; border-right: 0; color:" + heading + "; font-size:" + font +
               "; font-weight:bold; white-space:nowrap; text-align:center;' colspan=" +
               std::to_string(colspan) + ">";
    };
    // The 12 rows spanned are the heading row and the 11 bands, so the number has to follow
    // kBands. The narrow layout has 4 columns instead: range, long name, percentage and weight.
    html += "<td style='padding:5px;" + wrap + " text-align:left; border: 1px solid " + label +
            (narrow ? ";' colspan=4>" : ";' rowspan=12>");
    bool first = true;
    const auto line = [&](const std::string& name, const std::string& value) {
        html +=
            std::string(first ? "<p style='margin: 0px; " : "<p style='margin: 7px 0px 0px 0px; ") +
            "font-size:" + font + ";'><span style='font-weight:bold; color:" + label + ";'>" +
            name + ": </span>" + value + "</p>";
        first = false;
    };
    const double ttl = wkTotalsInUnit(wgtTtl, wgtUnit);
    line(htmlEscaped(AppShared::exStatName(4, true)), num(ttl, 1));
    line(TotalsTxt::loc("exTtlSets"), num(setsTtl, 1));
    line(htmlEscaped(AppShared::exStatName(12, true)), std::to_string(repsTtl));
    // Without repetitions the total itself is shown, which avoids a division by zero.
    line(htmlEscaped(AppShared::exStatName(7, true)), num(repsTtl ? ttl / repsTtl : ttl, 1));
    // Both indexes divide kilograms by body weight, so the display unit does not affect them. With
    // 8000 kg lifted at a body weight of 80, raw is 100 and scaled is 8000 / 80^0.67, about 425;
    // over 400 repetitions the intensity index is then about 1.06. An unknown body weight gives 0.
    const double raw = bdyWgt > 0 ? wgtTtl / bdyWgt : 0;
    const double scaled = bdyWgt > 0 ? wgtTtl / std::pow(bdyWgt, 0.67) : 0;
    line(TotalsTxt::brLines(TotalsTxt::loc("exOutRawVolInd")), num(raw, 0));
    line(TotalsTxt::brLines(TotalsTxt::loc("exOutSclVolInd")), num(scaled, 0));
    line(TotalsTxt::brLines(TotalsTxt::loc("exOutIntensInd")),
         num(repsTtl ? scaled / repsTtl : 0, 2));
    // The rate is left out below one second of recorded time, where the division would fail or
    // give a meaningless figure. 8000 kg in 2400 seconds gives 8000 / 40 = 200 per minute.
    if (wgtTtl > 0 && wgtTm >= 1)
        line(TotalsTxt::locFormat("xpermin", {fnd::localized(wgtUnit == 0 ? "lb" : "kg")}),
             num(ttl / (wgtTm / 60), 2));
    // The narrow layout ends the row of sums, adds a spacer row and opens a new row for the
    // headings. The wide layout stays in the first row, so the heading cells follow the spanning
    // cells. Either way the last heading cell closes the row.
    html += narrow ? "</td></tr>\n<tr><td colspan=4 style='font-size:5px;'>&nbsp;</td></tr>\n<tr>"
                   : "</td>\n<td rowspan=12>&nbsp;</td>\n";
    html +=
        headCell(narrow ? 2 : 3) + TotalsTxt::brLines(TotalsTxt::loc("exOutIntensS")) + "</td>\n";
    html += headCell(1) + TotalsTxt::brLines(TotalsTxt::loc("exOutIntensPcntS")) + "</td>\n";
    html += headCell(1) + TotalsTxt::brLines(TotalsTxt::loc("exOutIntensWgtS")) + "</td></tr>\n";
    for (int i = 0; i < kBands; ++i) {
        const double v = bands[static_cast<size_t>(i)];
        // The share is of the whole lifted weight, not of the bands' sum, so the column can total
        // less than 100 when some weight has no counted set.
        const double pcnt = wgtTtl != 0 ? v / wgtTtl * 100 : 0;
        const double inUnit = wkTotalsInUnit(v, wgtUnit);
        html +=
            "<tr><td style='padding:2px; text-align:right; white-space:nowrap; "
            "vertical-align:top; font-size:" +
            font + "; color:" + label + ";'>" + bandLabel(i) + "</td>";
        const auto nameCell = [&](const char* key, const std::string& wraps) {
            html += "<td style='padding:2px 2px 2px 5px; text-align:left;" + wraps +
                    " vertical-align:top; font-size:" + font + "; color:" + label + ";'>" +
                    TotalsTxt::loc(TotalsTxt::f(key, i)) + "</td>";
        };
        // The short name is a column of its own on wide pages only, which is why the first heading
        // spans 3 columns there and 2 on narrow pages.
        if (!narrow) nameCell("exIntens%dS", " white-space:nowrap;");
        nameCell("exIntens%d", wrap);
        const auto valueCell = [&](const std::string& text) {
            html +=
                "<td style='padding:2px 2px 2px 5px; text-align:right; white-space:nowrap; "
                "vertical-align:top;'>" +
                text + "</td>";
        };
        valueCell(pcnt != 0 ? CellNumber::fixed(pcnt, 1) : "-");
        valueCell(inUnit != 0 ? wkTotalsWeight(inUnit) : "-");
        html += "</tr>\n";
    }
    html += "</table>\n";
}

// Expects `weights` parallel to `muscles`. Muscles with opt 1 get a row with their weight, the
// others are named in one paragraph below.
void WkDayTotals::muscleTotals(std::string& html, const std::vector<ExMs>& muscles,
                               const std::vector<double>& weights, double wgtTtl, int wgtUnit,
                               bool onScreen, bool dark, bool interactive) {
    if (muscles.empty()) return;
    const std::string font = onScreen ? "12px" : "11px";
    const std::string label = onScreen && dark ? "lightgray" : WkDayLogStyle::kGreyOnLight;
    const std::string unit = wkTotalsUnitText(wgtUnit);
    // Sorts indexes rather than the muscles, so that both vectors stay paired. The sort is stable:
    // muscles of equal weight keep the order in which they were added.
    std::vector<size_t> order(muscles.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return weights[a] > weights[b]; });
    std::string name = htmlEscaped(AppShared::exStatName(4, false)) + ":";
    if (interactive) name = "<a href='reload:wkwgt:'>" + name + "</a>";
    html += "<table>\n<tr><td style='font-size:" + font + "; font-weight:bold; color:" + label +
            "; padding:0px;'>" + name + "</td><td style='font-size:" + font +
            "; font-weight:bold; padding:0px 0px 0px 20px; text-align:right'>" +
            wkTotalsWeight(wkTotalsInUnit(wgtTtl, wgtUnit)) + " " + unit + "</td></tr>\n";
    for (size_t i : order) {
        if (muscles[i].opt != 1) continue;
        html += "<tr><td style='font-size:" + font + "; font-weight:bold; padding:0px;'>" +
                htmlEscaped(muscles[i].ms->nicOrName()) + "</td><td style='font-size:" + font +
                "; padding:0px 0px 0px 20px; text-align:right'>" +
                wkTotalsWeight(wkTotalsInUnit(weights[i], wgtUnit)) + " " + unit + "</td></tr>\n";
    }
    html += "</table>\n";
    std::string lvl0, lvl1;
    for (size_t i : order) {
        if (muscles[i].opt == 1) continue;
        std::string& list = muscles[i].lvl == 0 ? lvl0 : lvl1;
        // Muscles of a level above 1 are not listed. Level 0 names come first in plain type, level
        // 1 names follow in italics.
        if (muscles[i].lvl > 1) continue;
        if (!list.empty()) list += ", ";
        list += htmlEscaped(muscles[i].ms->nameAndNic());
    }
    std::string others = lvl0;
    if (!lvl1.empty()) others += (lvl0.empty() ? "" : ", ") + ("<i>" + lvl1 + "</i>");
    html += "<p style='font-size:" + font + ";'><span style='font-weight:bold; color:" + label +
            ";'>" + TotalsTxt::loc("exExMsOther") + ": </span>" + others + "</p>";
}

void WkDayTotals::sessionBlock(std::string& html, const WkDayLogStyle& st, const ELDay& day,
                               const std::string& dateShort, bool interactive, int dtlLvl,
                               bool hasCardio, bool hasOther, int cardioGroups, double bdyWgt) {
    // A day of one kind of cardio has no sums below the heading.
    const bool cardioSums = hasCardio && cardioGroups > 1;
    // Leaves before the rule and heading are written, so such a session adds nothing to the page.
    if (!hasOther && !cardioSums) return;
    const int unit = session.unit();
    html += "<hr>\n<p style='font-size:" + st.smallFont + ";'><span style='color:" + st.grey +
            ";'>" + htmlEscaped(dateShort) + "</span> - " + TotalsTxt::loc("exAll") + " (" +
            wkTotalsUnitText(unit) + ")</p>";
    const std::string bold = "<span style='font-weight:bold; color:" + st.grey + ";'>";
    // The split is shown only when the day has both kinds. The other time is what remains of the
    // total: 3600 seconds with 1200 of cardio leaves 2400.
    if (hasCardio && hasOther) {
        html += "<p style='font-size:" + st.smallFont + "; margin:10px 0px 0px 0px;'>" + bold +
                TotalsTxt::loc("wkDur") + " </span>";
        if (interactive)
            html += "&nbsp; <a id='lnkWkTime' href='reload:wktm:'>" + TotalsTxt::loc("msrSwChart") +
                    "</a>";
        html += "</p>";
        html += "<p style='font-size:" + st.smallFont + "; margin:5px 0px 15px 0px;'>" + bold +
                TotalsTxt::loc("WkDurTtl_") + " </span> " + wkTotalsDuration(day.ttltm) +
                " &nbsp; &nbsp; " + bold + TotalsTxt::loc("WkDurCar_") + " </span> " +
                wkTotalsDuration(day.cartm) + " &nbsp; &nbsp; " + bold +
                TotalsTxt::loc("WkDurOther_") + " </span> " +
                wkTotalsDuration(day.ttltm - day.cartm) + " </p>\n";
    }
    if (hasOther) {
        muscleTotals(html, session.muscles, session.muscleWgts, session.wgt, unit, st.onScreen,
                     st.dark, interactive);
        // The table appears at detail level 10 exactly, not from 10 upwards, and only if some
        // weight was lifted.
        if (dtlLvl == 10 && session.wgt > 0)
            totalsTable(html, st, 10, 20, unit, bdyWgt, session.wgt, session.sets, session.reps,
                        session.wgtTm, session.bands);
    }
    // The cardio sums are worked out anew from the day, independently of the session scope.
    if (cardioSums) {
        CardioStats sums;
        sums.processLogDay(&day);
        const auto row = [&](int stat, const std::string& value) {
            html += "<tr><td style='font-size:" + st.smallFont +
                    "; font-weight:bold; color:" + st.grey + "; padding:0px;'>" +
                    htmlEscaped(AppShared::exStatName(stat, false)) +
                    "</td><td style='font-size:" + st.smallFont +
                    "; font-weight:bold; padding:0px 0px 0px 20px; text-align:right'>" + value +
                    "</td></tr>\n";
        };
        html += "<p style='margin-top:15px; margin-bottom:5px; font-size:" + st.smallFont +
                "; font-weight:bold; color:" + st.grey + ";'>" + TotalsTxt::loc("exAllCardioExs") +
                "</p><table style='margin-top:0px;' cellpadding=0 cellspacing=0 border=0>\n";
        row(16, WsUtils::strClockOfSeconds(static_cast<double>(sums.tmAll)));
        row(24, CellNumber::not0(sums.calAll, 0));
        row(20, CardioStats::makeCardioLog_dst(sums.dstAll, false));
        html += "</table>\n";
    }
}

// Reads the page scope, whose muscles are complete only once endSession has run for the last
// session. The table of totals is written even when nothing was lifted, showing zeros and dashes.
void WkDayTotals::periodBlock(std::string& html, const WkDayLogStyle& st, const std::string& range,
                              bool interactive, double bdyWgt) {
    const int unit = page.unit();
    html += "<hr>\n<p style='font-size:" + st.smallFont + ";'><span style='color:" + st.grey +
            ";'>" + htmlEscaped(range) + "</span> - " + TotalsTxt::loc("exAll") + " (" +
            wkTotalsUnitText(unit) + ")</p>";
    muscleTotals(html, page.muscles, page.muscleWgts, page.wgt, unit, st.onScreen, st.dark,
                 interactive);
    totalsTable(html, st, 10, 20, unit, bdyWgt, page.wgt, page.sets, page.reps, page.wgtTm,
                page.bands);
}

// The texts are numbered from 1 in array order; only the first takes a value, the repetition
// limit.
void WkDayTotals::notes(std::string& html, const WkDayLogStyle& st, int ormMaxReps) {
    html += "<hr>\n";
    const std::string texts[] = {TotalsTxt::locFormat("msr1RM0Warn", {std::to_string(ormMaxReps)}),
                                 TotalsTxt::loc("ex1RMPcntNote"), TotalsTxt::loc("exVolIndNote"),
                                 TotalsTxt::loc("exIntensIndNote")};
    for (int i = 0; i < 4; ++i)
        html += "<p style='font-size:" + st.smallFont + ";'><span style='color:" + st.grey + ";'>" +
                std::to_string(i + 1) + ") " + texts[i] + "</span></p>";
}
