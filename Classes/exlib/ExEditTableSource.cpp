/*
 * Serves two lists through one table, choosing between them by the segment that the screen reports
 * at each call. Value rows come from logVals_ and activity rows from exMetsFlat_; relist fills
 * both from the shared logic_. A change goes into the exercise first, then saved is called, and
 * only after that are rows reloaded where needed. Deleting is the exception in that the rows leave
 * the table before the exercise is updated. The updatingGUI_ flag belongs to the caller and keeps
 * switch changes made by code from counting as the user's.
 */
#include "Classes/exlib/ExEditTableSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/MetItem.h"
#include "Classes/exlib/ExEditLogic.h"
#include "Classes/ui/AltReorderPicTableViewCell.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/SupsetHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// Room on either side of an option button's title, inside the edge its picture draws.
constexpr double kOptionTitleMargin = 6;

// A value wider than the button's design ("100%", "h:mm:ss") widens it towards the row's label,
// its right edge staying beside the switch.
void fitOptionButtonToTitle(ui::Button& button) {
    const gfx::Rect f = button.frame();
    // The frame's width is the lower limit. A 45 wide button whose title measures 50.3 becomes 51
    // + 12 = 63 wide, and its left edge moves 18 to the left.
    const double width =
        std::max(f.width, std::ceil(button.sizeThatFits({}).width) + 2 * kOptionTitleMargin);
    button.setFrame({f.maxX() - width, f.y, width, f.height});
}

}  // namespace

// logic and updatingGUI are held by reference and must outlive this object. The lists are filled
// here, so they are ready before attach hands the table over.
ExEditTableSource::ExEditTableSource(const KVScreenContext& context, ExEditLogic& logic,
                                     bool& updatingGUI, Actions actions)
    : ctx_(context), logic_(logic), updatingGUI_(updatingGUI), actions_(std::move(actions)) {
    relist();
}

void ExEditTableSource::attach(ui::TableView& table) {
    // Kept as a plain pointer that is null until now, which is why the reloading methods test it
    // first.
    table_ = &table;
    table.setDataSource(this);
    table.setDelegate(this);
}

void ExEditTableSource::relist() {
    // The rows follow the type being edited, tmpExType, so relist has to run again after that
    // changes. An exercise without metItems leaves the activity list as it was.
    logVals_ = ExLogValsLogic::rows(logic_.tmpExType);
    if (logic_.ex().metItems) exMetsFlat_.list(*logic_.ex().metItems);
}

void ExEditTableSource::reloadLater() {
    // The table is tested when the delay ends, not when the reload is asked for. The callback uses
    // this, so alive_, which is owned by this object, is passed along with it.
    fnd::mainLoop().performAfter(
        0.1,
        [this] {
            if (table_) table_->reloadData();
        },
        alive_);
}

int ExEditTableSource::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    if (actions_.segment() == kValuesSegment) return static_cast<int>(logVals_.size());
    // The extra row is the one for adding an activity: three activities give four rows, and an
    // empty list still shows one.
    if (actions_.segment() == kMetsSegment) return static_cast<int>(exMetsFlat_.size()) + 1;
    return 0;
}

std::optional<double> ExEditTableSource::heightForRow(ui::TableView& /*table*/,
                                                      const ui::IndexPath& path) {
    if (actions_.segment() == kValuesSegment && path.row < static_cast<int>(logVals_.size()))
        return ExLogValsLogic::rowHeight(logVals_[static_cast<size_t>(path.row)].bit);
    if (actions_.segment() == kMetsSegment)
        return exMetsFlat_.isAddRow(static_cast<size_t>(path.row)) ? 50 : 63;
    return std::nullopt;
}

std::shared_ptr<ui::TableViewCell> ExEditTableSource::cellForRow(ui::TableView& table,
                                                                 const ui::IndexPath& path) {
    if (actions_.segment() == kValuesSegment && path.row < static_cast<int>(logVals_.size()))
        return logValCell(table, path.row);
    // Everything that isn't a value row ends up here. This relies on numberOfRows giving no rows
    // for other segments, because metCell takes the row as an index into the activities.
    return metCell(table, path.row);
}

// A new cell is made on each call, so the handlers below can keep row and bit by value without a
// reused cell making them stale. Both stay right only until the list changes, which needs a
// reload.
std::shared_ptr<ui::TableViewCell> ExEditTableSource::logValCell(ui::TableView& table, int row) {
    const auto& entry = logVals_[static_cast<size_t>(row)];
    const std::int32_t bit = entry.bit;
    const double h = ExLogValsLogic::rowHeight(bit);
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default,
                                                    ExLogValsLogic::reuseIdentifier(bit));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const double w = table.bounds().width;
    cell->setFrame({0, 0, w, h});
    cell->contentView().setFrame({0, 0, w, h});
    auto sw = std::make_shared<ui::Switch>(gfx::Rect{0, 0, 60, 30});
    // The size is read back from the switch. If it is 60 by 30 in a row 320 wide and 44 high, it
    // lands at x 252 and y 7, leaving 8 at the right edge.
    sw->setFrame({w - 8 - sw->frame().width, std::round((h - sw->frame().height) / 2),
                  sw->frame().width, sw->frame().height});
    sw->setTag(2);
    sw->setIdentifier("swVal" + std::to_string(bit));
    {
        // switched returns at once while updatingGUI_ is set, so showing the stored value can't be
        // taken for a change and saved again.
        KVUpdatingGUI updating(updatingGUI_);
        sw->setOn((logic_.ex().logvals & bit) != 0);
        // A row whose tag is 0 shows its value but can't be switched.
        sw->setEnabled(entry.tag != 0);
    }
    sw->addTarget(this, ui::ValueChanged, [this, bit](ui::Control& c) {
        switched(bit, static_cast<ui::Switch&>(c).isOn());
    });
    cell->contentView().addSubview(sw);
    double labelRight = sw->frame().x - 8;
    if (ExLogValsLogic::hasOptionButton(bit)) {
        // In a row 44 high the button is 33 high at y 5.5. With the switch at x 252 it spans 198
        // to 243, which leaves 9 before the switch.
        const double bh = h < 33 ? 32 : 33;
        auto button = ctx_.ui.controlFactory().tableButtonWithFrame(
            {sw->frame().x - 54, (h - bh) / 2, 45, bh},
            ExLogValsLogic::optionTitle(bit, logic_.ex()), gfx::Font::boldSystem(14), this,
            [this, row, bit](ui::Control&) {
                // Noted before the dialog opens, so that optionChosen knows which row to refresh.
                optionRow_ = row;
                actions_.openOption(bit);
            },
            3);
        button->setIdentifier("btnOpt" + std::to_string(bit));
        fitOptionButtonToTitle(*button);
        // Visibility is settled when the cell is built, so after a flip of the switch the row must
        // be built again to show or hide the button.
        button->setHidden(!sw->isOn());
        cell->contentView().addSubview(button);
        // Measured after the fitting, as a wide title moves the left edge. The label leaves this
        // room even while the button is hidden.
        labelRight = button->frame().x - 8;
    }
    const int part = ExLogValsLogic::stripPart(bit);
    if (part >= 0 && logic_.tmpExType == ExEditLogic::kWeights) {
        // The three exclusive weight values are marked as one group.
        auto strip = std::make_shared<SupsetHdrView>(gfx::Rect{0, -1, 5, h + 2});
        strip->setTag(4);
        strip->setAutoresizingMask(ui::FlexibleHeight);
        const int scheme = ctx_.ui.theme().scheme();
        strip->setColorTint(scheme == 0 ? 3 : scheme == 1 ? 2 : 5);
        strip->setContentMode(part == 0   ? ui::ContentMode::Top
                              : part == 1 ? ui::ContentMode::Center
                                          : ui::ContentMode::Bottom);
        cell->contentView().addSubview(strip);
    }
    // A label of the row's own: the cell lays its text label out across the whole row, under
    // the option button and the switch.
    const double x = part >= 0 ? 9 : 8;
    // Ends 8 short of the option button, or of the switch when there is no button. With a button
    // at 198 and x at 9 the label is 181 wide.
    auto name = std::make_shared<ui::Label>(gfx::Rect{x, 0, labelRight - x, h});
    name->setTag(5);
    name->setFont(gfx::Font::system(17));
    name->setText(entry.name);
    name->setNumberOfLines(LogVal::isWeight(bit) ? 2 : 1);
    cell->contentView().addSubview(name);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ExEditTableSource::metCell(ui::TableView& table, int row) {
    const bool add = exMetsFlat_.isAddRow(static_cast<size_t>(row));
    // The add row has no entry in items(), so it must be told apart before the list is indexed.
    // The pointer is borrowed from exMetsFlat_ and used only during this call.
    const MetItem* item = add ? nullptr : exMetsFlat_.items()[static_cast<size_t>(row)].get();
    const bool child = item && item->getParent();
    const KVTheme& theme = ctx_.ui.theme();
    auto cell = std::make_shared<AltReorderPicTableViewCell>(ui::TableViewCell::Style::Default,
                                                             add     ? "metAdd"
                                                             : child ? "metAdj"
                                                                     : "metBase");
    cell->setIsDark(theme.isDark());
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const double w = table.bounds().width;
    const double h = add ? 50 : 63;
    cell->setFrame({0, 0, w, h});
    cell->contentView().setFrame({0, 0, w, h});
    if (add) {
        cell->textLabel().setFrame({15, 0, w - 55, h});
        cell->textLabel().setText(fnd::localized("exCalActivity"));
        auto info = std::make_shared<ui::Button>(gfx::Rect{w - 40, 0, 40, h});
        info->setIdentifier("btnMetInfo");
        for (unsigned state : {ui::StateNormal, ui::StateHighlighted, ui::StateDisabled})
            info->setImage(KVImages::named(theme.themedImName("BtnInfo.png")), state);
        info->setAutoresizingMask(ui::FlexibleLeftMargin);
        info->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.explainMets(); });
        cell->contentView().addSubview(info);
        return cell;
    }
    const double x = child ? 35 : 15;
    // The name ends where the value label begins, whatever the indent: in a row 320 wide a child
    // runs from 35 for 230 and a base activity from 15 for 250, both up to 265.
    cell->textLabel().setFrame({x, 0, w - 40 - x - 15, h});
    cell->textLabel().setNumberOfLines(3);
    cell->textLabel().setText(item->name);
    if (child) cell->textLabel().setTextColor(theme.clrGreyText);
    auto met = std::make_shared<ui::Label>(gfx::Rect{w - 55, 0, 40, h});
    met->setTag(11);
    met->setFont(gfx::Font::system(16));
    met->setTextColor(theme.clrGreyText);
    met->setTextAlignment(gfx::TextAlignment::Right);
    // The content view narrows while the table is edited: the value keeps to its right edge.
    met->setAutoresizingMask(ui::FlexibleLeftMargin);
    char value[32];
    // Shows the activity's value corrected for the person's gender, age, height and weight, while
    // item->met itself stays unchanged. One decimal is kept, so 3.46 reads 3.5.
    std::snprintf(value, sizeof value, "%.1f",
                  MetItem::correctMet(item->met, logic_.gender, logic_.age, logic_.heightCm,
                                      logic_.bodyWeightKg));
    met->setText(value);
    cell->contentView().addSubview(met);
    return cell;
}

void ExEditTableSource::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                        const ui::IndexPath& path) {
    // A selected cell keeps the background it already has.
    if (!cell.isSelected()) cell.setBackgroundColor(ctx_.ui.theme().rowBgndColor(path.row));
    cell.setLayoutMargins({0, 0, 0, 0});
}

ui::TableViewCell::EditingStyle ExEditTableSource::editingStyleForRow(ui::TableView& /*table*/,
                                                                      const ui::IndexPath& path) {
    // Value rows are changed by their switches alone, so they offer neither insert nor delete.
    if (actions_.segment() != kMetsSegment) return ui::TableViewCell::EditingStyle::None;
    switch (exMetsFlat_.editingStyle(static_cast<size_t>(path.row))) {
        case ExMetsFlat::Editing::Insert:
            return ui::TableViewCell::EditingStyle::Insert;
        case ExMetsFlat::Editing::Delete:
            return ui::TableViewCell::EditingStyle::Delete;
        case ExMetsFlat::Editing::None:
            break;
    }
    return ui::TableViewCell::EditingStyle::None;
}

bool ExEditTableSource::canMoveRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return actions_.segment() == kMetsSegment && exMetsFlat_.canMove(static_cast<size_t>(path.row));
}

ui::IndexPath ExEditTableSource::targetIndexPathForMove(ui::TableView& /*table*/,
                                                        const ui::IndexPath& from,
                                                        const ui::IndexPath& proposed) {
    // The proposed row is only a wish: exMetsFlat_ decides where the dragged row may land, and the
    // section stays the one it came from.
    return {from.section, static_cast<int>(exMetsFlat_.moveTarget(
                              static_cast<size_t>(from.row), static_cast<size_t>(proposed.row)))};
}

// Turns the flat list back into the exercise's own metItems. The defaults for its defMET codes go
// in as well, and they are an empty list when there is no model or it finds none. Callers change
// exMetsFlat_ first and call saved afterwards, or the old activities would be kept.
void ExEditTableSource::applyMetItems() {
    KVModel* kv = ctx_.data.kv();
    ExMetsFlat::Items defaults;
    if (kv)
        if (auto items = kv->exercises().exMetItemsForCodes(logic_.ex().defMET(), true))
            defaults = *items;
    logic_.ex().metItems = exMetsFlat_.apply(defaults);
}

void ExEditTableSource::moveRow(ui::TableView& /*table*/, const ui::IndexPath& from,
                                const ui::IndexPath& to) {
    exMetsFlat_.move(static_cast<size_t>(from.row), static_cast<size_t>(to.row));
    applyMetItems();
    actions_.saved();
    // Listed again from what was just stored, so the rows show the exercise's activities and not
    // merely the result of the drag. The reload comes later, once the table is done with this
    // move.
    exMetsFlat_.list(*logic_.ex().metItems);
    reloadLater();
}

void ExEditTableSource::commitEditingStyle(ui::TableView& table,
                                           ui::TableViewCell::EditingStyle style,
                                           const ui::IndexPath& path) {
    if (actions_.segment() != kMetsSegment) return;
    if (style == ui::TableViewCell::EditingStyle::Insert) {
        // Adding only asks the screen for an activity; neither the list nor the table changes
        // here.
        actions_.addMet();
        return;
    }
    // One deletion can take several rows with it, and all of them must leave the table together.
    // The list is already shorter when deleteRows runs, so numberOfRows agrees: five activities
    // less two go from six rows to four.
    const auto removed = exMetsFlat_.remove(static_cast<size_t>(path.row));
    if (removed.empty()) return;
    std::vector<ui::IndexPath> rows;
    for (size_t r : removed) rows.push_back({path.section, static_cast<int>(r)});
    table.deleteRows(rows, ui::TableView::RowAnimation::Fade);
    // Read before saved runs, so it tells of this removal whatever the screen does to the list
    // afterwards.
    const bool emptied = exMetsFlat_.size() == 0;
    applyMetItems();
    actions_.saved();
    if (emptied) reloadLater();
}

void ExEditTableSource::switched(std::int32_t bit, bool on) {
    if (updatingGUI_) return;
    Exercise& ex = logic_.ex();
    // The new state is worked out from the exercise's present one and then written back whole, as
    // switching one value may change others, such as the exclusive weight values.
    ExLogValsLogic::apply(ExLogValsLogic::switched(ExLogValsLogic::stateOf(ex), bit, on), ex);
    actions_.saved();
    if (KVModel* kv = ctx_.data.kv()) kv->dbProp("exvalsdrtex", std::to_string(ex.idn));
    // The screen takes over for calories, so no reload is started from here.
    if (bit == LogVal::Calories) {
        actions_.caloriesSwitched();
        return;
    }
    // All rows are reloaded, not just the switched one, because other switches and option buttons
    // may have changed too. For weight values this waits a moment.
    if (LogVal::isWeight(bit))
        reloadLater();
    else if (table_)
        table_->reloadData();
}

void ExEditTableSource::optionChosen() {
    // The row is -1 until an option button has been pressed, and then there is nothing to refresh.
    // Reloading builds the cell anew, which also fits the button to its new title.
    if (optionRow_ >= 0 && table_)
        table_->reloadRows({{0, optionRow_}}, ui::TableView::RowAnimation::None);
}
