/*
 * Builds one complete HTML page by appending to the caller's string, from sums that CardioStats
 * has already gathered. The append method drives the order: head and body opening from the style,
 * a title for the file form, the totals table, then the exercise table with one row per record.
 * Text from exercises, statistic names and the user file is escaped where it enters the markup,
 * while the distance text arrives as finished HTML.
 */
#include "Classes/history/CardioLogHtml.h"

#include "Classes/entities/AppShared.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/CardioStats.h"
#include "Classes/history/ExPicAddress.h"
#include "Classes/history/WkDayLogEnv.h"
#include "Classes/history/WkDayLogStyle.h"
#include "Classes/history/WkDayLogText.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

using CardioTxt = WkDayLogText;

// These numbers are the statistic ids handed to AppShared::exStatName. They pick the labels of the
// totals rows and of the column heads, so both tables use the same terms, long in the first and
// short in the second.
constexpr int kCardioTotalTime = 16;
constexpr int kCardioTotalDistance = 20;
constexpr int kCardioCalories = 24;

std::string cardioTime(std::int64_t seconds) {
    return WsUtils::strClockOfSeconds(static_cast<double>(seconds));
}

std::string cardioCalories(double kcal) {
    return WsUtils::doubleNot0ToLocalizedStr(kcal, 0, true);
}

std::string cardioStatName(int stats, bool shrt) {
    return htmlEscaped(AppShared::exStatName(stats, shrt));
}

// The period comes from tmFrom and tmTo, which summing the sessions does not fill. The caller sets
// them beforehand, or both dates are formatted from 0.
void cardioTitle(std::string& html, const WkDayLogEnv& env, const WkDayLogStyle& st,
                 const CardioStats& stats) {
    const auto p = [](const std::string& font) {
        return "<p class=p5 style='font-size:" + font + "; font-weight:bold;'>";
    };
    const auto date = [&](double t) {
        return htmlEscaped(fnd::DateFormatter::withPattern(env.fmtDtWdMed).format(t));
    };
    html += p(st.bodyFont) + CardioTxt::loc("exlogCardio") + "</p>";
    html += p(st.smallFont) + htmlEscaped(env.fileTabName) + "</p>";
    html += p(st.smallFont) + date(stats.tmFrom) + " - " + date(stats.tmTo) + "</p><br>";
}

void cardioTotals(std::string& html, const WkDayLogStyle& st, const CardioStats& stats) {
    html += "<p style='margin-top:5px; margin-bottom:5px; font-size:" + st.bodyFont +
            "; font-weight:bold; color:" + st.grey + ";'>" + CardioTxt::loc("exAllCardioExs") +
            "</p><table style='margin-top:0px;' cellpadding=0 cellspacing=0 border=0>\n";
    // The value is inserted as HTML without escaping, so it has to be ready for markup when it is
    // passed in.
    const auto row = [&](int type, const std::string& value) {
        html += "<tr><td style='font-size:" + st.smallFont +
                "; font-weight:bold; color:" + st.grey + "; padding:0px;'>" +
                cardioStatName(type, false) + "</td><td style='font-size:" + st.smallFont +
                "; font-weight:bold; padding:0px 0px 0px 20px; text-align:right'>" + value +
                "</td></tr>\n";
    };
    row(kCardioTotalTime, cardioTime(stats.tmAll));
    row(kCardioCalories, cardioCalories(stats.calAll));
    // Joined with plain plus signs, the total distance stays in one run of text. The exercise rows
    // below pass true instead, which breaks the line before each further unit and keeps that
    // column narrow.
    row(kCardioTotalDistance, CardioStats::makeCardioLog_dst(stats.dstAll, false));
    html += "</table>\n";
}

// Writes five cells: picture, name with session count, time, calories and distance. The last three
// must keep the order of the column heads in append. The record's exercise is used without a null
// check, which holds for records made by CardioStats::processLogDay, since it skips moves without
// an exercise.
void cardioExRow(std::string& html, const WkDayLogEnv& env, const WkDayLogStyle& st,
                 bool interactive, int withPics, const ExCardioStats& ex) {
    const std::string rule = " border-bottom: 1px solid rgba(" + st.lineClr + ");";
    const std::string cell =
        "<td style='padding:2px 2px 4px 2px; vertical-align:top; " + rule + "'>";
    const int idn = ex.exercise->getIdn();
    const std::string pic = ExPicAddress::of(env, withPics, idn);
    html += "<tr>\n" + cell;
    // Without a picture the cell is still written, only empty, so that the following cells stay in
    // their columns.
    if (!pic.empty()) html += "<img src='" + htmlEscaped(pic) + "'/>";
    html += "</td>" + cell;
    const std::string name = htmlEscaped(ex.exercise->getName());
    // The link carries the exercise id, not its name, so renaming an exercise does not affect it.
    // The name is escaped already and must not be escaped again here.
    html += interactive ? CardioTxt::f("<a href=end:ex:%d>", idn) + name + "</a>" : name;
    // The tag field of the record holds the number of sessions in which the exercise was logged,
    // not the number of its moves.
    html += "<br><span style='font-size:" + st.smallFont + "; color:" + st.grey + ";'>(" +
            CardioTxt::locFormat("exlogNSessions", {std::to_string(ex.tag)}) + ")</span></td>\n";
    const std::string value =
        "<td style='padding:2px 2px 4px 2px; vertical-align:top; text-align:right; font-size:" +
        st.smallFont + "; " + rule + "'>";
    html += value + cardioTime(ex.tm) + "</td>\n";
    html += value + cardioCalories(ex.cal) + "</td>\n";
    html += value + CardioStats::makeCardioLog_dst(ex.distances, true) + "</td>\n";
    html += "</tr>\n";
}

}  // namespace

void CardioLogHtml::append(std::string& html, const WkDayLogEnv& env, bool interactive,
                           int withPics, const CardioStats& stats) {
    // Leaving before the head is opened keeps the caller's string untouched, so an unchanged
    // string tells that there was no page to show.
    if (stats.exStats.empty()) return;
    const auto st = WkDayLogStyle::make(env, interactive);
    st.openHead(html, env);
    st.openBody(html);
    if (!interactive) cardioTitle(html, env, st, stats);
    cardioTotals(html, st, stats);
    html += "<p style='margin-top:16px; margin-bottom:5px; font-size:" + st.bodyFont +
            "; font-weight:bold; color:" + st.grey + ";'>" + CardioTxt::loc("exCardioExs") + "</p>";
    html +=
        "<table style='margin-top:0px;' cellpadding=0 cellspacing=0 border=0 width=100%>\n"
        "<tr>\n";
    html +=
        st.headCell("left; min-width:150px", "100%", 2) + CardioTxt::loc("Exercise") + "</td>\n";
    // The order time, calories, distance differs from the numeric order of the ids. It has to
    // match the value cells in cardioExRow.
    for (int type : {kCardioTotalTime, kCardioCalories, kCardioTotalDistance})
        html += st.headCell("center", "0%", 1) + cardioStatName(type, true) + "</td>\n";
    html += "</tr>\n<tr><td colspan=4 style='font-size:4pt;'>&nbsp;</td></tr>";
    // Rows follow the vector as it stands, so processEnd has to run beforehand if they are to
    // appear by name.
    for (const auto& ex : stats.exStats) cardioExRow(html, env, st, interactive, withPics, ex);
    html += "</table>\n</body></html>";
}
