/*
 * Holds the values and rules behind the set details dialog, without any views. The constructor
 * copies the set's type, colour and note for editing and works out which sources the copy table
 * can offer: earlier sets of the same move, the plan and past workouts. rows() and chooseCopyRow()
 * both index into that list of sources, so a tapped row leads to the set that was shown. The
 * remaining parts deal with the dated colour legend, the choice of the opening tab and an HTML
 * page comparing this set with the whole move and its history.
 */
#include "Classes/exlog/SetDetailsLogic.h"

#include <algorithm>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ActLogVals.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDates.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextRange.h"

namespace {

// Kilograms in one pound.
constexpr double kSetDetailsKgPerLb = 0.45359237;

std::string setDetailsNum(double v, int decimals) {
    return WsUtils::doubleToLocalizedStr(v, decimals, true);
}

}  // namespace

SetDetailsLogic::SetDetailsLogic(KVModel* kv, std::shared_ptr<WMove> move, int64_t setInd,
                                 std::vector<std::shared_ptr<WMove>> histMoves)
    : kv_(kv), wmove_(std::move(move)), setInd_(setInd), histMoves_(std::move(histMoves)) {
    // An index outside the move leaves wset_ empty, and type, colour and note then keep their
    // default values.
    if (wmove_ && wmove_->sets && setInd_ >= 0 &&
        setInd_ < static_cast<int64_t>(wmove_->sets->size()))
        wset_ = (*wmove_->sets)[static_cast<size_t>(setInd_)];
    if (wset_) {
        // These are working copies for the dialog to edit, so cancelling has nothing to undo in
        // the set.
        settype = wset_->settype;
        color = wset_->color;
        note = wset_->note;
    }
    if (wmove_ && wmove_->sets)
        for (int64_t i = std::max<int64_t>(setInd_ - 2, 0); i < setInd_; ++i)
            setsPrev_.push_back((*wmove_->sets)[static_cast<size_t>(i)]);
    if (!setsPrev_.empty()) sections_.push_back(Source::Previous);
    // The plan may have fewer sets than were done. It is offered only if it has a set at the same
    // position.
    if (wmove_ && wmove_->mvPlan && static_cast<int64_t>(wmove_->mvPlan->setCount()) > setInd_) {
        setsPlan_.push_back((*wmove_->mvPlan->sets)[static_cast<size_t>(setInd_)]);
        sections_.push_back(Source::Planned);
    }
    if (!histMoves_.empty()) {
        for (const auto& h : histMoves_)
            if (h && static_cast<int64_t>(h->setCount()) > setInd_)
                setsHist_.push_back((*h->sets)[static_cast<size_t>(setInd_)]);
        // The section is listed whenever there are history moves. It has no rows if none of them
        // reached this set number.
        sections_.push_back(Source::History);
    }
    readColorKeys();
}

// ---------------------------------------------------------------- type, colour, note

std::string SetDetailsLogic::typeDescr() const {
    return fnd::localized("exSetType" + std::to_string(settype));
}

void SetDetailsLogic::readColorKeys() {
    if (kv_) datedColorKeys_ = kv_->log().exlogSetColorKeysForDate(legendDate(), true);
    // Keeps exactly seven entries, one for each colour from 1 to 7, whatever the log returned.
    // Missing ones are filled with default entries.
    datedColorKeys_.resize(7);
}

// A set logged on an earlier day uses the legend valid on that day. A move without a date falls
// back to the model's current day, and to 0 without a model.
double SetDetailsLogic::legendDate() const {
    if (wmove_ && wmove_->date != 0) return wmove_->date;
    return kv_ ? kv_->tdDate() : 0;
}

std::string SetDetailsLogic::legendText(int32_t c) const {
    if (c < 1 || c > static_cast<int32_t>(datedColorKeys_.size())) return {};
    // Colours count from 1 and the keys from 0; colour 0 was turned away above.
    return datedColorKeys_[static_cast<size_t>(c - 1)].name;
}

std::string SetDetailsLogic::notePlaceholder() const {
    if (color != 0) return fnd::localized("ColorKey");
    return fnd::localized("Note") + " (" +
           formatText(fnd::localized("upToNChars"), {std::to_string(kNoteMaxChars)}) + ")";
}

std::string SetDetailsLogic::noteText() const {
    return color >= 1 ? legendText(color) : note;
}

// Length is counted in UTF-16 units, so one emoji may count as two or more. Deletions always pass,
// so that a note already over the limit can still be shortened.
bool SetDetailsLogic::acceptsNote(const std::string& newText, bool deletion) {
    return deletion || ui::utf16Length(newText) <= kNoteMaxChars;
}

// ---------------------------------------------------------------- texts and buttons

std::string SetDetailsLogic::titleText() const {
    return formatText(fnd::localized("exInpSetN"), {std::to_string(setInd_ + 1)});
}

int32_t SetDetailsLogic::logVals(const WMove& move) const {
    // Uses the move's own value mask when it is set, and works it out from the move only when it
    // is 0.
    return move.actLogVals != 0 ? move.actLogVals : ActLogVals::collect(move);
}

std::string SetDetailsLogic::setTextOf(const std::shared_ptr<WMove>& move, int64_t ind) const {
    if (!move) return {};
    return WsTexts::wmove(move.get(), ind, logVals(*move));
}

std::string SetDetailsLogic::setText() const {
    return setTextOf(wmove_, setInd_);
}

bool SetDetailsLogic::canDelete() const {
    // A move must keep at least one set, so its only set cannot be deleted.
    return wmove_ && wmove_->setCount() >= 2;
}

bool SetDetailsLogic::canMoveDown() const {
    // False for the last set: with three sets, index 1 gives 2 < 3, while index 2 gives 3 < 3.
    return wmove_ && setInd_ + 1 < static_cast<int64_t>(wmove_->setCount());
}

// ---------------------------------------------------------------- copy table

std::string SetDetailsLogic::sectionTitleKey(Source source) {
    switch (source) {
        case Source::Previous:
            return "wkPastePrevSetHdr";
        case Source::Planned:
            return "wkPasteRoutineSetHdr";
        case Source::History:
            return "wkPasteHistSetHdr";
    }
    return {};
}

// Builds the rows afresh on each call, in the order of sections_. An index past the end gives an
// empty list, which the table relies on when there are no sources.
std::vector<SetDetailsLogic::CopyRow> SetDetailsLogic::rows(size_t section) const {
    std::vector<CopyRow> out;
    if (section >= sections_.size()) return out;
    switch (sections_[section]) {
        case Source::Previous: {
            // Must be the same start as in the constructor, since setsPrev_[0] is the set at this
            // index. For setInd_ 4 the rows are titled as sets 3 and 4.
            const int64_t first = std::max<int64_t>(setInd_ - 2, 0);
            for (size_t r = 0; r < setsPrev_.size(); ++r) {
                const int64_t ind = first + static_cast<int64_t>(r);
                out.push_back({formatText(fnd::localized("exInpSetN"), {std::to_string(ind + 1)}),
                               setTextOf(wmove_, ind), setsPrev_[r]});
            }
            break;
        }
        case Source::Planned:
            out.push_back(
                {fnd::localized("Plan"), setTextOf(wmove_->mvPlan, setInd_), setsPlan_.front()});
            break;
        case Source::History:
            for (const auto& h : histMoves_) {
                // Moves with too few sets are skipped, so a row number is not an index into
                // histMoves_.
                if (!h || static_cast<int64_t>(h->setCount()) <= setInd_) continue;
                out.push_back(
                    {ExLogDates::weekday(h->date) + " " + ExLogDates::shortNoYear(h->date),
                     setTextOf(h, setInd_), (*h->sets)[static_cast<size_t>(setInd_)]});
            }
            break;
    }
    return out;
}

// Goes through rows() again, so the row number means the same as in the table. A row out of range
// returns false and leaves setSrc unchanged.
bool SetDetailsLogic::chooseCopyRow(size_t section, size_t row) {
    auto all = rows(section);
    if (row >= all.size()) return false;
    setSrc = all[row].set;
    return true;
}

// ---------------------------------------------------------------- tabs

int32_t SetDetailsLogic::initialTab(const std::array<int32_t, 12>& lastTabs) {
    std::array<int32_t, 4> counts{};
    bool outside = false;
    for (int32_t t : lastTabs) {
        if (t >= 0 && t <= 3)
            ++counts[static_cast<size_t>(t)];
        else
            outside = true;
    }
    // Entries outside 0 to 3 count together as a single vote for tab 0. With one 2 and eleven
    // entries of -1, tabs 0 and 2 have one vote each and max_element returns the first, tab 0; a
    // second 2 makes it tab 2.
    if (outside) ++counts[0];
    return static_cast<int32_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// Records the tab by what was done there, not by what was looked at: copying counts as tab 1 and
// the codes from kDelete to kDown as tab 2. Other results leave the list as it is.
void SetDetailsLogic::rememberTab(std::array<int32_t, 12>& lastTabs, int32_t result) {
    int32_t tab = -1;
    if (result >= kDelete && result <= kDown) tab = 2;
    if (result == kCopy) tab = 1;
    if (tab < 0) return;
    // Shifts the entries one place towards the end and drops the oldest. The ranges overlap, so
    // the copy has to run from the back: 2, 1, 0 becomes 2, 2, 1, and the new tab then replaces
    // the first entry.
    std::move_backward(lastTabs.begin(), lastTabs.end() - 1, lastTabs.end());
    lastTabs[0] = tab;
}

// ---------------------------------------------------------------- summary page

std::string SetDetailsLogic::strForWgt(double value, int decimals, int32_t fromUnits,
                                       int32_t toUnits) {
    const bool fromKg = fromUnits != 0, toKg = toUnits != 0;
    if (!fromKg && toKg) value *= kSetDetailsKgPerLb;
    if (fromKg && !toKg) value /= kSetDetailsKgPerLb;
    return setDetailsNum(value, decimals);
}

// The columns are a row title, this set, the sets up to this one, the whole move and then one for
// each history move. Header cells and value cells are added separately and must keep this same
// order. A move is required, as it is read without a null check.
std::string SetDetailsLogic::makeHtml(bool interactive, int windowWidth,
                                      int64_t currentYear) const {
    const std::string large = interactive ? "14px" : "12px";
    const std::string middle = interactive ? "12px" : "11px";
    const std::string small = interactive ? "10px" : "9px";
    std::string h;
    h += "<html><head>\n<meta http-equiv='content-type' content='text/html; charset=utf-8'>\n";
    if (interactive)
        h += "<meta name='viewport' content='width=" + std::to_string(windowWidth) +
             ", minimum-scale=1.0, maximum-scale=1.6'>\n";
    h += "<style type='text/css'>\nbody,td,p {font-family: Verdana, Arial, Hevletica; font-size:" +
         large + ";}\n.p5 {margin:5px 0px 0px 0px;}\n</style>\n</head>\n";
    h += "<body style='margin:" + std::string(interactive ? "2" : "10") +
         "px;' bgcolor=#ffffff>\n<table style='margin-top:0px; margin-bottom:0px;' cellpadding=0 "
         "cellspacing=0>\n<tr>\n";

    // Counts the cells so that the first one gets no separating line on its left.
    int headerCells = 0;
    auto headerCell = [&](const std::string& text) {
        const std::string bg = interactive ? "#003554" : "#ccccff";
        const std::string fg = interactive ? "white" : "#333366";
        const std::string left =
            interactive && headerCells > 0 ? "border-left: 1px solid white;" : "";
        const std::string bottom = interactive ? "" : "border-bottom: 1px solid #333366;";
        h += "<td style='padding:3px 6px 3px 6px; background-color:" + bg + "; color:" + fg + "; " +
             left + " " + bottom + " font-size:" + middle +
             "; font-weight:bold; white-space:nowrap; text-align:center;' colspan=1>" + text +
             "</td>\n";
        ++headerCells;
    };
    auto withBreaks = [](std::string text) {
        KVHtmlRes::replaceAll(text, "\n", "<br>");
        return text;
    };
    const WMove& move = *wmove_;
    const auto nSets = [](const WMove& m) {
        return formatText(fnd::localized("exNSets"), {std::to_string(m.setCount())});
    };
    headerCell("&nbsp;");
    headerCell(withBreaks(formatText(fnd::localized("exSet_N"), {std::to_string(setInd_ + 1)})));
    headerCell(
        withBreaks(formatText(fnd::localized("exSets_N-M"), {"1", std::to_string(setInd_ + 1)})));
    headerCell(fnd::localized("Today") + "<br>" + nSets(move));
    for (const auto& hm : histMoves_) {
        const std::string date =
            ExLogDates::weekday(hm->date) + "<br>" +
            (WsUtils::dateIsSameYear(hm->date, currentYear) ? ExLogDates::mediumNoYear(hm->date)
                                                            : ExLogDates::shortDate(hm->date));
        headerCell(date + "<br>" + nSets(*hm));
    }
    h += "</tr>\n";

    const bool warmUp = wset_ && wset_->settype == 1;
    double soFarWgt = 0, soFarReps = 0;
    bool allWarmUps = true;
    // Adds up the sets from the first through this one, leaving out warm-ups (type 1). With a 40 x
    // 10 warm-up, then 100 x 5 and 110 x 3, the weight is 500 + 330 = 830 and there are 8 reps, so
    // the average is 103.75.
    for (int64_t i = 0; i <= setInd_ && i < static_cast<int64_t>(move.setCount()); ++i) {
        const auto& s = (*move.sets)[static_cast<size_t>(i)];
        if (s->settype == 1) continue;
        allWarmUps = false;
        soFarWgt += s->weight * s->reps;
        soFarReps += s->reps;
    }
    const int32_t unit = move.wgtunit;
    auto avgOf = [&](const WMove& m) {
        // Totals are taken as kilograms and shown in the unit of today's move, for history moves
        // too, so that the columns can be compared. Without reps the cell stays blank instead of
        // dividing by 0.
        return m.ttlrep == 0 ? std::string("&nbsp;") : strForWgt(m.ttlwgt / m.ttlrep, 1, 1, unit);
    };
    struct StatRow {
        int stat;
        std::string thisSet, soFar;
        // A plain function pointer, so its lambdas cannot capture and get the unit as an argument.
        // Null marks the average row, which uses avgOf instead.
        std::string (*whole)(const WMove&, int32_t);
    };
    const double w = wset_ ? wset_->weight : 0, r = wset_ ? wset_->reps : 0;
    const std::string star = "*";
    StatRow statRows[] = {
        {4, warmUp ? star : setDetailsNum(w * r, 3), allWarmUps ? star : setDetailsNum(soFarWgt, 3),
         [](const WMove& m, int32_t u) { return strForWgt(m.ttlwgt, 3, 1, u); }},
        {12, warmUp ? star : setDetailsNum(r, 0), allWarmUps ? star : setDetailsNum(soFarReps, 0),
         [](const WMove& m, int32_t) { return setDetailsNum(m.ttlrep, 0); }},
        {7, warmUp ? star : setDetailsNum(w, 1),
         soFarReps == 0 ? std::string("&nbsp;") : setDetailsNum(soFarWgt / soFarReps, 3), nullptr},
    };
    auto valueCell = [&](const std::string& text) {
        h += "<td style='padding:3px 5px 3px 5px; text-align:right; white-space:nowrap; "
             "vertical-align:top;'>" +
             text + "</td>\n";
    };
    for (const auto& row : statRows) {
        h += "<tr><td style='padding:2px; text-align:left; white-space:nowrap; vertical-align:top; "
             "font-size:" +
             middle + "; color:grey;'><b>" + AppShared::exStatName(row.stat, true) + "</b></td>\n";
        valueCell(row.thisSet);
        valueCell(row.soFar);
        valueCell(row.whole ? row.whole(move, unit) : avgOf(move));
        for (const auto& hm : histMoves_) valueCell(row.whole ? row.whole(*hm, unit) : avgOf(*hm));
        h += "</tr>\n";
    }
    h += "</table>\n<p style='font-size:" + small + ";'>* " + fnd::localized("exSetNoStatsForWU") +
         "</p>\n</body></html>\n";
    return h;
}
