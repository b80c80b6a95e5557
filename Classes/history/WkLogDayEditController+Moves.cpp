/*
 * Runs the table of a session's moves in the day editor: its cells, deleting, reordering,
 * supersets, and adding or replacing exercises. WkLogDayMoves holds the rows and their rules; each
 * action changes it first and then refreshes the table and, where moves came, went or moved, the
 * session's figures. Changes made from inside a table callback or a cell's control mostly reload
 * after a short delay through reloadSoon. Button handlers find their row when tapped, because
 * cells are reused and rows move.
 */
#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/history/HistoryPrefs.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/ui/AltReorderPicTableViewCell.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/WkMoveCell.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"

namespace {

// Each kind of row has its own reuse pool, so a dequeued cell already has the right subviews and
// handlers; sharing an id between kinds would bring back the wrong cell.
const char* wkDayEditCellId(WkLogDayMoves::Kind kind) {
    switch (kind) {
        case WkLogDayMoves::Kind::Move:
            return "ex";
        case WkLogDayMoves::Kind::SupsetHeader:
            return "ss";
        case WkLogDayMoves::Kind::Add:
            break;
    }
    return "a";
}

}  // namespace

// ---------------------------------------------------------------- rows

int WkLogDayEditController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return moves_.rowCount();
}

// Add rows and superset headers have fixed heights. A move's height depends on its texts, so it is
// measured by filling a cell that is never shown.
std::optional<double> WkLogDayEditController::heightForRow(ui::TableView& table,
                                                           const ui::IndexPath& path) {
    switch (moves_.kindAt(path.row)) {
        case WkLogDayMoves::Kind::Add:
            return WkLogDayMoves::kAddHeight;
        case WkLogDayMoves::Kind::SupsetHeader:
            return WkLogDayMoves::kHeaderHeight;
        case WkLogDayMoves::Kind::Move:
            break;
    }
    // One measuring cell is made on first use and kept for all rows.
    if (!cellForRowHeight_) cellForRowHeight_ = std::make_shared<WkMoveCell>(ctx_.ui.theme());
    // A sum of bits: 2 is always set, 1 is added while editing and 4 when muscles are shown, so
    // editing with muscles gives 7. cellForRow must build the same flags, or the measured height
    // won't fit what is drawn.
    const int flags = 2 | (table.isEditing() ? 1 : 0) | (ctx_.data.prefsRef().wkShowMss ? 4 : 0);
    cellForRowHeight_->showMv(moves_.moveAt(path.row), flags, moves_.noteAt(path.row),
                              moves_.supsetModeAt(path.row));
    // Editing leaves less room for the text: a table 320 wide measures at 242 while editing and at
    // 297 otherwise.
    const double w = table.frame().width - (table.isEditing() ? 78 : 23);
    // The height of 999 is just ample room; the height needed is read from the cell after its
    // layout.
    cellForRowHeight_->setFrame({0, 0, w, 999});
    cellForRowHeight_->contentView().setFrame({0, 0, w, 999});
    return cellForRowHeight_->getAndUseMinHeight();
}

// Subviews and handlers are set up once, when a cell is created; the row's contents are filled in
// further down for new and reused cells alike.
std::shared_ptr<ui::TableViewCell> WkLogDayEditController::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& path) {
    const auto kind = moves_.kindAt(path.row);
    const std::string id = wkDayEditCellId(kind);
    auto cell = table.dequeueReusableCell(id);
    const bool dark = ctx_.ui.theme().isDark();
    if (!cell) {
        if (kind == WkLogDayMoves::Kind::Move) {
            // The picture loader captures a copy of the context and not the controller.
            auto moveCell = std::make_shared<WkMoveCell>(
                ctx_.ui.theme(), id,
                [ctx = ctx_](const KVEx& ex) { return ctx.open.exlib.imgSmallForEx(ex); });
            // The handlers keep a raw pointer to their cell; a shared one would make the cell own
            // itself through its own button and never be freed.
            WkMoveCell* raw = moveCell.get();
            moveCell->btnExInfo()->addTarget(this, ui::TouchUpInside, [this, raw](ui::Control&) {
                // The row is looked up at the tap, since the cell may have served other rows since
                // it was made. A cell that is no longer in the table gives no path and the tap is
                // ignored.
                if (auto p = tbl_->indexPathForCell(raw)) replaceExAction(p->row);
            });
            moveCell->btnDtl()->addTarget(this, ui::TouchUpInside, [this, raw](ui::Control&) {
                if (auto p = tbl_->indexPathForCell(raw)) exSetsAction(p->row);
            });
            cell = moveCell;
        } else {
            auto plain =
                std::make_shared<AltReorderPicTableViewCell>(ui::TableViewCell::Style::Default, id);
            plain->setIsDark(dark);
            const double h = kind == WkLogDayMoves::Kind::Add ? WkLogDayMoves::kAddHeight
                                                              : WkLogDayMoves::kHeaderHeight;
            plain->setFrame({0, 0, table.frame().width, h});
            plain->contentView().setFrame({0, 0, table.frame().width, h});
            AltReorderPicTableViewCell* raw = plain.get();
            // Attaches an action to the control with the given tag in the cell's content and hands
            // it the row current at that moment. A tag that is missing or is no control is
            // skipped.
            const auto wire = [this, raw](int tag, unsigned event, auto action) {
                if (auto* c = dynamic_cast<ui::Control*>(raw->contentView().viewWithTag(tag)))
                    c->addTarget(this, event, [this, raw, action](ui::Control& control) {
                        if (auto p = tbl_->indexPathForCell(raw)) action(p->row, control);
                    });
            };
            const KVCellFactory& cells = ctx_.ui.cellFactory();
            if (kind == WkLogDayMoves::Kind::SupsetHeader) {
                // The factory must build the content first, because wire finds the controls by
                // their tags.
                cells.initSupsetHdrCell(*plain);
                wire(7, ui::ValueChanged, [this](int row, ui::Control& c) {
                    ssExsAction(row, static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
                });
                wire(8, ui::ValueChanged, [this](int row, ui::Control& c) {
                    ssPosAction(row, static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
                });
                wire(9, ui::TouchUpInside,
                     [this](int row, ui::Control&) { ssSettingsAction(row); });
            } else {
                cells.initWMoveAddCell(*plain);
                wire(12, ui::TouchUpInside, [this](int, ui::Control&) { addExAction(); });
                wire(14, ui::TouchUpInside, [this](int, ui::Control&) { addSSetsAction(); });
            }
            cell = plain;
        }
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    }
    if (auto* moveCell = dynamic_cast<WkMoveCell*>(cell.get())) {
        const int flags =
            2 | (table.isEditing() ? 1 : 0) | (ctx_.data.prefsRef().wkShowMss ? 4 : 0);
        moveCell->showMv(moves_.moveAt(path.row), flags, moves_.noteAt(path.row),
                         moves_.supsetModeAt(path.row));
    } else if (kind == WkLogDayMoves::Kind::SupsetHeader) {
        if (auto* s = dynamic_cast<ui::SegmentedControl*>(cell->contentView().viewWithTag(7))) {
            // Setting the title could raise the control's change event, and the flag makes
            // ssExsAction and ssPosAction ignore it. The former value is put back, not false, so
            // an enclosing update stays guarded.
            const bool was = updatingGUI_;
            updatingGUI_ = true;
            s->setTitle(moves_.supsetCountText(path.row), 1);
            updatingGUI_ = was;
        }
    }
    return cell;
}

// A selected cell keeps its colour; the others get the background for their row number, which is
// why moved rows need a reload.
void WkLogDayEditController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                             const ui::IndexPath& path) {
    if (cell.isSelected()) return;
    cell.setBackgroundColor(ctx_.ui.theme().rowBgndColor(path.row));
    cell.setLayoutMargins({});
}

// ---------------------------------------------------------------- deleting and moving

bool WkLogDayEditController::canEditRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return moves_.canEdit(path.row);
}

bool WkLogDayEditController::canMoveRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return moves_.canEdit(path.row);
}

// Rows that cannot be edited show no delete control; the same rule decides about moving them.
ui::TableViewCell::EditingStyle WkLogDayEditController::editingStyleForRow(
    ui::TableView& /*table*/, const ui::IndexPath& path) {
    return moves_.canEdit(path.row) ? ui::TableViewCell::EditingStyle::Delete
                                    : ui::TableViewCell::EditingStyle::None;
}

// The row leaves moves_ before it leaves the table, and the table is touched only if moves_
// agreed, because a table's row count must match its data after an animated deletion.
void WkLogDayEditController::commitEditingStyle(ui::TableView& table,
                                                ui::TableViewCell::EditingStyle style,
                                                const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete) return;
    if (moves_.deleteRow(path.row)) table.deleteRows({path}, ui::TableView::RowAnimation::None);
    showSessionFigures();
    // The rows left behind may need new colours and superset marks, which removing a single row
    // doesn't redraw.
    reloadSoon();
}

// Corrects the drop position while the user drags; the section stays as proposed and moves_ picks
// the row allowed.
ui::IndexPath WkLogDayEditController::targetIndexPathForMove(ui::TableView& /*table*/,
                                                             const ui::IndexPath& from,
                                                             const ui::IndexPath& proposed) {
    return {proposed.section, moves_.targetRow(from.row, proposed.row)};
}

// The table has already moved its own row, so only the data follows here and the reload comes
// later.
void WkLogDayEditController::moveRow(ui::TableView& /*table*/, const ui::IndexPath& from,
                                     const ui::IndexPath& to) {
    moves_.moveRow(from.row, to.row);
    showSessionFigures();
    reloadSoon();
}

// Waits a tenth of a second so that the table or control that called can finish first; reloading
// at once would replace cells in the middle of their own event. The life token drops the call if
// the screen is gone by then.
void WkLogDayEditController::reloadSoon() {
    fnd::mainLoop().performAfter(
        0.1,
        [this] {
            if (tbl_) tbl_->reloadData();
        },
        life_.token());
}

// ---------------------------------------------------------------- supersets

void WkLogDayEditController::addSSetsAction() {
    moves_.addSupset();
    if (tbl_) tbl_->reloadData();
}

// Changes the number of exercises in the superset; the table is reloaded only if moves_ reports a
// change.
void WkLogDayEditController::ssExsAction(int row, int segment) {
    if (updatingGUI_) return;
    if (moves_.changeSupsetCount(row, segment)) reloadSoon();
}

// Moves the whole superset by the segment tapped. It reloads in any case, which also draws the
// control afresh.
void WkLogDayEditController::ssPosAction(int row, int segment) {
    if (updatingGUI_) return;
    moves_.moveSupset(row, segment);
    reloadSoon();
}

void WkLogDayEditController::ssSettingsAction(int row) {
    const auto header = moves_.moveAt(row);
    // Only a superset header, an entry without an exercise, has these settings.
    if (!header || header->ex) return;
    ctx_.open.exlog.presentSSetSettings(*this, *header, false, [this](std::int32_t) {
        // The dialog worked on the header alone; its settings are brought to the session before
        // the rows are drawn again.
        logic_.eldCopy()->applySupsetHeaders();
        if (tbl_) tbl_->reloadData();
    });
}

// ---------------------------------------------------------------- exercises

void WkLogDayEditController::addExAction() {
    // The chooser gives back nothing but exercise numbers, so moves_ has to know beforehand that
    // they are to be added.
    moves_.startAdding();
    ctx_.open.exlib.addExToController(this, 0, 2);
}

// Counterpart of addExAction: startReplacing notes the row that the chosen exercise will take.
// When it refuses, no chooser opens; once it agrees, the row is taken to hold a move with an
// exercise.
void WkLogDayEditController::replaceExAction(int row) {
    if (!moves_.startReplacing(row)) return;
    const auto move = moves_.moveAt(row);
    ctx_.open.exlib.replaceEx(*move->ex, this, true);
}

// Receives a single chosen exercise; the mode set before the chooser opened decides what moves_
// does with it.
void WkLogDayEditController::addExIdn(std::int32_t exIdn) {
    moves_.addExIdn(exIdn);
    showSessionFigures();
    if (tbl_) tbl_->reloadData();
}

void WkLogDayEditController::addExIdns(const std::vector<std::int32_t>& exIdns) {
    moves_.addExIdns(std::vector<int>(exIdns.begin(), exIdns.end()));
    showSessionFigures();
    if (tbl_) tbl_->reloadData();
}

// Opens the log of sets for a row. The refresh flag and the row are noted before the log is
// presented, so they are set whenever it reports back.
void WkLogDayEditController::exSetsAction(int row) {
    if (!moves_.prepareSetsOfRow(row)) return;
    shouldRefresh_ = true;
    logRow_ = row;
    ctx_.open.exlog.presentExLogForDay(*this, logic_.eldCopy(), row, [this, alive = life_.token()] {
        // The callback can outlive the editor, so the token is checked before any member is used.
        if (alive.expired()) return;
        // What the log changed is reckoned before the session is kept.
        calories_.calcWkCalories();
        logic_.keepLive();
    });
    // A session kept already comes back to this log after a restart.
    if (logic_.keptLive()) saveScreenState();
}

// ---------------------------------------------------------------- muscles and body map

void WkLogDayEditController::dayEditMoreAction() {
    // The first title names the opposite of the present state. moreChoice relies on the order of
    // the two titles: 0 switches the muscles, 1 opens the body map.
    const bool shown = ctx_.data.prefsRef().wkShowMss;
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt,
        {fnd::localized(shown ? "wkMssHide" : "wkMssShow"), fnd::localized("hmBMap")});
    sheet->setTag(kTagMore);
    sheet->setActionSheetStyle(1);
    sheet->showInView(&view());
}

void WkLogDayEditController::moreChoice(std::int64_t index) {
    if (index == 0) {
        auto& prefs = historyPrefs(ctx_.data);
        prefs.wkShowMss = !prefs.wkShowMss;
        // The muscles must be loaded before the table is reloaded, as the cells' flags now ask for
        // them.
        moves_.loadMusclesIfNeeded();
        ctx_.data.prefsSave();
        if (tbl_) tbl_->reloadData();
    } else if (index == 1) {
        // The body map gets the session being edited, with its unsaved changes. Any other index,
        // such as a cancel, does nothing.
        ctx_.open.exlib.bodyMapForController(this, {logic_.eldCopy()}, 0);
    }
}
