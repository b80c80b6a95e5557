/*
 * Connects the table view to the row rules and the screen's actions. Cells are pooled by row kind:
 * wiring and styling happen once when a cell is made, while showRow fills in the row's contents
 * each time, for new and recycled cells alike. Move rows are measured with a separate cell that is
 * filled the same way. Taps look up the row at the moment they fire, and a committed delete or
 * drag ends in a delayed reload, which starts again at numberOfSections, where the pick flag is
 * refreshed.
 */
#include "Classes/routines/WkDetailsTableSource.h"

#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAddsEx.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/routines/WkDayHeaderBuilder.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkDetailsTable.h"
#include "Classes/ui/AltReorderPicTableViewCell.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/WkMoveCell.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"

// The logic, rules, header builder and flag are held by reference and must outlive this source;
// the context and the actions are its own members.
WkDetailsTableSource::WkDetailsTableSource(const KVScreenContext& context,
                                           const WkDetailsLogic& logic, WkDetailsTable& rules,
                                           WkDayHeaderBuilder& dayHeaders, bool& updatingGUI,
                                           Actions actions)
    : ctx_(context),
      logic_(logic),
      rules_(rules),
      dayHeaders_(dayHeaders),
      updatingGUI_(updatingGUI),
      actions_(std::move(actions)) {}

// The callback uses both this and the table. alive_, which is created with this source, is passed
// along as its lifetime token; the table is captured by reference and has to exist when the timer
// fires.
void WkDetailsTableSource::reloadSoon(ui::TableView& table) {
    fnd::mainLoop().scheduleTimer(
        0.1, false,
        [this, &table](fnd::Timer&) {
            // Goes before the reload, which asks for the headers again through viewForHeader and
            // should get ones built from the changed days.
            dayHeaders_.forget();
            table.reloadData();
        },
        alive_);
}

// Also refreshes the pick flag, on which the row counts and the mapping from row to move depend,
// so it has to be asked before them. Outside pick mode, or when the asking controller is not a
// KVAddsEx, the flag becomes false.
int WkDetailsTableSource::numberOfSections(ui::TableView& /*table*/) {
    auto* asking = logic_.mode().combined
                       ? dynamic_cast<KVAddsEx*>(ctx_.open.exlib.addingExToController())
                       : nullptr;
    rules_.setPickingMulti(asking && asking->addingExMulti());
    return rules_.numberOfSections();
}

int WkDetailsTableSource::numberOfRows(ui::TableView& /*table*/, int section) {
    return rules_.numberOfRows(section);
}

// Rows without an exercise return at once. For the others a single cell, made on first use, is
// filled with the same four values that showRow passes; change both together or the measured
// height will not match the row shown.
std::optional<double> WkDetailsTableSource::heightForRow(ui::TableView& table,
                                                         const ui::IndexPath& path) {
    if (auto fixed = rules_.fixedRowHeight(path)) return fixed;
    if (!measuringCell_) measuringCell_ = std::make_shared<WkMoveCell>(ctx_.ui.theme());
    measuringCell_->showMv(rules_.moveAt(path), rules_.rowKind(path), rules_.moveNote(path),
                           rules_.supsetMode(path));
    const double w = rules_.measuringWidth(table.frame().width);
    // The width is what the measuring depends on; 999 is only a provisional height, as the result
    // comes from getAndUseMinHeight.
    measuringCell_->setFrame({0, 0, w, 999});
    measuringCell_->contentView().setFrame({0, 0, w, 999});
    return measuringCell_->getAndUseMinHeight();
}

// A move's flags are part of its reuse identifier, so an editing row (flags 1, "wm_1") never takes
// over a viewing cell ("wm_0").
std::shared_ptr<ui::TableViewCell> WkDetailsTableSource::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& path) {
    const int kind = rules_.rowKind(path);
    const std::string id = WkDetailsTable::reuseIdentifier(kind);
    auto cell = table.dequeueReusableCell(id);
    if (!cell) {
        const bool isMove = kind < WkDetailsTable::KindSupsetHdr;
        cell = isMove ? makeMoveCell(table, id) : makePlainCell(table, path, kind, id);
        // This wider test also counts superset headers as moves, unlike isMove above, which asks
        // for a move with an exercise. It runs for new cells only, so nothing that differs between
        // rows of one kind belongs in it.
        styleNewCell(*cell, rules_.moveAt(path) != nullptr);
    }
    showRow(*cell, path, kind);
    return cell;
}

std::shared_ptr<ui::TableViewCell> WkDetailsTableSource::makeMoveCell(ui::TableView& table,
                                                                      const std::string& id) {
    auto cell = std::make_shared<WkMoveCell>(ctx_.ui.theme(), id, [ctx = ctx_](const KVEx& ex) {
        return ctx.open.exlib.imgSmallForEx(ex);
    });
    // The handlers keep a plain pointer because the cell owns the buttons: a shared one would make
    // the cell hold itself alive.
    WkMoveCell* raw = cell.get();
    // The path is looked up at the tap, not captured, because a recycled cell moves to other rows.
    // If the cell is in no row by then, the tap is dropped.
    cell->btnExInfo()->addTarget(this, ui::TouchUpInside, [this, &table, raw](ui::Control&) {
        if (auto p = table.indexPathForCell(raw)) actions_.exInfo(*p);
    });
    cell->btnDtl()->addTarget(this, ui::TouchUpInside, [this, &table, raw](ui::Control&) {
        if (auto p = table.indexPathForCell(raw)) actions_.exSets(*p);
    });
    return cell;
}

// Serves the kinds from 100 up. KindEmpty matches none of the branches below and stays a bare
// cell.
std::shared_ptr<ui::TableViewCell> WkDetailsTableSource::makePlainCell(ui::TableView& table,
                                                                       const ui::IndexPath& path,
                                                                       int kind,
                                                                       const std::string& id) {
    const KVCellFactory& cells = ctx_.ui.cellFactory();
    auto cell = std::make_shared<AltReorderPicTableViewCell>(ui::TableViewCell::Style::Default, id);
    cell->setIsDark(ctx_.ui.theme().isDark());
    // These kinds have fixed heights, 66 for a superset header and 50 for the rest, so the call
    // does not reach the measuring cell.
    const double h = std::trunc(heightForRow(table, path).value_or(50));
    cell->setFrame({0, 0, table.frame().width, h});
    cell->contentView().setFrame({0, 0, table.frame().width, h});
    AltReorderPicTableViewCell* raw = cell.get();
    // Ties the control of a tag to an action on the row the cell shows when it fires.
    const auto wire = [this, &table, raw](int tag, unsigned event, auto action) {
        // A tag that is missing or belongs to something other than a control is skipped silently,
        // so wire has to run after the factory call that fills the cell.
        if (auto* c = dynamic_cast<ui::Control*>(raw->contentView().viewWithTag(tag)))
            c->addTarget(this, event, [&table, raw, action](ui::Control& control) {
                if (auto p = table.indexPathForCell(raw)) action(*p, control);
            });
    };
    // The cast is unchecked: use this only in handlers of segmented controls.
    const auto segment = [](ui::Control& c) {
        return static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex();
    };
    if (kind == WkDetailsTable::KindSupsetHdr) {
        cells.initSupsetHdrCell(*cell);
        wire(7, ui::ValueChanged, [this, segment](const ui::IndexPath& p, ui::Control& c) {
            actions_.supsetSize(p, segment(c));
        });
        wire(8, ui::ValueChanged, [this, segment](const ui::IndexPath& p, ui::Control& c) {
            actions_.supsetPlace(p, segment(c));
        });
        wire(9, ui::TouchUpInside,
             [this](const ui::IndexPath& p, ui::Control&) { actions_.supsetSettings(p); });
    }
    if (kind == WkDetailsTable::KindAddMove) {
        cells.initWMoveAddCell(*cell);
        // The add row stands for no move, so its handlers pass on just the section, which tells
        // the day to add to.
        wire(12, ui::TouchUpInside,
             [this](const ui::IndexPath& p, ui::Control&) { actions_.addExercise(p.section); });
        wire(14, ui::TouchUpInside,
             [this](const ui::IndexPath& p, ui::Control&) { actions_.addSuperset(p.section); });
    }
    if (kind == WkDetailsTable::KindAddAll) {
        cells.initSimpleCell(*cell);
        // Set once here, as the text is the same for every row of this kind.
        if (auto* l = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1)))
            l->setText(fnd::localized("exAddAll"));
    }
    return cell;
}

// In pick mode every cell gets the add picture and can be highlighted, the add-all row included.
// Otherwise only move rows do, with a disclosure mark, and only while the whole routine is shown
// rather than one day.
void WkDetailsTableSource::styleNewCell(ui::TableViewCell& cell, bool isMove) const {
    const bool picking = logic_.mode().combined;
    if (picking || (isMove && logic_.mode().showOnlyDayNum == 0)) {
        if (picking)
            cell.setAccessoryView(std::make_shared<ui::ImageView>(KVImages::named("TPicAdd.png")));
        else
            ctx_.ui.cellFactory().setDisclosureMarkForCell(cell);
        cell.setSelectionStyle(ui::TableViewCell::SelectionStyle::Blue);
    } else {
        cell.setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    }
}

void WkDetailsTableSource::showRow(ui::TableViewCell& cell, const ui::IndexPath& path, int kind) {
    auto move = rules_.moveAt(path);
    if (auto* moveCell = dynamic_cast<WkMoveCell*>(&cell)) {
        moveCell->showMv(move, kind, rules_.moveNote(path), rules_.supsetMode(path));
        // Stricter than the rules' test for an own routine: an idn of exactly 0 does not count
        // here. Both settings below are written in either case, since a recycled cell still has
        // those of its last row.
        const bool replace = logic_.editing() && logic_.workout() && logic_.workout()->idn < 0;
        moveCell->lblExReplace()->setHidden(!replace);
        moveCell->btnExInfo()->setAlpha(replace ? 0.5 : 1.0);
    } else if (kind == WkDetailsTable::KindSupsetHdr && move) {
        // Raises the screen's flag for this scope, so that filling the control is not taken for
        // the user's choice.
        KVUpdatingGUI updating(updatingGUI_);
        // A header's supset is negative, so -3 shows as "3" on the segment at index 1.
        if (auto* s = dynamic_cast<ui::SegmentedControl*>(cell.contentView().viewWithTag(7)))
            s->setTitle(std::to_string(-move->supset), 1);
    }
}

void WkDetailsTableSource::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                           const ui::IndexPath& path) {
    // A selected cell keeps its present colours.
    if (cell.isSelected()) return;
    const KVTheme& theme = ctx_.ui.theme();
    // The colour depends on the row number, so it is set at each display rather than when the cell
    // is made.
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
    cell.setLayoutMargins({});
}

bool WkDetailsTableSource::canEditRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return rules_.canDelete(path);
}

bool WkDetailsTableSource::canMoveRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return rules_.canMove(path);
}

ui::TableViewCell::EditingStyle WkDetailsTableSource::editingStyleForRow(
    ui::TableView& /*table*/, const ui::IndexPath& path) {
    return rules_.canDelete(path) ? ui::TableViewCell::EditingStyle::Delete
                                  : ui::TableViewCell::EditingStyle::None;
}

void WkDetailsTableSource::commitEditingStyle(ui::TableView& table,
                                              ui::TableViewCell::EditingStyle style,
                                              const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete) return;
    // The table drops the row only if the store did, as its rows must agree with what numberOfRows
    // answers. The reload follows either way, because commitDelete recomputes the superset headers
    // even when nothing was removed.
    if (rules_.commitDelete(path)) table.deleteRows({path}, ui::TableView::RowAnimation::None);
    reloadSoon(table);
}

ui::IndexPath WkDetailsTableSource::targetIndexPathForMove(ui::TableView& /*table*/,
                                                           const ui::IndexPath& from,
                                                           const ui::IndexPath& proposed) {
    return rules_.targetForMove(from, proposed);
}

void WkDetailsTableSource::moveRow(ui::TableView& table, const ui::IndexPath& from,
                                   const ui::IndexPath& to) {
    // Dropping a row where it started changes nothing, so moveRow returns false and no reload
    // follows.
    if (rules_.moveRow(from, to)) reloadSoon(table);
}

std::optional<double> WkDetailsTableSource::heightForHeader(ui::TableView& /*table*/, int section) {
    return rules_.headerHeight(section);
}

std::shared_ptr<ui::View> WkDetailsTableSource::viewForHeader(ui::TableView& table, int section) {
    // Held while the header is built, so that controls filled in the process are not heard as
    // input.
    KVUpdatingGUI updating(updatingGUI_);
    return dayHeaders_.header(section, table.frame().width);
}

void WkDetailsTableSource::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // Clears the highlight before the action, which gets the path and not the cell.
    table.deselectRow(path, true);
    actions_.selected(path);
}
