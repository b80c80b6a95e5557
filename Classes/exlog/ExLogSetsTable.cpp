/*
 * Feeds the log's table from the session: the rows object says what each path stands for, the
 * session's draft gives the values, and a shared column layout gives the columns and height.
 * layOutShownMoves has to run before the table asks for rows, because numberOfRows answers 0 while
 * no layout exists. The other half keeps a row visible over the keyboard: keepRestingFrame stores
 * where the table rests, the scroll methods raise or scroll it, and restoreOrigContentPos puts it
 * back. Until that frame is stored, both scrolling to a row and restoring do nothing.
 */
#include "Classes/exlog/ExLogSetsTable.h"

#include <cmath>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/exlog/ExLogLivePanel.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogRowEditor.h"
#include "Classes/exlog/ExLogScrolling.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogTimerBar.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"

namespace {

// The bar above the keyboard: OK is 37 points high.
constexpr double kScrollingOkHeight = 37;

}  // namespace

ExLogSetsTable::ExLogSetsTable(const KVScreenContext& context, ExLogSession& session,
                               ExLogHistory& history, std::shared_ptr<ui::TableView> table,
                               ExLogPage& page)
    : ctx_(context), session_(session), history_(history), table_(std::move(table)), page_(page) {
    table_->setDataSource(this);
    table_->setDelegate(this);
}

ExLogWgtSetCell* ExLogSetsTable::rowAt(const ui::IndexPath& path) const {
    return dynamic_cast<ExLogWgtSetCell*>(table_->cellForRow(path));
}

// ---------------------------------------------------------------- layouts

std::string ExLogSetsTable::layoutKeyForVals(int32_t mask) const {
    // Storing, finding and the cells' reuse identifiers all take the key from here; a key made any
    // other way would miss the stored layout.
    return ExValLayout::keyForVals(mask, session_.isSupset());
}

// Gathers the moves on the page, then fills `layouts_` with one entry per key. Two members of a
// superset with the same value mask share a layout, so the second is skipped.
void ExLogSetsTable::layOutShownMoves(int32_t width) {
    std::vector<std::shared_ptr<WMove>> moves;
    if (session_.isSupset()) {
        const auto& st = session_.supsetStats();
        for (int32_t k = 0; k < st.movesCount; ++k) {
            const int64_t i = st.firstMoveInd + k;
            if (i >= 0 && i < session_.moveCount())
                moves.push_back((*session_.cday()->moves)[static_cast<size_t>(i)]);
        }
    } else if (session_.wmove()) {
        moves.push_back(session_.wmove());
    }
    // Layouts hold positions for one width, so a turn from 320 to 480 empties the map before the
    // new width is stored and the moves are laid out again.
    if (width != layoutsWidth_) layouts_.clear();
    layoutsWidth_ = width;
    const bool logged = session_.elDay() != nullptr;
    for (const auto& m : moves) {
        // A mask of 0 is taken as not collected yet. It has to be filled before the key is built,
        // since the key and the columns both come from it.
        if (m->actLogVals == 0) m->collectActLogVals();
        const std::string key = layoutKeyForVals(m->actLogVals);
        if (layouts_.count(key)) continue;
        layouts_[key].layoutVals(ExValLayout::maskToLayOut(m->actLogVals, logged), width,
                                 session_.isSupset());
    }
}

// The pointer leads into `layouts_`: adding further layouts leaves it valid, but a call of
// layOutShownMoves with a new width clears the map and what the pointer leads to.
const ExValLayout* ExLogSetsTable::layoutForMove(const WMove& move) const {
    auto it = layouts_.find(layoutKeyForVals(move.actLogVals));
    return it == layouts_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- sections and rows

int ExLogSetsTable::numberOfSections(ui::TableView& /*table*/) {
    return static_cast<int>(session_.rows().numberOfSections());
}

int ExLogSetsTable::numberOfRows(ui::TableView& /*table*/, int section) {
    if (layouts_.empty() || !session_.isSets()) return 0;
    // No rows while the move is shown planned.
    if (const auto* sw = page_.performedSwitch(); sw && !sw->isHidden() && !sw->isOn()) return 0;
    return static_cast<int>(session_.rows().numberOfRows(section));
}

std::optional<double> ExLogSetsTable::heightForRow(ui::TableView& /*table*/,
                                                   const ui::IndexPath& path) {
    auto d = session_.rows().tableRowDataForIndexPath(path);
    const ExValLayout* layout = d.move ? layoutForMove(*d.move) : nullptr;
    // 59 points stand in when the move or its layout is not there. A layout 59 high gives 59 as
    // well, or 78 on a superset row that carries the exercise's name in 19 extra points.
    if (!layout) return 59.0;
    return double(layout->height) + (session_.rows().isNameRow(d) ? 19 : 0);
}

std::optional<std::string> ExLogSetsTable::titleForHeader(ui::TableView& /*table*/, int section) {
    return session_.rows().sectionTitle(section);
}

std::optional<double> ExLogSetsTable::heightForHeader(ui::TableView& /*table*/, int section) {
    return session_.rows().sectionTitle(section) ? 25.0 : 0.0;
}

// Runs only when the table has no cell to reuse under the identifier. Controls and wiring are
// therefore made once per cell, and cellForRow fills in what differs between rows of the same
// kind.
std::shared_ptr<ExLogWgtSetCell> ExLogSetsTable::makeRow(ui::TableView& table,
                                                         const ui::IndexPath& path,
                                                         const std::string& identifier,
                                                         const WMove* move, bool nameRow) {
    auto cell = std::make_shared<ExLogWgtSetCell>(identifier);
    const double h = heightForRow(table, path).value_or(59);
    cell->setFrame({0, 0, table.bounds().width, h});
    cell->contentView().setFrame({0, 0, table.bounds().width, h});
    if (const ExValLayout* layout = move ? layoutForMove(*move) : nullptr)
        cell->createControls(
            *layout, nameRow ? ExLogWgtSetCell::kNameAndInfo : ExLogWgtSetCell::kInfo, rowLooks());
    page_.wireSetRow(*cell);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ExLogSetsTable::cellForRow(ui::TableView& table,
                                                              const ui::IndexPath& path) {
    auto d = session_.rows().tableRowDataForIndexPath(path);
    const int32_t vals = d.move ? d.move->actLogVals : 0;
    // The identifier carries the layout key and the width it is for, so that a reused row has
    // the right columns.
    const bool nameRow = session_.rows().isNameRow(d);
    const std::string identifier =
        (nameRow ? "ss" : "s") + layoutKeyForVals(vals) + "@" + std::to_string(layoutsWidth_);
    auto cell = std::dynamic_pointer_cast<ExLogWgtSetCell>(table.dequeueReusableCell(identifier));
    if (!cell) cell = makeRow(table, path, identifier, d.move.get(), nameRow);
    std::vector<std::shared_ptr<WMove>> history;
    if (d.move && d.move->ex)
        if (auto h = history_.forEx(d.move->ex, session_.isSupset()))
            history = session_.rows().earlierResults(*d.move, *h);
    cell->setHistory(std::move(history));
    const int64_t stateInd =
        session_.isSupset() ? session_.supsetStats().firstMoveInd : session_.moveInd();
    int32_t changed = 0;
    if (stateInd >= 0) {
        // A superset's states are looked up under its first member's index. They have to be built
        // up to that index before moveStates() is indexed with it; a path with no entry leaves
        // `changed` at 0.
        session_.position().makeStatesUpToInd(stateInd);
        const auto& rows = session_.position().moveStates()[static_cast<size_t>(stateInd)].rows;
        if (auto it = rows.find(path); it != rows.end()) changed = it->second.fields;
    }
    cell->showChangedFields(changed);
    const auto& theme = ctx_.ui.theme();
    cell->setRestingBackground(theme.rowBgndColor(path.row));
    cell->setRow(session_.drafts().draftFor(d.move, d.elset), d.setInd);
    page_.timerBar().showRowTimerButtons(*cell, path);
    return cell;
}

ExLogWgtSetCell::Looks ExLogSetsTable::rowLooks() const {
    // The order here has to match the members of Looks. The lambda refers to the control factory
    // without copying it, so the factory has to outlive whatever keeps the lambda.
    const auto& t = ctx_.ui.theme();
    return {t.clrGreyText,   t.clrLightGreyText,
            t.clrGreenText,  t.clrRedText,
            t.clrEdtChanged, t.clrEdtNotChanged,
            t.isDark(),      [&f = ctx_.ui.controlFactory()](ui::Button& b) { f.initBtnPgRed(b); }};
}

// ---------------------------------------------------------------- keeping the row in view

void ExLogSetsTable::observeKeyboard(bool on) {
    if (!on) {
        keyboard_.stop();
        return;
    }
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Will, nullptr);
}

void ExLogSetsTable::keyboardDidShow(double height) {
    // A height under 1 leaves the last one in place, which is 216 until a keyboard has been seen;
    // 291.5 is kept as 291.
    if (height >= 1) kbdHeight_ = static_cast<int32_t>(height);
    if (session_.isSets())
        scrollRowAboveKbd(page_.rowEditor() ? page_.rowEditor()->pickedCell() : nullptr);
}

void ExLogSetsTable::keepRestingFrame() {
    // The frame the table is laid out in on the screen, not the design's.
    if (defH_ != 0) return;
    // Taken once: a `defH_` of 0 means not taken, so a call while the table has no height leaves
    // the next call free to try again. After that, a raised frame cannot be stored as the resting
    // one.
    defY_ = table_->frame().y;
    defH_ = table_->frame().height;
}

bool ExLogSetsTable::isRaised() const {
    return table_->frame().y < defY_;
}

void ExLogSetsTable::scrollRowAboveKbd(ExLogWgtSetCell* cell) {
    if (defH_ == 0) return;
    auto& tbl = *table_;
    // Without a cell the height and the point are both 0. With one, the point is the row's bottom
    // edge in the table's coordinates, which has to end up above the bar.
    const double h = cell ? std::trunc(cell->contentView().bounds().height) : 0;
    const gfx::Point p = cell ? cell->contentView().convertPointTo({0, h}, &tbl) : gfx::Point{};
    // The next row is kept above the bar too when there is room: its fields can be tapped while
    // typing. A table that cannot scroll brings it up by moving up by that row as well.
    double kept = p.y;
    if (auto path = cell ? tbl.indexPathForCell(cell) : std::nullopt) {
        std::optional<double> nextBottom;
        if (path->row + 1 < tbl.numberOfRows(path->section))
            nextBottom = tbl.rectForRow({path->section, path->row + 1}).maxY();
        kept = ExLogScrolling::keptPoint(p.y - h, p.y, nextBottom, static_cast<int32_t>(defH_),
                                         kbdHeight_, ExLogScrolling::barHeight(kScrollingOkHeight));
    }
    bool anyTall = false;
    if (session_.isSupset()) {
        const int rows = tbl.numberOfRows(0);
        for (int r = 0; r < rows && r < session_.supsetStats().movesCount; ++r)
            anyTall = anyTall || std::trunc(tbl.rectForRow({0, r}).height) > 70;
    }
    const auto* window = tbl.window();
    const double windowHeight = window ? window->bounds().height : 0;
    int32_t by = ExLogScrolling::moveViewBy(h, anyTall, windowHeight, false);
    // Raising for the row alone would leave the kept point short. If the row's bottom is at 177
    // and 236 is to be kept, 59 is added; a `by` of 0 means no raising and stays 0.
    if (by != 0) by += static_cast<int32_t>(kept - p.y);
    scrollPointAboveKbd(kept, by);
}

void ExLogSetsTable::scrollPointAboveKbd(double y, int32_t by) {
    auto& tbl = *table_;
    const double off = tbl.contentOffset().y;
    const auto s = ExLogScrolling::scrollPointAboveKbd(
        y, off, static_cast<int32_t>(defH_), kbdHeight_,
        ExLogScrolling::barHeight(kScrollingOkHeight), by, tbl.frame().y == defY_);
    // The new top is counted from the resting top, not from where the table stands now, so
    // repeated calls do not add up.
    if (s.moveUpBy != 0) KVGeometry::moveView(&tbl, defH_, defY_, defY_ - s.moveUpBy);
    page_.livePanel().showBannerUnlessRaised();
    if (s.newOffset) tbl.setContentOffset({0, *s.newOffset}, true);
}

void ExLogSetsTable::restoreOrigContentPos() {
    if (defH_ == 0) return;
    auto& tbl = *table_;
    if (tbl.contentOffset().y != 0) {
        // The offset is cleared only when scrolling is off or everything fits. With a resting
        // height of 300, a 57-point header, no section header height and four 59-point rows the
        // sum is 293 and the table returns to its top; a fifth row gives 352, and a scrolling
        // table keeps its offset.
        double content =
            tbl.tableHeaderView() ? std::trunc(tbl.tableHeaderView()->frame().height) : 0;
        for (int s = 0; s < tbl.numberOfSections(); ++s) {
            content = std::trunc(content + tbl.sectionHeaderHeight());
            for (int r = 0; r < tbl.numberOfRows(s); ++r)
                content = std::trunc(content + tbl.rectForRow({s, r}).height);
        }
        if (!tbl.isScrollEnabled() || content <= defH_) tbl.setContentOffset({0, 0}, true);
    }
    KVGeometry::moveView(&tbl, defH_, defY_, defY_);
    page_.livePanel().showBannerUnlessRaised();
}

void ExLogSetsTable::enableScrollingIfNeeded(bool hasPerformedBar, bool performedOn,
                                             std::optional<double> noteBottom) {
    auto& tbl = *table_;
    auto decide = [&] {
        ExLogScrolling::ScrollingInput in;
        in.hasPerformedBar = hasPerformedBar;
        in.performedOn = performedOn;
        in.supset = session_.isSupset();
        in.noMove = session_.moveInd() < 0 || session_.moveInd() >= session_.moveCount();
        in.tableAtRest = tbl.frame().y == defY_;
        in.row0Height = tbl.numberOfRows(0) > 0 ? tbl.rectForRow({0, 0}).height : 0;
        if (noteBottom) in.noteBottom = *noteBottom;
        in.headerHeight = tbl.tableHeaderView() ? tbl.tableHeaderView()->frame().height : 0;
        const auto& m = session_.wmove();
        in.sets = m && m->sets ? static_cast<int64_t>(m->sets->size()) : 0;
        in.tableHeight = tbl.frame().height;
        const bool on = ExLogScrolling::scrollingEnabled(in);
        tbl.setScrollEnabled(on);
        tbl.setDelaysContentTouches(on);
        return on;
    };
    // When scrolling goes off the table is put back, which can change the frame that `decide`
    // reads, so the decision is made once more. The second answer stands, without another round.
    if (!decide()) {
        restoreOrigContentPos();
        decide();
    }
}
