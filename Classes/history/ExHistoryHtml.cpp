/*
 * Turns the logged moves of one exercise into an HTML table fragment. The append method first
 * makes one column record per shown move, then fills in body weight, logged values, best-set tags
 * and heading text, in that order because the best set depends on the body weight. The finished
 * columns go to one of two table writers: exercise type 2 gets a row per set, the others a row per
 * total. The writers share the column records, the link helpers and the shading from colorForDate,
 * which keeps the two tables alike.
 */
#include "Classes/history/ExHistoryHtml.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ActLogVals.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

// Palette A: odd columns, the routine column and the row labels; palette B: even columns.
constexpr const char* kExHistPaletteA[8] = {"d7effd", "c8e9fa", "bce4fa", "afe0fa",
                                            "a3dcfa", "96d7fa", "89d3fa", "7dcefa"};
constexpr const char* kExHistPaletteB[8] = {"e0ecf3", "d4e4ed", "cbdfea", "c2dae7",
                                            "b9d5e4", "afcfe1", "a5cadd", "9cc4da"};

// One column group of the table.
struct ExHistColumn {
    const WMove* move = nullptr;
    // For a logged move this is its index in the history, not its place on the page: null history
    // entries are skipped without renumbering. Its parity picks the palette, and the copy link
    // carries it.
    int number = 0;  // -1 the routine move
    // Stays 0 unless the exercise logs body weight and a model is present; the best-set search
    // reads it.
    double bdyWgt = 0;
    std::string date;    // the day with its weekday, in the locale's order
    int32_t vals = 0;    // the values the move logs
    bool props = false;  // a set has a colour label or a set type
    // Filled in by the sets table only. It can be 0 for a move that logs nothing shown, and the
    // table then still writes one blank cell for it.
    int count = 0;       // cells per row
};

// The result is already escaped, so it goes into the markup as it is; escaping it again would show
// the entities as text.
std::string exHistText(const std::string& key) {
    return htmlEscaped(fnd::localized(key));
}

// "%.0f" of a session key.
std::string exHistWhole(double value) {
    // The fraction is rounded away, so the key holds no decimal point. A longer number would be
    // cut at the buffer's end, not written past it.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
}

// A session date of 1000 and move number 2 give "1000:2", the part that follows the scheme in the
// date and note links.
std::string exHistMoveKey(const WMove& m) {
    return exHistWhole(m.date) + ":" + std::to_string(m.num);
}

// Starts with a blank so that it can follow a tag name or an attribute directly; `color` comes
// without the hash sign.
std::string exHistBg(const std::string& color) {
    return " bgcolor=\"#" + color + "\"";
}

// The latest weight dated on or before `date`, else the first one after it, else 0.
double exHistBdyWgtOn(const std::vector<DatedVals>& weights, double date) {
    // One pass finds both candidates, so the list needs no order. With weights dated 10 and 20,
    // date 15 takes the one of 10 and date 5 also takes the one of 10, as the nearest later one.
    // Of equal dates on or before the day, the last in the list wins.
    const DatedVals* before = nullptr;
    const DatedVals* after = nullptr;
    for (const auto& w : weights) {
        if (w.date <= date) {
            if (!before || w.date >= before->date) before = &w;
        } else if (!after || w.date < after->date) {
            after = &w;
        }
    }
    if (before) return before->getVals()[1];
    return after ? after->getVals()[1] : 0;
}

// A time of 0 leaves the cell blank. The time type of the move's own exercise decides the format;
// `ex` only stands in when the move carries none.
std::string exHistTimeText(double tm, const WMove& m, const KVEx& ex) {
    if (tm == 0) return {};
    const int32_t tmType = m.ex ? m.ex->getTmType() : ex.getTmType();
    return tmType == 1 ? WsUtils::strMSOfSeconds(tm, true, 1, false)
                       : WsUtils::strClockOfSeconds(tm);
}

std::string exHistNumber(double value, int decimals) {
    return CellNumber::not0(value, decimals);
}

// The class name is put together from the parts: "r" with bold gives valrb, "l" without gives
// vall. The value is escaped here, so callers pass plain text.
void exHistValueCell(std::string& h, const char* align, bool bold, const std::string& color,
                     const std::string& value) {
    h += std::string("<td class=val") + align + (bold ? "b" : "") + exHistBg(color) + ">" +
         htmlEscaped(value) + "</td>";
}

// The note cell's content: the linked note, or a blank.
std::string exHistNote(const ExHistColumn& c, bool blankBeforeClose) {
    // The routine's column gets a blank even when the move has a description.
    if (c.number < 0 || c.move->descr.empty()) return " ";
    return "<a href='exhistnote:" + exHistMoveKey(*c.move) + "'" + (blankBeforeClose ? " " : "") +
           ">" + htmlEscaped(c.move->descr) + "</a>";
}

// The link carries the column number and not the move key, so the receiver must look the move up
// in the same history list; -1 stands for the routine move.
std::string exHistCopy(const ExHistColumn& c) {
    return "<a href='exhistcopy:" + std::to_string(c.number) + "'>" + exHistText("tbCopy") + "</a>";
}

// Both texts are inserted as they are and must already be HTML. Without either of them no row is
// written, and the span is kept at 1 or more for a table with no columns.
std::string exHistTitleRow(int span, const std::string& title, const std::string& more) {
    if (title.empty() && more.empty()) return {};
    return "<tr><th class=rowDivider colspan=" + std::to_string(std::max(span, 1)) +
           "><div class=divTitle>" + title + "</div><div class=divMore>" + more +
           "</div></th></tr>";
}

// Expects vals, date and the best-set tags to be in place. It works out props and count for every
// column before writing, since the heading spans depend on them.
void exHistSetsTable(std::string& h, const KVEx& ex, std::vector<ExHistColumn>& cols, int setCount,
                     const std::string& title, const std::string& more,
                     const ExHistoryHtml::Options& o) {
    auto color = ExHistoryHtml::colorForDate;
    // Two masks are in use: the exercise's mask decides the sign before a weight, while the values
    // of each move decide which cells its column has.
    const int32_t mask = ex.getLogvals();
    const bool bodyBits = (mask & LogVal::Body) != 0;
    int span = 0;
    for (auto& c : cols) {
        const WMove& m = *c.move;
        if (m.sets)
            for (const auto& s : *m.sets) c.props = c.props || s->color != 0 || s->settype != 0;
        const int32_t v = c.vals;
        // The cells per row, one for each kind of value: 16 distance, 32 time, 128 calories, 256
        // and 512 the average and highest heart rate, 1024 the angle. A move with weight, reps and
        // one coloured set gets 1 + 1 + 1 = 3. A new value needs a term here, a heading below and
        // a cell in the set rows, or the columns shift.
        c.count = (c.props ? 1 : 0) + ((v & LogVal::AnyWeight) != 0) + ((v & LogVal::Reps) != 0) +
                  ((v & 16) != 0) + ((v & 32) != 0) + ((v & 128) != 0) + ((v & 256) != 0) +
                  ((v & 512) != 0) + ((v & 1024) != 0);
        span += std::max(c.count, 1);
    }
    h += "<table class=tblhist cellpadding=0 cellspacing=0><tbody>";
    h += exHistTitleRow(span, title, more);

    // Covers the date row and the unit row, which is why the second heading row starts without a
    // label cell.
    h += "<tr><th rowspan=2" + exHistBg(color(1, 1, setCount)) + ">S</th>";
    for (const auto& c : cols) {
        h += "<th colspan=" + std::to_string(std::max(c.count, 1)) +
             exHistBg(color(c.number, 1, setCount)) + ">" + c.date;
        // The ringed small letter: the fonts the pages are read in lack the capital one.
        if (c.move->supset >= 1) h += " \u24E2";
        h += "</th>";
    }
    h += "</tr><tr>";
    for (const auto& c : cols) {
        const std::string open = "<th" + exHistBg(color(c.number, 1, setCount)) + ">&nbsp;";
        const int32_t v = c.vals;
        // The picture cell has no heading text. A column with no values takes the same blank
        // heading, to fill the single cell its date spans.
        if (c.props || c.count == 0) h += open + "</th>";
        if (v & 1024) h += open + "\u2220</th>";
        // The unit is read from the move, so columns with different units can stand side by side.
        // The cells follow one fixed order, which the set rows below repeat.
        if (v & LogVal::AnyWeight)
            h += open + exHistText(c.move->wgtunit == 0 ? "lb" : "kg") + "</th>";
        if (v & 16) h += open + htmlEscaped(WsTexts::getLengthShortName(c.move->dstunit)) + "</th>";
        if (v & 32) h += open + exHistText("exOutTimeS") + "</th>";
        if (v & 128) h += open + exHistText("exInpCal") + "</th>";
        if (v & 256) h += open + exHistText("exOutHrAvgS") + "</th>";
        if (v & 512) h += open + exHistText("exOutHrMaxS") + "</th>";
        if (v & 2) h += open + exHistText("exOutRepsS") + "</th>";
    }
    h += "</tr>";

    for (int s = 0; s < setCount; ++s) {
        h += "<tr><th" + exHistBg(color(1, s, setCount)) + ">" + std::to_string(s + 1) + "</th>";
        for (const auto& c : cols) {
            const std::string cc = color(c.number, s, setCount);
            const WMove& m = *c.move;
            // This check also guards the index into the sets below. In a table of 5 rows a move
            // with 3 sets gets blank cells in rows 4 and 5, as many as its count, so that later
            // columns stay in line.
            if (static_cast<int>(m.setCount()) < s + 1 || c.count == 0) {
                for (int i = 0; i < std::max(c.count, 1); ++i)
                    h += "<td class=valr" + exHistBg(cc) + ">&nbsp;</td>";
                continue;
            }
            const WSet& set = *(*m.sets)[static_cast<size_t>(s)];
            // The cell is written for every set of the column once one of them has a label or
            // type; a set with neither gets an empty cell to hold the place.
            if (c.props) {
                const std::string pic = set.settype != 0
                                            ? "<div style='vertical-align:top'><img src='SPicWSet" +
                                                  std::to_string(set.settype) +
                                                  ".png' height=24px width=14px></div>"
                                            : std::string();
                const std::string label =
                    set.color != 0
                        ? "<div style='vertical-align:bottom'><img src='WPicFileLbl" +
                              std::to_string(set.color) + ".gif' width=8px height=5px></div>"
                        : std::string();
                if (pic.empty() && label.empty())
                    h += "<td class=setnoprops" + exHistBg(cc) + "></td>";
                else
                    h += "<td class=setprops" + exHistBg(cc) + " align=middle>" + pic + label +
                         "</td>";
            }
            const int32_t v = c.vals;
            // The tag was set by append in this same call, after it had cleared the older ones.
            const bool best = set.tag == 1;
            if (v & 1024) exHistValueCell(h, "r", false, cc, exHistNumber(set.angle, 3));
            if (v & LogVal::AnyWeight) {
                // An exercise with doubled weights stores the total: 60 is shown as 30 followed by
                // ×2, a mark left out when body weight is logged. The sign and the mark are added
                // only to a weight that gives text, so blank cells stay blank.
                std::string w = exHistNumber(ex.getWgtx2() ? set.weight / 2 : set.weight, 3);
                if (!w.empty()) {
                    const char* prefix = mask & LogVal::BodyLess   ? "-"
                                         : mask & LogVal::BodyPlus ? "+"
                                                                   : "";
                    w = prefix + w + (ex.getWgtx2() && !bodyBits ? "\u00D72" : "");
                }
                exHistValueCell(h, "r", best, cc, w);
            }
            if (v & 16) exHistValueCell(h, "r", false, cc, exHistNumber(set.dst, 3));
            if (v & 32) exHistValueCell(h, "r", false, cc, exHistTimeText(set.tm, m, ex));
            if (v & 128) exHistValueCell(h, "r", false, cc, exHistNumber(set.cal, 3));
            if (v & 256) exHistValueCell(h, "r", false, cc, std::to_string(set.hrAvg));
            if (v & 512) exHistValueCell(h, "r", false, cc, std::to_string(set.hrMax));
            if (v & 2) {
                const std::string r = exHistNumber(set.reps, 1);
                // Reps are aligned left so that "× 8" reads on from the weight aligned right
                // beside it. They turn bold only along with a weight.
                exHistValueCell(h, "l", best && (v & LogVal::AnyWeight) != 0, cc,
                                r.empty() ? r : "\u00D7 " + r);
            }
        }
        h += "</tr>";
    }

    if (o.linkNote) {
        h += "<tr><th" + exHistBg(color(1, 1, setCount)) + ">" + exHistText("Note") + "</th>";
        // Note and copy cells span the whole column group, with the same minimum of 1 as the date
        // heading.
        for (const auto& c : cols)
            h += "<td class=note colspan=" + std::to_string(std::max(c.count, 1)) +
                 exHistBg(color(c.number, 1, setCount)) + ">" + exHistNote(c, true) + "</td>";
        h += "</tr>";
    }
    if (o.linkCopy) {
        h += "<tr><th" + exHistBg(color(1, 1, setCount)) + ">\u21B7</th>";
        for (const auto& c : cols)
            h += "<th colspan=" + std::to_string(std::max(c.count, 1)) +
                 exHistBg(color(c.number, 1, setCount)) + ">" + exHistCopy(c) + "</th>";
        h += "</tr>";
    }
    h += "</tbody></table>";
}

void exHistTotalsTable(std::string& h, const KVEx& ex, const std::vector<ExHistColumn>& cols,
                       const std::string& title, const std::string& more,
                       const ExHistoryHtml::Options& o) {
    // A fixed count for the shading only, as this table has no set rows. Row 1 of 6 gives shade 1
    // + 1 = 2, one step darker than the value cells, which use entry 1 of their palette.
    constexpr int kSetCount = 6;
    auto color = ExHistoryHtml::colorForDate;
    const std::string label = exHistBg(kExHistPaletteA[1]);
    h += "<table cellpadding=0 cellspacing=0><tbody>";
    // The shown moves, the routine column and the two label columns.
    h += exHistTitleRow(static_cast<int>(cols.size()) + 2, title, more);
    h += "<tr><th colspan=2" + label + ">&nbsp;</th>";
    for (const auto& c : cols)
        h += "<th" + exHistBg(color(c.number, 1, kSetCount)) + ">" + c.date + "</th>";
    h += "</tr>";

    // Writes one total across the columns. `labels` must be finished HTML, while the text returned
    // by `value` is escaped here.
    auto row = [&](const std::string& labels, auto value) {
        h += "<tr>" + labels;
        for (const auto& c : cols)
            h += "<td" + exHistBg(c.number % 2 == 0 ? kExHistPaletteB[1] : kExHistPaletteA[1]) +
                 ">" + htmlEscaped(value(*c.move)) + "</td>";
        h += "</tr>";
    };
    auto labelCell = [&](const std::string& text) {
        return "<th colspan=2" + label + ">" + htmlEscaped(text) + "</th>";
    };
    row(labelCell(AppShared::exStatName(16, false)),
        [&](const WMove& m) { return exHistTimeText(m.ttltm, m, ex); });
    // The unit is added only to a distance that gives text, so a move without one has a blank cell
    // and no lone unit. The calories below do the same.
    row(labelCell(AppShared::exStatName(20, false)), [](const WMove& m) {
        const std::string d = exHistNumber(m.ttldst, 2);
        return d.empty() ? d : d + " " + WsTexts::getLengthShortName(m.dstunit);
    });
    row(labelCell(fnd::localized("exAngle")),
        [](const WMove& m) { return exHistNumber(m.angle, 2); });
    row(labelCell(AppShared::exStatName(24, false)), [](const WMove& m) {
        const std::string cal = exHistNumber(m.ttlcal, 2);
        return cal.empty() ? cal : cal + " Cal";
    });
    // The group label spans two rows, so the row for the highest rate has to follow at once and
    // brings only its own label cell.
    row("<th rowspan=2" + label + ">" + exHistText("Heart_rate") + "</th><th" + label + ">" +
            exHistText("msrAvg_") + "</th>",
        [](const WMove& m) { return m.hrAvg == 0 ? std::string() : std::to_string(m.hrAvg); });
    row("<th" + label + ">" + exHistText("msrMax_") + "</th>",
        [](const WMove& m) { return m.hrMax == 0 ? std::string() : std::to_string(m.hrMax); });

    if (o.linkNote) {
        h += "<tr><th colspan=2" + exHistBg(color(1, 1, kSetCount)) + ">" + exHistText("Note") +
             "</th>";
        for (const auto& c : cols)
            h += "<td class=note" + exHistBg(color(c.number, 1, kSetCount)) + ">" +
                 exHistNote(c, false) + "</td>";
        h += "</tr>";
    }
    if (o.linkCopy) {
        h += "<tr><th colspan=2" + exHistBg(color(1, 1, kSetCount)) + ">\u21B7</th>";
        for (const auto& c : cols)
            h += "<th" + exHistBg(color(c.number, 1, kSetCount)) + ">" + exHistCopy(c) + "</th>";
        h += "</tr>";
    }
    h += "</tbody></table>";
}

}  // namespace

ExHistoryHtml::DatePatterns ExHistoryHtml::DatePatterns::current() {
    DatePatterns p;
    // Templates name the wanted fields and leave their order and separators to the locale. The
    // patterns are kept by the object built with them, so a changed locale needs a new object.
    p.shortDate = fnd::DateFormatter::withTemplate("yMdEEE").pattern();
    p.shortNoYear = fnd::DateFormatter::withTemplate("MdEEE").pattern();
    return p;
}

// The model is not owned and must outlive this object; it may be null.
ExHistoryHtml::ExHistoryHtml(KVModel* kv, DatePatterns patterns)
    : kv_(kv), patterns_(std::move(patterns)) {}

std::string ExHistoryHtml::colorForDate(int column, int set, int setCount) {
    // Short tables step two shades per row so that the rows stay distinct. Row 2 of 4 gives 2 * 2
    // + 1 = 5, and row 4 of 5 gives 4 + 1 = 5. From 8 rows on the shading starts at entry 0. Both
    // limits keep the index within the eight entries.
    const int shade = (setCount < 5 ? 2 : 1) * std::clamp(set, 0, 7) + (setCount < 8 ? 1 : 0);
    const int index = std::min(shade, 7);
    // The test is against 0 because -1 % 2 is -1 in C++, so the routine's column gets palette A
    // like the odd ones.
    return column % 2 != 0 ? kExHistPaletteA[index] : kExHistPaletteB[index];
}

void ExHistoryHtml::append(const KVEx& ex, const std::vector<std::shared_ptr<WMove>>& history,
                           const Options& o, std::string& outHtml) const {
    // The sign is tested before the cast, as a negative depth would become a huge unsigned number.
    // The entries are taken from the front of the list, and null ones count towards the depth.
    const size_t n = o.depth > 0 && history.size() > static_cast<size_t>(o.depth)
                         ? static_cast<size_t>(o.depth)
                         : history.size();
    // The columns hold plain pointers into the caller's moves and are used only during this call.
    std::vector<ExHistColumn> cols;
    auto addColumn = [&cols](const WMove* move, int number) {
        auto& c = cols.emplace_back();
        c.move = move;
        c.number = number;
    };
    if (o.routineMove) addColumn(o.routineMove, -1);
    for (size_t i = 0; i < n; ++i)
        if (history[i]) addColumn(history[i].get(), static_cast<int>(i));

    // Body weights over the shown moves' dates, for the best sets.
    if ((ex.getLogvals() & LogVal::Body) != 0 && kv_) {
        // A `to` still at 0 means that no logged move was found, and today is used as the range.
        // The routine's date does not widen the range, though its body weight is picked from the
        // same list.
        double from = std::numeric_limits<double>::max(), to = 0;
        for (const auto& c : cols) {
            if (c.number < 0) continue;
            from = std::min(from, c.move->date);
            to = std::max(to, c.move->date);
        }
        if (to == 0) from = to = kv_->tdDate();
        const auto weights = kv_->measurements().msrForExs(0, from, to);
        for (auto& c : cols) c.bdyWgt = exHistBdyWgtOn(weights, c.move->date);
    }

    // Values logged: the history's moves keep what they collect.
    for (size_t i = 0; i < n; ++i)
        if (history[i] && history[i]->actLogVals == 0) history[i]->collectActLogVals();
    // The routine move is const, so its collected values are kept in the column and not stored in
    // the move.
    for (auto& c : cols)
        c.vals = c.move->actLogVals != 0 ? c.move->actLogVals : ActLogVals::collect(*c.move);

    int setCount = 6;
    if (ex.getExType() == 2) {
        setCount = 0;
        for (const auto& c : cols) {
            const WMove& m = *c.move;
            // A move without sets keeps its column but has no best set and does not add to the row
            // count.
            if (!m.sets || m.sets->empty()) continue;
            setCount = std::max(setCount, static_cast<int>(m.sets->size()));
            // The tag marks this call's best set only.
            for (const auto& s : *m.sets) s->tag = 0;
            const int32_t best =
                m.bestSetIndForBdyWgt(c.bdyWgt, kv_ ? kv_->ormMaxReps() : kOrmMaxRepsDefault);
            // An index outside the sets means there is no best one, and all tags stay 0.
            if (best >= 0 && static_cast<size_t>(best) < m.sets->size())
                (*m.sets)[static_cast<size_t>(best)]->tag = 1;
        }
    }

    // One logged move from another year puts the year into all date headings. Without a model the
    // current year is unknown, so the full date is used; this also keeps kv_ from being read when
    // null.
    bool thisYear = kv_ != nullptr;
    for (const auto& c : cols)
        if (c.number >= 0 && thisYear)
            thisYear = WsUtils::dateIsSameYear(c.move->date, kv_->tdYear());
    const auto dates =
        fnd::DateFormatter::withPattern(thisYear ? patterns_.shortNoYear : patterns_.shortDate);
    for (auto& c : cols) {
        if (c.number < 0) {
            c.date = exHistText("Routine");
        } else {
            c.date = htmlEscaped(dates.format(c.move->date));
        }
        // The heading is already HTML at this point, so the link is wrapped around it without
        // further escaping. The routine's heading is linked as well.
        if (o.linkDate)
            c.date = "<a href='exhistdate:" + exHistMoveKey(*c.move) + "'>" + c.date + "</a>";
    }

    // The title names the depth asked for, not the number of columns: depth 5 with 3 logs still
    // says 5.
    std::string title;
    if (o.withTitle)
        title =
            o.depth >= 1
                ? htmlEscaped(formatText(fnd::localized("wkHistLastN"), {std::to_string(o.depth)}))
                : exHistText("History");
    const std::string more = o.linkMore && o.moreExists
                                 ? "<a href='exhistmore:'>" + exHistText("more___") + "</a>"
                                 : std::string();

    outHtml += "<div class=tblStats>";
    if (ex.getExType() == 2)
        exHistSetsTable(outHtml, ex, cols, setCount, title, more, o);
    else
        exHistTotalsTable(outHtml, ex, cols, title, more, o);
    outHtml += "</div>";
}
