/*
 * Writes one or more training sessions as a single HTML page, for the screen or for a file.
 * append() takes the file's lock and hands over to appendPage(), which collects shared data in a
 * WkDayLogPage, writes the head and then lets session() add each day. That page object carries the
 * colour keys, maximums, body weights, mark pictures and running totals from one step to the next.
 * prepare() has to run before frame(), which turns the collected pictures into style rules, and
 * the closing totals and footnotes depend on what the sessions left behind. Sessions are expected
 * in date order, since the first and last give the page's range.
 */
#include "Classes/history/WkDayLogHtml.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/WkDayLogPage.h"
#include "Classes/history/WkDayLogStyle.h"
#include "Classes/history/WkDayLogText.h"
#include "Classes/history/WkDayMovesTable.h"
#include "Classes/sensors/HrGraphPicture.h"

namespace {

using DayTxt = WkDayLogText;
using DayList = std::vector<std::shared_ptr<ELDay>>;

// Escaped here, so callers can put the result straight into the markup.
std::string dayLogDate(WkDayLogPage& page, const std::string& pattern, double t) {
    return htmlEscaped(page.dateText(pattern, t));
}

// The date a session's figures are taken at: an undated routine day counts as today.
double dayLogDateOf(const ELDay& day, KVModel* kv) {
    return day.date != 0 ? day.date : (kv ? kv->tdDate() : 0);
}

// Midnight of the session's day, used to tell whether two sessions share a day. An undated day
// gives 0 here, while dayLogDateOf() gives today.
double dayLogStart(const ELDay& day) {
    return day.date != 0 ? WsUtils::dateRemoveTime(day.date) : 0;
}

// What the session loop learns of a session's moves.
struct DayLogGroups {
    // Counts groups, not moves: neighbouring moves of one superset count once.
    int total = 0;
    int performed = 0;
    int cardioGroups = 0;
    bool hasCardio = false;
    bool hasOther = false;
    // Kept as doubles while adding up; session() limits them before they go into the day's integer
    // fields.
    double cartm = 0, carcal = 0;
    std::string rkLink;
};

// The title row's link to the session's RunKeeper activity: the screen opens "web:" links
// itself; a file points at the activity's page, and has no link without RunKeeper's address.
std::string dayLogRkHref(const std::string& rkLink, const WkDayLogEnv& env,
                         const WkDayLogOptions& opt) {
    // For a link "_rk:123" the screen gets "web:_rk:123", while a file gets the web address
    // followed by "/123". A link without that mark gives no address in a file.
    if (rkLink.empty()) return {};
    if (opt.onScreen) return "web:" + rkLink;
    const std::string mark = "_rk:";
    if (env.runKeeperWebUrl.empty() || !rkLink.starts_with(mark)) return {};
    return env.runKeeperWebUrl + "/" + rkLink.substr(mark.size());
}

// The session's heart rate from its start to its end as a base64 PNG of the page's graph size.
std::optional<std::string> dayLogHrGraphPng(const ELDay& day, const WkDayLogStyle& st) {
    HrGraphPicture graph(day.hrVals, day.tmStart, day.tmEnd, {st.hrGraphWidth, st.hrGraphHeight});
    graph.setForDarkBgng(st.dark);
    graph.refresh();
    const auto png = graph.pngData();
    if (!png) return std::nullopt;
    return WsUtils::encodeBase64WithString(*png);
}

// A group begins at the first move, at a move with superset 0, or where the superset number
// changes. Numbers 0, 3, 3, 0, 3 therefore make four groups. The group's first move decides
// whether it counts as performed and as cardio, and supplies the cardio time and calories.
DayLogGroups dayLogGroups(const ELDay& day) {
    DayLogGroups g;
    if (!day.moves) return g;
    int prev = 0;
    bool first = true;
    for (const auto& m : *day.moves) {
        // Skipped before prev is updated, so an entry without an exercise does not split the
        // superset around it.
        if (!m->ex) continue;
        // Looked up before the group test, so a later move of a superset can supply the link too;
        // the first one found is kept.
        if (g.rkLink.empty())
            if (auto link = m->linkForDomain("rk")) g.rkLink = *link;
        const bool starts = first || m->supset == 0 || m->supset != prev;
        first = false;
        prev = m->supset;
        if (!starts) continue;
        ++g.total;
        if (!m->isPerformed()) continue;
        ++g.performed;
        if (m->ex->getExType() == 4) {
            g.cartm += m->ttltm;
            g.carcal += m->ttlcal;
            g.hasCardio = true;
            ++g.cardioGroups;
        } else {
            g.hasOther = true;
        }
    }
    return g;
}

}  // namespace

// Fills the right-hand cell of the header's last row: a line to fill in on a plan, the body
// weight, or the link that switches the detail level. bdyWgtStr goes in unescaped because
// session() builds it with its own markup.
void WkDayLogHtml::col2(std::string& html, bool plan, int dtlLvl, const std::string& bdyWgtStr) {
    if (plan) {
        html += "<td style='color:" + std::string(WkDayLogStyle::kGreyOnLight) +
                "; padding:10px 0px 0px 10px; text-align:right; vertical-align:bottom; "
                "white-space:nowrap;'> " +
                DayTxt::loc("exPerformed") + " ____________</td>";
    } else if (!bdyWgtStr.empty() || dtlLvl == 10) {
        // A period report without a recorded body weight keeps the cell empty: it has no other
        // detail level to link to.
        html +=
            "<td style='padding:10px 0px 0px 10px; text-align:right; vertical-align:bottom; "
            "white-space:nowrap;'> " +
            bdyWgtStr + " </td>";
    } else {
        // Level 1 links to 2 and any other level links back to 1.
        html +=
            "<td style='padding:10px 0px 0px 10px; text-align:right; vertical-align:bottom; "
            "white-space:nowrap;'>\n" +
            DayTxt::f("<a href='reload:dtllvl:%d'>", dtlLvl == 1 ? 2 : 1) +
            DayTxt::loc(dtlLvl == 1 ? "more___" : "less___") + "</a></td>";
    }
}

// One list of actual maximums per weights exercise: that of its last session in the page's
// order whose list holds a value. Walking the sessions from the last back, an exercise is read
// only until it has one, and not at all when it never had an actual maximum.
void WkDayLogHtml::prepareActOrms(WkDayLogPage& page, const DayList& days) {
    KVModel* kv = page.env.kv;
    // At level 1 or below, or without a user file, page.actOrms stays empty.
    if (page.opt.dtlLvl <= 1 || kv == nullptr) return;
    // A page of many sessions asks once which exercises have any; one session asks for each.
    std::optional<std::set<int>> withActOrms;
    if (days.size() > 1) withActOrms = kv->maximums().exIdsWithActOrm();
    // Holds the exercises that need no further look, either because a list was found or because
    // they have no actual maximum at all.
    std::set<int> settled;
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
        if (!(*day)->moves) continue;
        const double date = dayLogDateOf(**day, kv);
        for (auto m = (*day)->moves->rbegin(); m != (*day)->moves->rend(); ++m) {
            if (!(*m)->ex || (*m)->ex->getExType() != 2) continue;
            const int idn = (*m)->ex->getIdn();
            if (!settled.insert(idn).second) continue;
            if (withActOrms ? !withActOrms->contains(idn) : !kv->maximums().actOrmExistsForEx(idn))
                continue;
            // Suppose an exercise occurs in three sessions and the list for the last holds only
            // zeros. Its id is taken out of settled again, the middle session is tried, and if
            // that list holds a value it is kept and the first session is not read.
            auto list = kv->maximums().actOrmForEx(idn, date, 1);
            if (std::any_of(list.begin(), list.end(),
                            [](const DatedVals& v) { return v.getVals()[0] != 0; }))
                page.actOrms[idn] = std::move(list);
            else
                settled.erase(idn);
        }
    }
}

// Gathers in advance what the sessions would otherwise read one by one. It must see the final list
// of days, after appendPage() has replaced those that came without moves.
void WkDayLogHtml::prepare(WkDayLogPage& page, const DayList& days) {
    KVModel* kv = page.env.kv;
    const auto& opt = page.opt;
    bool bdyRead = false;
    prepareActOrms(page, days);
    if (kv && days.size() > 1) {
        double first = 0, last = 0;
        for (const auto& day : days) {
            const double date = dayLogDateOf(*day, kv);
            // Here 0 means that no date has been taken yet. The smallest and largest dates are
            // searched for because an undated day counts as today, wherever it stands in the list.
            if (first == 0 || date < first) first = date;
            if (date > last) last = date;
        }
        page.ormHistory = kv->maximums().ormHistory(first, last, WkDayLogPage::kBestOrmDays);
    }
    for (const auto& day : days) {
        if (!day->moves) continue;
        for (const auto& m : *day->moves) {
            if (!m->ex) continue;
            // Body weights are read once for the whole range, and only for a period report or when
            // some exercise logs the body weight. The flag is set even without a user file, so the
            // question is not asked again for each move.
            if (!bdyRead && (opt.dtlLvl == 10 || (m->ex->getLogvals() & LogVal::Body))) {
                bdyRead = true;
                if (kv)
                    page.bdyWgts =
                        kv->measurements().msrForExs(0, days.front()->date, days.back()->date);
            }
            // Only the screen page embeds these pictures. Set type 0 and label 0 have none.
            if (opt.onScreen && m->sets) {
                for (const auto& s : *m->sets) {
                    if (s->settype != 0) page.readMarkPic(DayTxt::f("WPicWSet%d.png", s->settype));
                    const int label = WkDayLogPage::label(s->color);
                    if (label != 0) page.readMarkPic(DayTxt::f("WPicFileLbl%d.gif", label));
                }
            }
        }
    }
}

void WkDayLogHtml::frame(std::string& html, WkDayLogPage& page, double d1, double d2) {
    const auto& st = page.st;
    st.openHead(html, page.env);
    if (st.onScreen) {
        html += ".exim {border-radius: 5px; background: white; padding: 1px;}\n";
        // The test on position 0 asks whether the name starts with the prefix. Labels are GIF and
        // set marks PNG, matching the file names built in prepare(), so the data type has to
        // differ between the two loops. The set rules come second, and in CSS the later of two
        // equally specific rules wins on an element with both classes.
        for (const auto& [name, base64] : page.markPics)
            if (name.rfind("WPicFileLbl", 0) == 0)
                html += "." + name + " {background: white url(data:image/gif;base64," + base64 +
                        ") repeat-x bottom;}\n";
        for (const auto& [name, base64] : page.markPics)
            if (name.rfind("WPicWSet", 0) == 0)
                html += "." + name + " {background: url(data:image/png;base64," + base64 +
                        ") repeat-x bottom;}\n";
    }
    st.openBody(html);
    // Only a period report written to a file opens with these heading lines; on screen they are
    // left out.
    if (page.opt.dtlLvl == 10 && page.opt.withTitle && !st.onScreen) {
        const std::string p =
            "<p class=p5 style='font-size:" + st.bodyFont + "; font-weight:bold;'>";
        html += p + DayTxt::loc("exlogProResistMonit") + "</p>";
        html += p + htmlEscaped(page.env.fileTabName) + "</p>";
        html += p + dayLogDate(page, page.env.fmtDtWdMed, d1) + " - " +
                dayLogDate(page, page.env.fmtDtWdMed, d2) + "</p><br>";
    }
}

void WkDayLogHtml::append(std::string& html, const WkDayLogEnv& env, const WkDayLogOptions& opt,
                          const DayList& logDays) {
    // An empty list adds nothing, not even the page frame. appendPage() relies on this, as it
    // takes the first and last day without asking.
    if (logDays.empty()) return;
    // The page's many reads share one lock of the file.
    if (env.kv)
        env.kv->log().exlogReadTogether([&] { appendPage(html, env, opt, logDays); });
    else
        appendPage(html, env, opt, logDays);
}

void WkDayLogHtml::appendPage(std::string& html, const WkDayLogEnv& env, const WkDayLogOptions& opt,
                              const DayList& logDays) {
    WkDayLogPage page(env, opt);
    // A session handed without its moves is read again; that copy is the one shown.
    DayList days;
    ExerciseBuffer exercises;
    for (const auto& day : logDays) {
        std::shared_ptr<ELDay> shown = day;
        if (!day->moves && env.kv) {
            // If the session cannot be read, the one handed in stays in the list without moves.
            // The code below therefore checks moves for null before each use.
            if (auto read = env.kv->log().exlogELDay(day->date, &exercises)) shown = read;
        }
        days.push_back(shown);
    }
    const double d1 = days.front()->date, d2 = days.back()->date;
    std::vector<double> keyChanges;
    if (env.kv) {
        // The page starts with the colour keys valid on its first day. Only changes after that day
        // and up to the last one are noted, for session() to apply as it reaches them; an undated
        // first day notes none.
        page.colorKeys = env.kv->log().exlogSetColorKeysForDate(d1, false);
        if (d1 != 0)
            for (double t : env.kv->log().exlogSetColorKeysDatesFromDate(d1, d2))
                if (t > d1 && t <= d2) keyChanges.push_back(t);
    }
    prepare(page, days);
    frame(html, page, d1, d2);
    for (size_t i = 0; i < days.size(); ++i) {
        const size_t before = html.size();
        session(html, page, days, i, keyChanges);
        // A long page grows once, by what its first session took, rather than doubling its
        // copy many times over.
        if (i == 0 && days.size() > 1)
            html.reserve(html.size() + (html.size() - before) * (days.size() - 1) * 5 / 4);
    }

    const auto& st = page.st;
    // The period's totals appear only when the sessions have added up some weight. They use the
    // body weight of the last day.
    if (opt.dtlLvl == 10 && page.totals.page.wgt > 0) {
        std::string range = dayLogDate(page, env.fmtDtShort, d1);
        if (days.size() > 1) range += "-" + dayLogDate(page, env.fmtDtShort, d2);
        page.totals.periodBlock(html, st, range, opt.interactive, page.bdyWgtKg(d2));
    }
    // session() sets this flag when a table has maximum columns, so the notes can only be decided
    // after the loop.
    if (page.ormNotesDue) WkDayTotals::notes(html, st, env.ormMaxReps);
    html += "</body></html>";
}

// Writes one session from header to totals. Besides the HTML it changes the page's colour keys and
// totals, the day's cardio sums and the list of pending key changes, so sessions must be written
// once each and in order.
void WkDayLogHtml::session(std::string& html, WkDayLogPage& page, const DayList& days, size_t i,
                           std::vector<double>& keyChanges) {
    ELDay& day = *days[i];
    const auto& opt = page.opt;
    const auto& st = page.st;
    const auto& env = page.env;
    KVModel* kv = env.kv;
    const double start = dayLogStart(day);
    const double date = dayLogDateOf(day, kv);

    // Colour keys changed since the first day of the page.
    if (start != dayLogStart(*days.front()) && start != 0 && !keyChanges.empty() && kv) {
        // Searching from the back finds the latest change that is not after this day, which
        // requires ascending dates. With changes on days 3, 5 and 9 and a session on day 6, the
        // one of day 5 is found, the keys for day 6 are loaded, and 3 and 5 are dropped while 9
        // waits for a later session.
        auto it = std::find_if(keyChanges.rbegin(), keyChanges.rend(),
                               [&](double t) { return t <= start; });
        if (it != keyChanges.rend()) {
            page.colorKeys = kv->log().exlogSetColorKeysForDate(start, false);
            keyChanges.erase(keyChanges.begin(), it.base());
        }
    }

    // C2: the session number, when the day has more than one session.
    std::string sesNum;
    const int num = day.sessionNum();
    bool others = false;
    // Number 1 is shown only if the day has another session. A page of one session has to ask the
    // log, while a longer page compares its neighbours, which works because sessions of one day
    // stand next to each other.
    if (num == 1 && day.date != 0) {
        if (days.size() == 1)
            others = kv && kv->log().exlogSessionsForDay(start) > 1;
        else
            others = (i > 0 && dayLogStart(*days[i - 1]) == start) ||
                     (i + 1 < days.size() && dayLogStart(*days[i + 1]) == start);
    }
    // An undated routine day is no session of a day.
    if (day.date != 0 && (num != 1 || others))
        sesNum = DayTxt::loc("wkSesNum") + std::to_string(num);

    // C3: groups, performed groups and the cardio sums.
    const DayLogGroups groups = dayLogGroups(day);
    // Converting a double beyond the integer's range is undefined in C++, and 2e9 stays below the
    // 32-bit limit of 2,147,483,647. The result is written into the session object itself, which
    // is the caller's own unless it was read again.
    day.cartm = static_cast<int32_t>(std::clamp(groups.cartm, -2e9, 2e9));
    day.carcal = static_cast<int32_t>(std::clamp(groups.carcal, -2e9, 2e9));

    if (opt.perf == 1 && !opt.withTitle)
        html += "<p class=p5>" +
                DayTxt::locFormat("exPerfXOutOfY", {std::to_string(groups.performed),
                                                    std::to_string(groups.total)}) +
                "</p>";

    // C5, C6: the header.
    const bool showDate = (opt.dtlLvl == 10 || !opt.onScreen) && day.date != 0;
    const bool showTime = opt.forceWkTm || day.ttltm > 0;
    const bool showDescr =
        !day.descr.empty() && opt.dtlLvl != 10 && (opt.dtlLvl >= 2 || opt.perf == 2);
    const std::string title = opt.withTitle ? day.title : "";
    const std::string subtitle = opt.withTitle ? day.subtitle : "";
    // The right-hand cell is needed for the detail link, the plan's line to fill in or the period
    // report's body weight.
    const bool hasCol2 = (opt.dtlLvl != 10 && opt.interactive) || opt.perf == 2 || opt.dtlLvl == 10;
    std::string bdyWgtStr;
    if (opt.dtlLvl == 10) {
        if (const DatedVals* v = WkDayLogPage::bdyWgtForDate(date, page.bdyWgts)) {
            // Of the stored values, [1] is the weight in kg and [2] the unit, where 0 means
            // pounds. 90.718474 kg is thus shown as 200.0 lb.
            const bool pounds = std::round(v->getVals()[2]) == 0;
            const double w = pounds ? v->getVals()[1] / 0.45359237 : v->getVals()[1];
            bdyWgtStr = "<span style='font-size:" + st.smallFont +
                        "; font-weight:bold; color:" + st.grey + ";'>" + DayTxt::loc("BdyWgt") +
                        ": </span>" + CellNumber::fixed(w, 1) + " " +
                        DayTxt::loc(pounds ? "lb" : "kg");
        }
    }
    enum Row { Title, Subtitle, Descr, DateTime };
    std::vector<Row> rows;
    if (!title.empty()) rows.push_back(Title);
    if (!subtitle.empty()) rows.push_back(Subtitle);
    if (showDescr) rows.push_back(Descr);
    if (showDate || showTime) rows.push_back(DateTime);
    // The right-hand cell needs a row to sit in. This row may then have neither date nor time and
    // leaves its left cell empty.
    if (hasCol2 && rows.empty()) rows.push_back(DateTime);
    if (showDate || showTime || showDescr || hasCol2 || !rows.empty()) {
        html += "<table style='margin-top:0px;' cellpadding=0 cellspacing=0 width=100%>\n";
        for (size_t r = 0; r < rows.size(); ++r) {
            // Only the last row makes room for the second cell and aligns left; the rows above
            // span both columns and are centred.
            const bool carries = hasCol2 && r + 1 == rows.size();
            const int colspan = carries ? 1 : 2;
            const std::string align = carries ? "left" : "center";
            // Leaves the style attribute open: each case below must add its padding and close both
            // the quote and the tag.
            const auto cellStart = [&](const std::string& style) {
                html += DayTxt::f("<tr><td width=100%% colspan=%d style='", colspan) + style +
                        " text-align:" + align + "; vertical-align:bottom; ";
            };
            // Without a date row to hold it, the session number goes in front of the title or,
            // failing that, the subtitle. Clearing the text keeps it from appearing twice.
            const auto pendingNum = [&]() {
                if (!showDate && !sesNum.empty()) {
                    html += sesNum + ": ";
                    sesNum.clear();
                }
            };
            switch (rows[r]) {
                case Title:
                    cellStart("font-size:" + st.bodyFont + "; font-weight:bold;");
                    html += "padding:0px 20px 0px 20px; '>\n";
                    pendingNum();
                    html += htmlEscaped(title);
                    if (const std::string href = dayLogRkHref(groups.rkLink, env, opt);
                        !href.empty())
                        html += "<br><a style='font-size:" + st.smallFont +
                                "; font-weight:normal;' href='" + htmlEscaped(href) + "'>" +
                                DayTxt::loc("rkLnkView") + "</a>";
                    break;
                case Subtitle:
                    cellStart("font-size:" + st.smallFont + "; font-weight:bold; color:" + st.grey +
                              ";");
                    html += "padding:0px 20px 0px 20px; '>\n";
                    pendingNum();
                    html += htmlEscaped(subtitle);
                    break;
                case Descr:
                    cellStart("font-size:" + st.smallFont + "; font-style:italic;");
                    // Escaping comes before the line breaks are put in; the other way round, the
                    // break tags would be escaped too and show as text.
                    html +=
                        "padding:5px 20px 0px 20px; '>\n" + DayTxt::brLines(htmlEscaped(day.descr));
                    break;
                case DateTime:
                    cellStart("font-size:" + st.smallFont + ";");
                    html += "padding:10px 0px 0px 0px; '>\n";
                    if (showDate) {
                        html += dayLogDate(page, env.fmtDtWdMed, day.date) + " &nbsp; ";
                        if (!sesNum.empty()) {
                            html += " " + sesNum + " &nbsp; ";
                            sesNum.clear();
                        }
                    }
                    if (showTime) {
                        // The link is opened and closed under the same condition, and the dots
                        // after the time show that it can be tapped.
                        if (opt.interactive) html += "<a id='lnkWkTime' href='reload:wktm:'>";
                        html += htmlEscaped(WsUtils::strClockOfSeconds(day.ttltm)) + " (" +
                                dayLogDate(page, env.fmtTmShort, day.tmStart) + " - " +
                                dayLogDate(page, env.fmtTmShort, day.tmEnd) + ")" +
                                (opt.interactive ? "..." : "");
                        if (opt.interactive) html += "</a>";
                    }
                    break;
            }
            html += "</td>\n";
            if (carries) col2(html, opt.perf == 2, opt.dtlLvl, bdyWgtStr);
            html += "</tr>\n";
        }
        html += "</table>\n";
    }

    // C7 to C13: the moves.
    WkDayMovesTable table(page, day, date);
    // The table is written before the questions about its columns, whose answers decide the
    // footnotes and the colour legend.
    table.write(html);
    // Only ever set, never cleared: one session with such columns is enough for the page to end
    // with the notes.
    if (table.hasOrmColumns()) page.ormNotesDue = true;

    // C14: the colour legend.
    if (table.hasMarksColumn() && day.moves) {
        // Indexed by label number, so label() has to stay within 0 to 7. Slot 0 collects sets
        // without a label and is not listed.
        bool used[8] = {};
        for (const auto& m : *day.moves)
            if (m->ex && m->num != 0 && m->sets)
                for (const auto& s : *m->sets) used[WkDayLogPage::label(s->color)] = true;
        std::vector<int> labels;
        // A label that is used but has no name is left out of the legend.
        for (int l = 1; l <= 7; ++l)
            if (used[l] && !page.labelName(l).empty()) labels.push_back(l);
        if (!labels.empty()) {
            html += "<table>\n";
            for (size_t k = 0; k < labels.size(); ++k) {
                const std::string entry =
                    "<font color=" + std::string(WkDayLogPage::labelColor(labels[k])) +
                    ">■</font> " + htmlEscaped(page.labelName(labels[k]));
                // Two entries share a row: an even index opens it and an odd one closes it.
                if (k % 2 == 0)
                    html += "<tr><td style='font-size:" + st.smallFont +
                            "; padding:0px 0px 5px 0px;'>" + entry + "</td>";
                else
                    html += "<td style='font-size:" + st.smallFont +
                            "; padding:0px 0px 5px 20px;'>" + entry + "</td></tr>";
            }
            // With three labels the last row is still open after its first cell, so an empty
            // second cell completes it.
            if (labels.size() % 2 == 1)
                html += "<td style='font-size:" + st.smallFont +
                        "; padding:0px 0px 5px 20px;'></td></tr>";
            html += "</table>\n<hr>\n";
        }
    }

    // C15: time and calories.
    const std::string tm = htmlEscaped(WsUtils::strClockOfSeconds(day.ttltm));
    const std::string cal = CellNumber::text(day.ttlcal, 2);
    if (opt.interactive)
        html += "<p class=p0><a href='reload:wktm:'>" + DayTxt::loc("exInpTime") + ":</a> " + tm +
                " &nbsp; &nbsp; <a href='reload:wkcal:'>" + DayTxt::loc("exInpCal") + ":</a> " +
                cal + "</p>";
    else
        html += "<p class=p0><span style='font-weight:bold; color:" + st.grey + ";'>" +
                DayTxt::loc("exInpTime") + ":</span> " + tm +
                " &nbsp; &nbsp; <span style='font-weight:bold; color:" + st.grey + ";'>" +
                DayTxt::loc("exInpCal") + ":</span> " + cal + "</p>";

    // C16: heart rate.
    const bool anyPerformed = day.hasPerformedMoves();
    // Heart rate is left out of period reports and of sessions in which nothing was performed.
    if (anyPerformed && opt.dtlLvl != 10 && !day.hrVals.empty()) {
        // The session's start and end bound the figures, the link and the graph alike, so all
        // three describe the same stretch of time.
        const StatsDbl hr = HrValue::statsOfVals(day.hrVals, day.tmStart, day.tmEnd);
        const std::string link = DayTxt::f("<a href='hr:%.0f-%.0f'>", day.tmStart, day.tmEnd);
        const std::string bold = "<span style='font-weight:bold; color:" + st.grey + ";'>";
        html += "<hr>\n<p class=p0>";
        html += (opt.interactive ? link + DayTxt::loc("H_R") + "</a>" : DayTxt::loc("H_R")) +
                " &nbsp; ";
        html += bold + DayTxt::loc("msrMin_") + "</span> " + DayTxt::f("%.0f", hr.min) + " &nbsp; ";
        html += bold + DayTxt::loc("msrMax_") + "</span> " + DayTxt::f("%.0f", hr.max) + " &nbsp; ";
        html += bold + DayTxt::loc("msrAvg_") + "</span> " + DayTxt::f("%.0f", hr.avg) + "</p>\n";
        // Without a picture the paragraph stays empty and the page goes on.
        html += "<p>";
        if (const auto png = dayLogHrGraphPng(day, st)) {
            // Never wider than the page: the window's width plus the body's margins would be.
            const std::string img =
                "<img style='max-width:100%;' src='data:image/png;base64," + *png + "'/>";
            html += opt.interactive ? link + img + "</a>" : img;
        }
        html += "</p>\n";
    }

    // C17: the session's track.
    if (opt.interactive && anyPerformed && opt.dtlLvl >= 2 && opt.dtlLvl != 10 && day.gpsData &&
        !day.gpsData->data().empty())
        html += "<p><a href='map:'><img src='BPicGPS3s.png'></a></p>";

    // C18: the totals.
    double wgtTm = day.ttltm;
    if (day.moves)
        for (const auto& m : *day.moves)
            if (m->ex && m->ex->getExType() == 4) wgtTm -= m->ttltm;
    page.totals.addWeightTime(std::max(wgtTm, 0.0));
    if (opt.dtlLvl >= 2)
        page.totals.sessionBlock(html, st, day, page.dateText(env.fmtDtShort, day.date),
                                 opt.interactive, opt.dtlLvl, groups.hasCardio, groups.hasOther,
                                 groups.cardioGroups, page.bdyWgtKg(date));
    // Called at every detail level, also at level 1, where no totals block is written, because the
    // time was added there as well.
    page.totals.endSession();

    // The rule separates sessions, so none follows the last one.
    if (i + 1 < days.size()) html += "<hr><br>\n";
}
