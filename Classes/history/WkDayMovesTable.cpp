/*
 * Builds, as one HTML string, the table of a day's moves with their sets, totals and intensity
 * shares. Construction scans the day once to settle which columns appear; heading, the set rows
 * and the summary rows then rely on that result, so the column count and the cells they write have
 * to agree. write emits the heading and then one block per move: an exercise cell spanning several
 * rows, the figures beside it and a separator. The row span is computed before the rows are
 * written, so both sides must count alike. Along the way the page's totals are fed, which makes
 * writing more than a matter of output.
 */
#include "Classes/history/WkDayMovesTable.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/ExPicAddress.h"
#include "Classes/history/WkDayLogPage.h"
#include "Classes/history/WkDayLogText.h"

namespace {

using MovesTxt = WkDayLogText;

// Kilograms in one pound. shareOf divides by it to show a body-weight share in pounds, and setRows
// multiplies by it to add pound volumes to the page's kilogram totals.
constexpr double kMovesLbKg = 0.45359237;

// Decides whether a move is shown set by set or as a short list of totals. A superset member
// counts as a table move whatever its exercise type, and a move without an exercise is judged as
// type 0.
bool movesIsTableMove(const WMove& m) {
    const int type = m.ex ? m.ex->getExType() : 0;
    return type == 2 || type == 5 || m.supset > 0;
}

// The result is a view into the argument, not a copy, so the string passed in must live until the
// view has been appended.
std::string_view movesOrNbsp(const std::string& text) {
    return text.empty() ? std::string_view("&nbsp;") : std::string_view(text);
}

// The letters of the widest word a phone's exercise column holds in the body's size, such as
// "Klimmzug"; "Kreuzheben" and "Bankdrücken" need the headings' size.
constexpr int kMovesWholeWord = 8;

// The letters of the longest word of a text (UTF-8, words parted by spaces and hyphens).
int movesLongestWord(std::string_view text) {
    int longest = 0, run = 0;
    for (const char ch : text) {
        if (ch == ' ' || ch == '-') {
            // Only a space or a hyphen ends a word; the longest run so far is kept in longest.
            run = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so a letter
            // counts once: "Bankdrücken" is 12 bytes but gives 11.
            longest = std::max(longest, ++run);
        }
    }
    return longest;
}

// Keeps the empty entry cells of the plan layout wide. Ordinary spaces would collapse to one in a
// browser.
std::string movesNbsp20() {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "&nbsp;";
    return s;
}

// The set number k + 1 of a superset member, circled. The page's font has the circled digits
// ① to ⑩ only; a larger number is the plain number in a ring of its own.
std::string movesCircled(int k) {
    // A negative index is drawn as the first set instead of yielding a code point below the
    // circled digits.
    k = std::max(k, 0);
    // k counts from 0, so 9 is the last one with a character of its own (⑩) and 10 becomes a
    // ringed "11".
    if (k >= 10)
        return "<span style='display:inline-block; min-width:1.3em; border:1px solid; "
               "border-radius:0.7em; font-size:smaller; line-height:1.3em;'>" +
               std::to_string(k + 1) + "</span>";
    // The circled digits lie in the range that UTF-8 writes as three bytes, so the code point is
    // split into 4, 6 and 6 bits. For k = 0, U+2460 becomes E2 91 A0.
    const unsigned cp = 0x2460u + static_cast<unsigned>(k);
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

}  // namespace

// The columns are fixed here, so the page's options and style must be set before construction and
// stay unchanged until write is done. places_ is read by a move's position in the day; without
// moves it stays unfilled and nothing reads it.
WkDayMovesTable::WkDayMovesTable(WkDayLogPage& page, const ELDay& day, double date)
    : page_(page), day_(day), date_(date) {
    if (day_.moves) places_ = SupsetNav::places(*day_.moves);
    columns();
}

// Returns the CSS border declarations for one cell of a move. The members of a superset share one
// frame: the first draws the top, the last the bottom, and each its sides, where the caller asks
// for them. A cell knows only its own edges, so callers pass whether it lies at the left, right,
// top or bottom of the move. lineClr is put inside rgba(), so it must be a list of components.
std::string WkDayMovesTable::supsetBorder(const SupsetMoveStats& stats, bool top, bool bottom,
                                          bool left, bool right, bool defBottom,
                                          const std::string& lineClr) {
    const std::string def = defBottom ? " border-bottom: 1px solid rgba(" + lineClr + ");" : "";
    // Outside a superset there is no frame, and only the thin line between rows remains.
    if (stats.moveNum <= 0) return def;
    const std::string rule = " solid rgba(" + lineClr + ");";
    const std::string t = top && stats.moveNum == 1 ? " border-top: 2px" + rule : "";
    const std::string r = right ? " border-right: 2px" + rule : "";
    // The thin row line wins over the frame's bottom. Callers therefore ask for defBottom on the
    // inner rows only, or the frame of the last member would stay open.
    const std::string b = bottom && stats.moveNum == stats.movesCount && !defBottom
                              ? " border-bottom: 2px" + rule
                              : def;
    const std::string l = left ? " border-left: 2px" + rule : "";
    return t + r + b + l;
}

// Chooses the columns in two passes over the day. The first gathers value kinds, units and
// exercise ids from table moves; the second looks for marks and notes in the sets. The flags and
// counts derived from them are read by the other methods, so a column added here needs a cell in
// heading and in setRows as well.
void WkDayMovesTable::columns() {
    const auto& opt = page_.opt;
    int all = 0;
    std::vector<int> wgtIds;
    // -1 stands for no unit met yet, so the first move with a weight or distance sets the unit
    // without being compared.
    int wgtUnit = -1, dstUnit = -1;
    bool rested = false;
    if (day_.moves) {
        for (const auto& mp : *day_.moves) {
            WMove& m = *mp;
            // Moves without an exercise, number or sets add no column, which keeps an empty entry
            // from widening the table.
            if (!m.ex || m.num == 0 || !m.sets || m.sets->empty() || !movesIsTableMove(m)) continue;
            // The bits are gathered on demand and stay in the move, where heading reads them again
            // for the same moves.
            if (m.actLogVals == 0) m.collectActLogVals();
            setTable_ = true;
            // A union over the moves: a column appears as soon as one of them records that value,
            // and the other moves show blanks in it.
            all |= m.actLogVals;
            for (const auto& s : *m.sets) rested = rested || s->rest >= 1;
            if (m.actLogVals & LogVal::AnyWeight) {
                if (std::find(wgtIds.begin(), wgtIds.end(), m.ex->getIdn()) == wgtIds.end())
                    wgtIds.push_back(m.ex->getIdn());
                // Units are compared as pounds (0) or not pounds. One move in each is enough to
                // take the unit out of the heading and put it beside every weight.
                if (wgtUnit >= 0 && (wgtUnit == 0) != (m.wgtunit == 0)) sameWgtUnit_ = false;
                wgtUnit = m.wgtunit == 0 ? 0 : 1;
            }
            if (m.actLogVals & LogVal::Distance) {
                if (dstUnit >= 0 && dstUnit != m.dstunit) sameDstUnit_ = false;
                dstUnit = m.dstunit;
            }
        }
        // This pass does not ask for table moves, so sets of other moves can also raise the flags;
        // the flags are cut back below when no value columns are shown.
        for (const auto& mp : *day_.moves) {
            if (!mp->ex || mp->num == 0 || !mp->sets) continue;
            for (const auto& s : *mp->sets) {
                if (s->settype != 0 || WkDayLogPage::label(s->color) != 0) marks_ = true;
                // A note counts only for a set whose color has no label. setRows repeats this
                // test, and both must change together, or the column would appear with nothing in
                // it.
                if (WkDayLogPage::label(s->color) == 0 && !s->note.empty()) notes_ = true;
            }
        }
    }
    // Asked once for the whole day with each exercise listed once, before any move is written;
    // statistics then looks up its own exercise in the result.
    if (!wgtIds.empty()) best_ = page_.bestOrms(wgtIds, date_);
    // Clears the rest bit, so that less detailed pages get no rest column even where sets have
    // rests.
    if (opt.dtlLvl < 2) all &= ~4;
    // The order of these tests is the order of the columns on the page. Heading and rows both walk
    // kinds_, so they stay aligned.
    if (all & 1024) kinds_.push_back(Kind::Angle);
    if (all & LogVal::AnyWeight) kinds_.push_back(Kind::Weight);
    if (all & 32) kinds_.push_back(Kind::Time);
    if (all & 16) kinds_.push_back(Kind::Dist);
    if (all & 2) kinds_.push_back(Kind::Reps);
    // A phone's window spends no width on a rest column that no set fills.
    if ((all & 4) && (rested || !page_.st.shortLabels)) kinds_.push_back(Kind::Rest);
    // Set values need a table move and a layout that shows performance; otherwise marks and notes
    // are dropped as well, since they have no row to stand in.
    const bool values = opt.perf != 0 && setTable_;
    marks_ = marks_ && values;
    notes_ = notes_ && values;
    // Off screen the picture has a column of its own. On screen writeMove places it inside the
    // exercise cell, and no column may be counted for it.
    picCell_ = opt.withPics != 0 && !opt.onScreen;
    // The two fixed columns are the exercise and the one after it, which holds the set numbers.
    // With weight, reps and notes but no marks or pictures, the next step makes 2 + 2 + 1 = 5.
    colCount_ = 2 + (picCell_ ? 1 : 0);
    if (values) colCount_ += static_cast<int>(kinds_.size()) + (notes_ ? 1 : 0) + (marks_ ? 1 : 0);
    const bool hasReps = std::find(kinds_.begin(), kinds_.end(), Kind::Reps) != kinds_.end();
    // The plan layout has one empty column for entries in place of the shares, so the two are
    // exclusive.
    if (opt.perf == 2) {
        colCount_ += 1;
    } else if (values && opt.dtlLvl >= 2 && hasReps && (all & LogVal::AnyWeight)) {
        ormCols_ = true;
        // A phone has no room for the four band columns beside the shares: each move's bands
        // follow its sets as a table of their own.
        bandsBelow_ = opt.dtlLvl == 10 && page_.st.shortLabels;
        // Two columns are the shares of the maximum and of the total weight; at level 10 four band
        // columns join them unless the bands go below the sets.
        colCount_ += opt.dtlLvl == 10 && !bandsBelow_ ? 6 : 2;
    }
    // Without set rows the totals are drawn as label and value, which takes one more column than
    // the set number does.
    if (!setTable_) colCount_ += 1;
}

// Writes the opening tag of the table and its head cells, in the same order in which setRows
// writes its cells. The table is left open for write to close.
void WkDayMovesTable::heading(std::string& html) {
    const auto& st = page_.st;
    // headCell supplies the opening tag only; the text and the closing tag are added here.
    const auto cell = [&](const std::string& text) {
        html += st.headCell("center", "0%", 1) + text + "</td>\n";
    };
    html +=
        "<table style='margin-top:7px;' cellpadding=0 cellspacing=0 border=0 width=100%>\n"
        "<tr>\n";
    if (picCell_) cell("&nbsp;");
    // A phone's window leaves the exercise column what the value columns do not take.
    html += st.headCell(std::string(page_.opt.withPics ? "left" : "center") +
                            (st.shortLabels ? "" : "; min-width:150px"),
                        "100%", 1) +
            MovesTxt::loc("Exercise") + "</td>\n";
    if (marks_) cell("&nbsp;");
    cell("&nbsp;");
    // No value columns exist in this case, so two blank heads stand over the label and the value
    // of the summary rows.
    if (!setTable_) {
        cell("&nbsp;");
    } else if (page_.opt.perf != 0) {
        // The last matching move decides the unit. That is enough because the unit is printed only
        // when the moves agree on it.
        int wgtUnit = 1, dstUnit = 1;
        if (day_.moves)
            for (const auto& m : *day_.moves)
                if (m->ex && m->num != 0 && m->sets && !m->sets->empty() && movesIsTableMove(*m)) {
                    if (m->actLogVals & LogVal::AnyWeight) wgtUnit = m->wgtunit == 0 ? 0 : 1;
                    if (m->actLogVals & LogVal::Distance) dstUnit = m->dstunit;
                }
        for (Kind k : kinds_) {
            switch (k) {
                case Kind::Angle:
                    cell("∠");
                    break;
                case Kind::Weight:
                    // With one unit for the day it is named here once; otherwise valueText appends
                    // it to each weight. Distances follow the same scheme.
                    cell(sameWgtUnit_ ? MovesTxt::loc("exOutWeightS") + "<br>(" +
                                            MovesTxt::loc(wgtUnit == 0 ? "lb" : "kg") + ")"
                                      : MovesTxt::loc("exOutWeightS"));
                    break;
                case Kind::Time:
                    cell(MovesTxt::loc("exOutTimeS"));
                    break;
                case Kind::Dist:
                    cell(sameDstUnit_ ? MovesTxt::loc("exOutDistS") + "<br>(" +
                                            htmlEscaped(WsTexts::getLengthShortName(dstUnit)) + ")"
                                      : MovesTxt::loc("exOutDistS"));
                    break;
                case Kind::Reps:
                    cell(MovesTxt::loc("exOutRepsS"));
                    break;
                case Kind::Rest:
                    cell(MovesTxt::loc("exOutRestS"));
                    break;
            }
        }
        // Notes come after the values and before the shares or the entry column, as in the rows.
        if (notes_) cell("&nbsp;");
        if (page_.opt.perf == 2) {
            cell(MovesTxt::loc("exActual"));
        } else if (ormCols_) {
            cell(MovesTxt::brLines(MovesTxt::loc("exOut1RMPcntS")));
            cell(MovesTxt::brLines(MovesTxt::loc("exOutWgtPcntS")));
            if (page_.opt.dtlLvl == 10 && !bandsBelow_) {
                const std::string border = std::string(" border-left: 1px solid ") +
                                           (st.onScreen ? "white" : "#333366") + "; ";
                // This head spans two columns, the band's label and its name, so three heads cover
                // the four cells that bandCells writes.
                html += st.headCell("center", "0%", 2, border) +
                        MovesTxt::brLines(MovesTxt::loc("exOutIntensS")) + "</td>\n";
                cell(MovesTxt::brLines(MovesTxt::loc("exOutIntensPcntS")));
                cell(MovesTxt::brLines(MovesTxt::loc("exOutIntensWgtS")));
            }
        }
    }
    // A low spacer row under the heads, spanning the whole table.
    html += "</tr>\n" +
            MovesTxt::f("<tr><td colspan=%d style='font-size:4pt;'>&nbsp;</td></tr>", colCount_);
}

// Runs after the constructor has set the columns, and adds to the page's totals as it goes, so a
// second call would count the moves twice.
void WkDayMovesTable::write(std::string& html) {
    heading(html);
    if (day_.moves) {
        for (size_t i = 0; i < day_.moves->size(); ++i) {
            const WMove& m = *(*day_.moves)[i];
            // Level 10 is limited to exercise type 2. The index handed on still counts the skipped
            // moves, because places_ and the links use the position in the whole day. From here on
            // m.ex is known to be set.
            if (!m.ex || (page_.opt.dtlLvl == 10 && m.ex->getExType() != 2)) continue;
            writeMove(html, i, m);
        }
    }
    html += "</table>";
}

// Gives an image of fixed size, or a blank when there is no address, so that the cell or block
// around it is not empty.
std::string WkDayMovesTable::picture(const WMove& m) const {
    const std::string address = ExPicAddress::of(page_.env, page_.opt.withPics, m.ex->getIdn());
    if (address.empty()) return "&nbsp;";
    return "<img class=exim height=50 width=50 src='" + htmlEscaped(address) + "'/>";
}

// The part of the body's weight that the exercise moves, in the move's own unit. A body of 80 kg
// at 60 percent gives 48 kg, or about 105.8 for a move in pounds. The result is 0 when the
// exercise does not use body weight, its percentage is 0 or the page has no body weights.
double WkDayMovesTable::shareOf(const WMove& m) const {
    const int mask = m.ex->getLogvals();
    if (!(mask & LogVal::Body) || m.ex->getBdyPcnt() == 0 || page_.bdyWgts.empty()) return 0;
    const double b = page_.bdyWgtKg(date_) * m.ex->getBdyPcnt() / 100;
    return m.wgtunit == 0 ? b / kMovesLbKg : b;
}

// The exercise's time type picks the format. The total in statistics and the single sets both come
// through here, so one move does not mix two formats.
std::string WkDayMovesTable::timeText(const WMove& m, double seconds) const {
    return m.ex->getTmType() == 1 ? WsUtils::strMSOfSeconds(seconds, true, 1, false)
                                  : WsUtils::strClockOfSeconds(seconds);
}

// Writes the rows of one move. The exercise cell opens the first row and spans the rest; setRows
// or summaryRows then continues that open row and starts the further ones itself. Each branch has
// to close its last row before the separator follows.
void WkDayMovesTable::writeMove(std::string& html, size_t index, const WMove& m) {
    const auto& opt = page_.opt;
    const auto& st = page_.st;
    const int type = m.ex->getExType();
    // A move without a number does not count as performed even if it has sets.
    const bool performed = opt.perf != 0 && m.num != 0 && m.isPerformed();
    const bool table = movesIsTableMove(m);
    // The pointers refer to sets owned by the move, so m.sets must not change while they are in
    // use. At level 10 warm sets are left out, and with them their rows.
    std::vector<const WSet*> counted;
    if (table && m.sets)
        for (const auto& s : *m.sets)
            if (!(opt.dtlLvl == 10 && s->settype == 1)) counted.push_back(s.get());
    const SupsetMoveStats& stats = places_[index].stats;

    // The row span for the exercise cell. It has to equal the number of rows written below, or the
    // cells of the next move would shift sideways.
    int rows = 0;
    if (opt.perf != 0) {
        if (opt.perf == 1 && !performed) {
            rows = 1;
        } else if (table && m.sets && !m.sets->empty()) {
            // The plan layout adds one blank row for a further entry: four sets take 4 rows when
            // performed and 5 in the plan.
            rows = opt.perf == 2 ? (counted.empty() ? 5 : static_cast<int>(counted.size()) + 1)
                                 : static_cast<int>(counted.size());
            // Bands drawn beside the sets need one row each, so a move with few sets is filled up
            // to their number.
            if (opt.dtlLvl == 10 && !bandsBelow_) rows = std::max(rows, WkDayTotals::kBands);
        } else {
            const int bits = m.actLogVals;
            const bool plan = opt.perf == 2;
            const auto present = [&](bool value, int bit) {
                return plan ? (bits & bit) != 0 : value;
            };
            // Mirrors the list that summaryRows builds, figure by figure and with the same bits. A
            // figure added there must be counted here too. The plan counts recorded kinds even
            // without a value, and one blank row at the end.
            rows = present(m.ttltm != 0, 32) + present(m.ttldst != 0, 16) +
                   present(m.angle != 0, 1024) + present(m.ttlcal != 0, 128) +
                   present(m.hrAvg != 0, 256) + present(m.hrMax != 0, 512) +
                   present(m.ttlwgt != 0, LogVal::AnyWeight) + present(m.ttlrep != 0, 2) +
                   (plan ? 1 : 0);
        }
    }
    // A row span of 0 would stretch the cell over the rest of the table.
    rows = std::max(rows, 1);
    // A superset's frame then closes under the bands' table rather than under the sets.
    const bool bandsFollow = opt.perf != 0 && (performed || opt.perf == 2) && !counted.empty() &&
                             bandsBelow_ && ormCols_;

    html += "<tr>\n";
    // Built once and used either in the picture's own cell or, on screen, in a block inside the
    // exercise cell.
    const std::string pic = opt.withPics != 0 ? picture(m) : std::string();
    if (picCell_)
        html += MovesTxt::f("<td rowspan=%d style='padding:2px 4px 2px 2px; vertical-align:top;",
                            rows) +
                supsetBorder(stats, true, !bandsFollow, true, colCount_ == 1, false, st.lineClr) +
                "'>" + pic + "</td>\n";
    // This cell draws the frame's left side only when no picture cell stands before it.
    html += MovesTxt::f("<td rowspan=%d style='padding:2px; vertical-align:top;", rows) +
            supsetBorder(stats, true, !bandsFollow, !picCell_, colCount_ == (picCell_ ? 2 : 1),
                         false, st.lineClr) +
            "'><table border=0 cellpadding=0 cellspacing=0 width=100%><tr><td>";
    // A phone's narrow exercise column puts the picture above the name, which breaks inside a
    // word that is wider than the column rather than widen the page.
    if (st.onScreen && opt.withPics != 0)
        html += std::string("<div style='padding:2px 4px 2px 2px; vertical-align:top;") +
                (st.shortLabels ? "'>" : " float:left;'>") + pic + "</div>\n";
    // A name's word too long for a phone's exercise column draws the name in the headings' size,
    // so that it stays whole; a word wider still is broken where the column ends.
    const bool smallName = st.shortLabels && movesLongestWord(m.ex->getName()) > kMovesWholeWord;
    // The combined number precedes the name. In the performed layout a move that was not done has
    // its number in a lighter grey.
    html += std::string("<p style='") + (st.onScreen ? "" : "font-weight:bold;") +
            (st.shortLabels ? " overflow-wrap:anywhere;" : "") +
            (smallName ? " font-size:" + st.smallFont + ";" : "") +
            " margin: 0px; '><span style='font-size:" + st.smallFont +
            "; color:" + (opt.perf == 1 && !performed ? std::string("#aaaaaa") : st.grey) + ";'>" +
            MovesTxt::comboNum(places_[index].comboNum) + "</span>";
    const std::string name = htmlEscaped(m.ex->getName());
    // The link carries the move's position in the day and the exercise's id, in that order; for
    // position 3 and id 120 it reads end:mv:3:120.
    if (opt.interactive)
        html += MovesTxt::f("<a href=end:mv:%d:%d>", static_cast<int>(index), m.ex->getIdn()) +
                name + "</a>";
    else
        html += name;
    html += "</p>";
    const int mask = m.ex->getLogvals();
    if ((mask & LogVal::Body) && m.ex->getBdyPcnt() != 0) {
        std::string text = MovesTxt::loc(MovesTxt::f(
            "exVal%d", (mask & LogVal::BodyLess) ? LogVal::BodyLess : LogVal::BodyPlus));
        // The percentage is named only when it is partial: 60 puts "60% " before the text, while
        // 100 shows the text alone.
        if (m.ex->getBdyPcnt() != 100) text = MovesTxt::f("%d%% ", m.ex->getBdyPcnt()) + text;
        html += "<p style='margin: 5px 0px 0px 0px; color:" + st.grey +
                "; font-size:" + st.smallFont + ";'>" + text + "</p>";
    }
    // In a superset only the first member prints the description. A move outside a superset has a
    // moveNum of 0 or less and passes the test too.
    if (!m.descr.empty() && stats.moveNum <= 1)
        html += "<p style='margin: 5px 0px 0px 0px; color:" + st.grey + ";'>" +
                MovesTxt::brLines(htmlEscaped(m.descr)) + "</p>";
    // The map link needs at least one recorded location within the move's time, not merely GPS
    // data for the day. The tests are ordered so that the data is looked at only once it is known
    // to exist.
    if (performed && type == 4 && opt.interactive && opt.dtlLvl != 10 && day_.gpsData &&
        !day_.gpsData->data().empty() &&
        !day_.gpsData->locationsFromTime(m.tmStart, m.tmEnd + 1).empty())
        html += MovesTxt::f(
            "<p style='margin: 10px 0px 0px 0px;'><a href='map:%d'><img "
            "src='BPicGPS3s.png' width=57 height=24></a></p>",
            static_cast<int>(index));
    html += "</td></tr></table>";
    MoveFigures fig;
    // statistics appends to the exercise cell, so it must run before that cell is closed, and
    // before setRows, which needs the share and the reference maximum it returns.
    if (performed && table && opt.dtlLvl >= 2) fig = statistics(html, m);
    html += "</td>\n";

    if (opt.perf == 0) {
        html += "</tr>";
    } else if (performed || opt.perf == 2) {
        // The choice rests on the sets left after filtering: without any, a table move falls back
        // to its totals.
        if (!counted.empty())
            setRows(html, m, stats, counted, rows, fig);
        else
            summaryRows(html, m);
    } else {
        // The columns to the right of the exercise: the count less the exercise and, if present,
        // the picture. With 7 columns and a picture, 5 are left.
        const int remaining = colCount_ - 1 - (picCell_ ? 1 : 0);
        html += MovesTxt::f(
                    "<td colspan=%d style='padding:2px; vertical-align:top; white-space:nowrap; "
                    "font-size:small; font-weight:bold; color:#aaaaaa; ",
                    std::max(remaining, 1)) +
                supsetBorder(stats, true, true, false, true, false, st.lineClr) + "'>";
        if (stats.moveNum > 0) html += MovesTxt::loc("Supersets") + "<br>";
        html += MovesTxt::loc("NotPerf") + "</td></tr>";
    }
    if (type == 2 && performed && m.ex) {
        // The cast to Exercise is checked, so another kind of exercise object adds nothing to the
        // muscle totals.
        if (const auto* ex = dynamic_cast<const Exercise*>(m.ex.get()))
            page_.totals.addMoveMuscles(*ex, m.ttlwgt, page_.env.mappedMuscle);
    }
    // Between two members a narrow row carries on the frame's sides and draws a line above itself,
    // so the superset stays one box. After the last member, or a single move, a plain rule
    // separates the blocks.
    if (stats.moveNum > 0 && stats.moveNum < stats.movesCount)
        html += MovesTxt::f("<tr><td colspan=%d style='", colCount_) +
                supsetBorder(stats, false, false, true, true, false, st.lineClr) +
                " border-top: 2px solid rgba(" + st.lineClr +
                "); height: 5px; margin-top: 5px; font-size:5pt;'>&nbsp;</td></tr>";
    else
        html += MovesTxt::f("<tr><td colspan=%d style=''><hr></td></tr>", colCount_);
}

// Writes the figures under the exercise's name and returns what setRows needs for its shares. The
// reference maximum starts with the move's estimate, is raised by a better earlier result and is
// finally replaced by an entered actual maximum, even a lower one. With no body share, an estimate
// of 100, a best of 110 and an actual of 105 give 105.
WkDayMovesTable::MoveFigures WkDayMovesTable::statistics(std::string& html, const WMove& m) {
    const auto& st = page_.st;
    const bool x2 = m.ex->getWgtx2();
    const int mask = m.ex->getLogvals();
    MoveFigures fig;
    fig.share = shareOf(m);
    // Counted once per move, since writeMove calls this method once for each performed table move
    // at level 2 or above.
    page_.totals.countMoveUnit(m.wgtunit);
    const auto para = [&](const std::string& label, const std::string& value) {
        html += "<p style='margin: 0px; font-size:" + st.smallFont +
                ";'><span style='font-weight:bold; color:" + st.grey + ";'>" + label + ": </span>" +
                value + "</p>";
    };
    const auto statName = [](int t) { return htmlEscaped(AppShared::exStatName(t, true)); };
    // On a phone's window the figures under the exercise wrap rather than widen the page.
    html += st.shortLabels ? "<div style='margin: 5px 0px 0px 0px;'>"
                           : "<div style='white-space:nowrap; margin: 5px 0px 0px 0px;'>";
    if (m.ttltm != 0) para(statName(16), timeText(m, m.ttltm));
    if (m.ttldst != 0)
        para(statName(20), CellNumber::text(m.ttldst, 2) + " " +
                               htmlEscaped(WsTexts::getLengthShortName(m.dstunit)));
    double e = 0;
    bool estimate = false;
    if (m.orm != 0) {
        e = MovesTxt::inUnit(m.orm, m.wgtunit);
        estimate = true;
        // A move with weight and reps but no estimate gets the label with a raised (1) instead of
        // a value, and the page is told that the notes are due.
        para(statName(0), MovesTxt::wgtValue(e, fig.share, x2));
    } else if (m.ex->getExType() == 2 && m.ttlwgt != 0 && m.ttlrep != 0) {
        html += "<p style='margin: 0px; font-size:" + st.smallFont +
                ";'><span style='color:" + st.grey + ";'><b>" +
                htmlEscaped(AppShared::exStatName(0, false)) + "</b> <sup>" +
                MovesTxt::f("(%d)", 1) + "</sup></span></p>";
        page_.ormNotesDue = true;
    }
    // Without an estimate this is 0, which setRows reads as no maximum: it then leaves that share
    // blank and the bands empty.
    fig.refMax = e;
    const auto best = best_.find(m.ex->getIdn());
    if (best != best_.end()) {
        const double v = MovesTxt::inUnit(best->second.getVals()[0], m.wgtunit);
        // An earlier best is shown only when it beats the move's own estimate. If no estimate was
        // printed, its label names the figure as well as the date.
        if (v > e) {
            const std::string date =
                htmlEscaped(page_.dateText(page_.env.fmtDtShort, best->second.date));
            const std::string label = estimate ? date : MovesTxt::loc("exOut1RMS") + " " + date;
            html += "<p style='margin: 0px; font-size:" + st.smallFont + ";'><span style='" +
                    (estimate ? "" : "font-weight:bold; ") + "color:" + st.grey + ";'>" + label +
                    ": </span>" + MovesTxt::wgtValue(v, fig.share, x2) + "</p>";
            fig.refMax = v;
        }
    }
    const auto act = page_.actOrms.find(m.ex->getIdn());
    if (act != page_.actOrms.end()) {
        for (const auto& entry : act->second) {
            // Zero entries are skipped and the first real one ends the loop, so the order of the
            // entries decides which is used.
            if (entry.getVals()[0] == 0) continue;
            double a = MovesTxt::inUnit(entry.getVals()[0], m.wgtunit);
            // For exercises that take weight off the body the entry counts against the share: a
            // share of 80 and an entry of 20 give a maximum of 60.
            if (mask & LogVal::BodyLess) a = -a;
            // The actual maximum is entered without the body-weight share: shown and used with
            // it, as the estimate is.
            html += "<p style='margin: 0px; font-size:" + st.smallFont +
                    ";'><span style='color:" + st.grey + ";'>" + MovesTxt::loc("ex1RMActual") +
                    ": </span>" + MovesTxt::wgtValue(fig.share + a, fig.share, x2) + "</p>";
            fig.refMax = fig.share + a;
            break;
        }
    }
    const double ttl = MovesTxt::inUnit(m.ttlwgt, m.wgtunit);
    if (m.ttlwgt != 0) para(statName(4), CellNumber::not0(ttl, 1));
    if (m.ttlrep != 0) para(statName(12), std::to_string(m.ttlrep));
    // The mean weight per repetition: a total of 2000 over 40 reps gives 50. Both tests are
    // needed, as the second also keeps the division from a zero count.
    if (m.ttlwgt != 0 && m.ttlrep != 0) para(statName(7), CellNumber::not0(ttl / m.ttlrep, 1));
    html += "</div>";
    return fig;
}

// Returns the text of one value of one set, or an empty string when there is nothing to show;
// valueCell turns that into a blank that keeps the cell and its border.
std::string WkDayMovesTable::valueText(Kind kind, const WMove& m, const WSet& s,
                                       const SupsetMoveStats& stats) const {
    const int mask = m.ex->getLogvals();
    const bool x2 = m.ex->getWgtx2();
    switch (kind) {
        case Kind::Angle:
            return CellNumber::not0(s.angle, 3);
        case Kind::Weight: {
            // For exercises marked x2 the set holds the weight of both sides, so half is shown: 40
            // is drawn as 20×2. Where body weight is involved, the half stands without the suffix.
            const std::string n = CellNumber::not0(x2 ? s.weight / 2 : s.weight, 3);
            if (n.empty()) return {};
            const std::string prefix = (mask & LogVal::BodyLess)   ? "-"
                                       : (mask & LogVal::BodyPlus) ? "+"
                                                                   : "";
            const std::string suffix = x2 && !(mask & LogVal::Body) ? "×2" : "";
            const std::string unit =
                sameWgtUnit_ ? "" : " " + MovesTxt::loc(m.wgtunit == 0 ? "lb" : "kg");
            return prefix + n + suffix + unit;
        }
        case Kind::Time:
            return s.tm != 0 ? timeText(m, s.tm) : std::string();
        case Kind::Dist: {
            const std::string n = CellNumber::not0(s.dst, 3);
            // Stops here for a missing distance too, so that no unit is printed without a number.
            if (n.empty() || sameDstUnit_) return n;
            return n + " " + htmlEscaped(WsTexts::getLengthShortName(m.dstunit));
        }
        case Kind::Reps: {
            const std::string n = CellNumber::not0(s.reps, 1);
            return n.empty() ? n : "× " + n;
        }
        case Kind::Rest: {
            int rest = s.rest;
            // Inside a superset the rest belongs after the last member. Earlier members show none
            // unless supsetOpt is 1.
            if (stats.moveNum > 0 && stats.moveNum < stats.movesCount && m.supsetOpt != 1) rest = 0;
            if (rest < 1) return {};
            // A set with neither reps nor weight shows its rest only in the plan layout.
            if (s.reps == 0 && s.weight == 0 && page_.opt.perf != 2) return {};
            return std::to_string(rest);
        }
    }
    return {};
}

// Writes the rows beside the exercise cell and, before that, sums the move's volume into intensity
// bands. The first row continues the one writeMove opened. rows may exceed the number of sets, and
// the surplus rows are drawn blank.
void WkDayMovesTable::setRows(std::string& html, const WMove& m, const SupsetMoveStats& stats,
                              const std::vector<const WSet*>& counted, int rows,
                              const MoveFigures& fig) {
    const auto& st = page_.st;
    const auto& opt = page_.opt;
    const int mask = m.ex->getLogvals();
    const double ttl = MovesTxt::inUnit(m.ttlwgt, m.wgtunit);
    // The weight really moved, in the move's unit. With a share of 48 and a set of 20 it is 68, or
    // 28 when the weight takes load off.
    const auto effective = [&](const WSet& s) {
        return fig.share + ((mask & LogVal::BodyLess) ? -s.weight : s.weight);
    };

    // The intensity bands of the move, in its unit, and the page's in kilograms.
    moveBands_.fill(0);
    // Without a total or a reference maximum the bands stay at zero and print as dashes.
    if (ttl != 0 && fig.refMax != 0) {
        for (const WSet* s : counted) {
            // Warm sets are no part of the intensity figures; their share cells below stay blank
            // for the same reason.
            if (s->settype == 1) continue;
            const double v = effective(*s);
            // Clamped before the conversion: a tiny maximum gives a share beyond any integer.
            const int b = WkDayTotals::band(
                static_cast<int>(std::trunc(std::clamp(v / fig.refMax * 100, -1e6, 1e6))));
            // Part reps are cut off, so 8.5 counts as 8 in the bands. The limits keep the value
            // within what an int can hold.
            const int n = static_cast<int>(std::trunc(std::clamp(s->reps, -1e6, 1e6)));
            // Volume is weight times reps: 60 lifted 8 times adds 480. The band number indexes the
            // array directly, so it has to stay within the array's size.
            moveBands_[static_cast<size_t>(b)] += v * n;
            page_.totals.addSetVolume(b, v * n * (m.wgtunit == 0 ? kMovesLbKg : 1), n);
        }
    }
    // Added whether or not the bands could be worked out, as the total does not depend on a
    // maximum.
    page_.totals.addMoveWeight(m.ttlwgt);

    // How many cells each row must have. It tells the helpers below when the last one is reached,
    // which gets the frame's right side and the wider padding.
    const int rowCells = colCount_ - 1 - (picCell_ ? 1 : 0);
    for (int k = 0; k < rows; ++k) {
        // Null marks a row beyond the sets, such as the plan's extra row or a filler beside the
        // bands. The cells below must all allow for it.
        const WSet* s =
            k < static_cast<int>(counted.size()) ? counted[static_cast<size_t>(k)] : nullptr;
        if (k > 0) html += "<tr>";
        int cell = 0;
        // Every call moves on to the next cell, so each cell has to call this exactly once. A
        // missed or doubled call would put the right side of the frame on the wrong cell.
        const auto border = [&]() {
            const bool last = cell == rowCells - 1;
            ++cell;
            // Inner rows take the thin line, the last row the frame's bottom. If the bands' table
            // follows, it closes the frame in place of this row.
            return supsetBorder(stats, k == 0, k == rows - 1 && !(bandsBelow_ && ormCols_), false,
                                last, k < rows - 1, st.lineClr);
        };
        // Correct only after border() has counted the current cell, which is why the cell helpers
        // store the border first and then ask for the padding.
        const auto rightPad = [&]() { return cell == rowCells ? 4 : 2; };
        if (marks_) {
            std::string content;
            int pad = 2;
            if (s) {
                const int lbl = WkDayLogPage::label(s->color);
                // On screen the marks are drawn through style classes; elsewhere colored
                // characters take their place.
                if (st.onScreen) {
                    if (s->settype != 0)
                        content += MovesTxt::f(
                            "<div class=WPicWSet%d style='vertical-align:top; "
                            "height:16px; width:9px'></div>",
                            s->settype);
                    if (lbl != 0)
                        content += MovesTxt::f(
                            "<div class=WPicFileLbl%d style='vertical-align:bottom; "
                            "height:5px; width:9px'></div>",
                            lbl);
                    // A label without a set mark above it is pushed down by padding, since nothing
                    // else fills the space over it.
                    if (lbl != 0 && s->settype == 0) pad = 10;
                } else {
                    content =
                        "<font color=" + std::string(WkDayLogPage::labelColor(lbl)) + ">■</font>";
                    static const char* const symbols[] = {"", "◇", "◆", "↯"};
                    static const char* const colors[] = {"", "blue", "red", "red"};
                    // settype is used as an index into both arrays, so values outside 1 to 3 draw
                    // nothing.
                    if (s->settype >= 1 && s->settype <= 3)
                        content += std::string("<font color=") + colors[s->settype] + ">" +
                                   symbols[s->settype] + "</font>";
                }
            }
            MovesTxt::add(html, {"<td style='", border(), "; padding-top:", std::to_string(pad),
                                 "px; vertical-align:top;'>", movesOrNbsp(content), "</td>"});
        }
        {
            const std::string b = border();
            // A single move numbers its sets in small type, and the extra top padding makes up for
            // the difference in size: 16 px against 13 px gives 16 + 2 - 13 = 5. Superset members
            // use circled numbers in the body's size.
            if (stats.moveNum <= 0)
                MovesTxt::add(html,
                              {"<td style='padding:", std::to_string(st.bodyPx + 2 - st.smallPx),
                               "px 2px 2px 2px; text-align:center; vertical-align:top; "
                               "font-size:",
                               st.smallFont, "; font-weight:bold; color:", st.grey, ";", b, "'>",
                               s ? std::to_string(k + 1) : "&nbsp;", "</td>"});
            else
                MovesTxt::add(html, {"<td style='padding:2px 2px 2px 2px; text-align:center; "
                                     "vertical-align:top; font-weight:bold;",
                                     b, "'>", s ? movesCircled(k) : "&nbsp;", "</td>"});
        }
        // A narrow window draws the values in the headings' size too, to leave the exercise
        // column room for its name.
        const std::string valueTop =
            std::to_string(st.shortLabels ? st.bodyPx + 2 - st.smallPx : 2);
        const std::string valueSize = st.shortLabels ? " font-size:" + st.smallFont + ";" : "";
        const auto valueCell = [&](const char* align, const std::string& text) {
            const std::string b = border();
            MovesTxt::add(html, {"<td style='padding:", valueTop, "px ", std::to_string(rightPad()),
                                 "px 2px 2px;", valueSize, " text-align:", align,
                                 "; white-space:nowrap; vertical-align:top;", b, "'>",
                                 movesOrNbsp(text), "</td>"});
        };
        for (Kind kind : kinds_)
            valueCell(kind == Kind::Reps ? "left" : "right",
                      s ? valueText(kind, m, *s, stats) : std::string());
        // Without a set, or with a labelled one, the cell stays but is blank, so the columns after
        // it keep their place.
        if (notes_)
            valueCell("left", s && WkDayLogPage::label(s->color) == 0 ? htmlEscaped(s->note) : "");
        if (opt.perf == 2) {
            const std::string b = border();
            html += "<td style='padding:2px 4px 2px 2px; color:" + st.grey +
                    "; white-space:nowrap; vertical-align:top;" + b + "'>" + movesNbsp20() +
                    "</td>";
        } else if (ormCols_) {
            // A narrow window draws the shares in the headings' size, on the line of the
            // other figures, 4 px apart as those are.
            const std::string top = std::to_string(st.shortLabels ? st.bodyPx + 2 - st.smallPx : 2);
            const std::string left = st.shortLabels ? "2" : "5";
            const std::string size = st.shortLabels ? " font-size:" + st.smallFont + ";" : "";
            const auto ormCell = [&](const std::string& text) {
                const std::string b = border();
                MovesTxt::add(html, {"<td style='padding:", top, "px ", std::to_string(rightPad()),
                                     "px 2px ", left, "px;", size,
                                     " text-align:right; white-space:nowrap; vertical-align:top;",
                                     b, "'>", text, "</td>"});
            };
            const bool warm = s && s->settype == 1;
            // The set's effective weight against the reference maximum: 75 of 100 shows 75%.
            ormCell(s && !warm && fig.refMax != 0
                        ? CellNumber::fixed(effective(*s) / fig.refMax * 100, 0) + "%"
                        : "&nbsp;");
            // The set's part of the move's total: 75 lifted 8 times is 600, and of 2400 that shows
            // 25.0%.
            ormCell(s && !warm && ttl != 0
                        ? CellNumber::fixed(effective(*s) * s->reps / ttl * 100, 1) + "%"
                        : "&nbsp;");
            if (opt.dtlLvl == 10 && !bandsBelow_) {
                // bandCells writes its four cells without border(), so they are counted here. The
                // count then matches rowCells and the last of them gets the wider padding.
                cell += 4;
                bandCells(html, k, ttl, rightPad());
            }
        }
        html += "</tr>";
    }
    // Comes after the last set row is closed, because it is a table row of its own.
    if (bandsBelow_ && ormCols_) bandTable(html, stats, ttl);
}

// Writes the four cells of band k: label, name, percentage and weight. It serves both layouts,
// beside the sets and in the table below, and reads moveBands_, which setRows must have filled for
// the same move.
void WkDayMovesTable::bandCells(std::string& html, int k, double ttl, int lastPad) const {
    const auto& st = page_.st;
    int cell = 0;
    // extra takes effect only in small cells; the larger ones ignore it.
    const auto bandCell = [&](const std::string& align, const std::string& extra,
                              const std::string& text, bool small) {
        const int right = ++cell == 4 ? lastPad : 2;
        html += MovesTxt::f("<td style='padding:2px %dpx 2px 5px; text-align:", right) + align +
                "; white-space:nowrap; vertical-align:top;" +
                (small ? " font-size:" + st.smallFont + "; color:" + st.grey + "; " + extra
                       : std::string()) +
                "'>" + text + "</td>";
    };
    // The vertical rule parts the bands from the shares to their left; in a table of their own
    // there is nothing to part.
    const std::string rule = bandsBelow_ ? "" : " border-left: 2px solid #cccccc;";
    if (k < WkDayTotals::kBands) {
        const double v = moveBands_[static_cast<size_t>(k)];
        // The share is taken of the move's whole total, not of the sum of the bands. A total of 0
        // gives 0, which is printed as a dash.
        const double pcnt = ttl != 0 ? v / ttl * 100 : 0;
        bandCell("right", rule, WkDayTotals::bandLabel(k), true);
        bandCell("left", "", MovesTxt::loc(MovesTxt::f("exIntens%dS", k)), true);
        bandCell("right", "", pcnt != 0 ? CellNumber::fixed(pcnt, 1) : "-", false);
        bandCell("right", "", v != 0 ? CellNumber::fixed(v, 0) : "-", false);
    } else {
        // A move with more sets than bands still needs four cells in its remaining rows.
        bandCell("right", rule, "&nbsp;", true);
        bandCell("left", "", "", true);
        bandCell("right", "", "-", false);
        bandCell("right", "", "-", false);
    }
}

// Draws the bands below the sets in one row across the whole table. In a superset this row carries
// the sides and, for the last member, the bottom of the frame, which setRows leaves open for it.
void WkDayMovesTable::bandTable(std::string& html, const SupsetMoveStats& stats, double ttl) const {
    const auto& st = page_.st;
    html += MovesTxt::f("<tr><td colspan=%d style='padding:4px 0px 2px 0px;", colCount_) +
            supsetBorder(stats, false, true, true, true, false, st.lineClr) + "'>" +
            "<table cellpadding=0 cellspacing=0 border=0>\n<tr>" + st.headCell("center", "0%", 2) +
            MovesTxt::brLines(MovesTxt::loc("exOutIntensS")) + "</td>" +
            st.headCell("center", "0%", 1) + MovesTxt::brLines(MovesTxt::loc("exOutIntensPcntS")) +
            "</td>" + st.headCell("center", "0%", 1) +
            MovesTxt::brLines(MovesTxt::loc("exOutIntensWgtS")) + "</td></tr>\n";
    for (int k = 0; k < WkDayTotals::kBands; ++k) {
        html += "<tr>";
        bandCells(html, k, ttl, 4);
        html += "</tr>\n";
    }
    html += "</table></td></tr>\n";
}

// Shows a move by its totals, one label and value per row, when there are no sets to list. Like
// setRows it continues the row that writeMove opened, and its number of rows should match the span
// counted there.
void WkDayMovesTable::summaryRows(std::string& html, const WMove& m) {
    const auto& st = page_.st;
    const bool plan = page_.opt.perf == 2;
    const int bits = m.actLogVals;
    const bool x2 = m.ex->getWgtx2();
    const auto num2 = [](double v) { return CellNumber::text(v, 2); };
    struct Row {
        std::string label, value;
    };
    std::vector<Row> list;
    const auto add = [&](double value, int bit, const std::string& key, const std::string& text) {
        // The plan lists each kind the move records, leaving the value blank where there is none
        // yet. The performed layout lists only figures that are not zero.
        if (plan ? (bits & bit) != 0 : value != 0) list.push_back({key, value != 0 ? text : ""});
    };
    add(m.ttltm, 32, "time_", timeText(m, m.ttltm));
    add(m.ttldst, 16, st.shortLabels ? "distShrt_" : "dist_",
        num2(m.ttldst) + " " + htmlEscaped(WsTexts::getLengthShortName(m.dstunit)));
    add(m.angle, 1024, "angle_", num2(m.angle));
    add(m.ttlcal, 128, "cal_", num2(m.ttlcal) + MovesTxt::loc("calShrt_"));
    add(m.hrAvg, 256, st.shortLabels ? "ahrShrt_" : "ahr_",
        MovesTxt::f("%.0f", static_cast<double>(m.hrAvg)));
    add(m.hrMax, 512, st.shortLabels ? "mhrShrt_" : "mhr_",
        MovesTxt::f("%.0f", static_cast<double>(m.hrMax)));
    const double ttl = MovesTxt::inUnit(m.ttlwgt, m.wgtunit);
    // As with single sets, the total is halved and marked ×2 for exercises marked x2, here after
    // conversion to the move's unit.
    add(m.ttlwgt, LogVal::AnyWeight, "wgt_",
        num2(x2 ? ttl / 2 : ttl) + (x2 ? "×2" : "") + " " +
            MovesTxt::loc(m.wgtunit == 0 ? "lb" : "kg"));
    add(m.ttlrep, 2, "reps_", "× " + num2(m.ttlrep));
    // The blank line for a further entry, which writeMove has counted as one more row.
    if (plan) list.push_back({"", ""});

    const int remaining = colCount_ - 1 - (picCell_ ? 1 : 0);
    const int labelSpan = !setTable_ ? 1 : remaining >= 5 ? 3 : 2;
    // Label, value and the plan's entry cell share the remaining columns: 6 are split into 3 and
    // 3, or 3, 2 and 1 in the plan. The value keeps at least one column, since a span of 0 would
    // not be a single cell.
    const int valueSpan = std::max(1, remaining - labelSpan - (plan ? 1 : 0));
    const std::string nowrap = setTable_ && st.onScreen ? "" : " white-space:nowrap;";
    // With nothing to list the open row still needs a cell and its closing tag.
    if (list.empty()) {
        html += MovesTxt::f("<td colspan=%d>&nbsp;</td></tr>", std::max(remaining, 1));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // Lines separate the rows of the list, but none is drawn under the last, where the move's
        // separator follows.
        const std::string bottom =
            i + 1 < list.size() ? " border-bottom: 1px solid rgba(" + st.lineClr + ");" : "";
        if (i > 0) html += "<tr>";
        html += MovesTxt::f("<td colspan=%d style='padding:2px; font-size:", labelSpan) +
                st.smallFont + "; font-weight:bold; color:" + st.grey +
                "; white-space:nowrap; vertical-align:top; " + nowrap + bottom + "'>" +
                (list[i].label.empty() ? "&nbsp;" : MovesTxt::loc(list[i].label)) +
                MovesTxt::f(
                    "</td><td colspan=%d style='padding:2px; white-space:nowrap; "
                    "vertical-align:top; ",
                    valueSpan) +
                nowrap + bottom + "'>" + (list[i].value.empty() ? "&nbsp;" : list[i].value);
        // The value's cell is still open at this point. The plan closes it and opens the entry
        // cell, and the final closing tags end whichever cell is open.
        if (plan)
            html += "</td><td style='padding:2px; color:" + st.grey +
                    "; white-space:nowrap; vertical-align:top;" + bottom + "'>" + movesNbsp20();
        html += "</td></tr>";
    }
}
