/*
 * Shows one switch row per group entry and feeds what the user does back into logic_, which
 * applies the rules and holds the choices. Cells are a mere picture of logic_'s entries: after a
 * change the affected switch or the whole table is filled again from them. Save hands the choices
 * to logic_.save() and then lets the side's subclass decide where to go. The table's frame from
 * the first layout is the baseline that the keyboard handlers move away from and return to.
 * updatingGUI_ is the shared guard that keeps the code's own changes of a field or switch from
 * being taken for the user's.
 */
#include "Classes/routines/FavSelectGrpController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/WkFavSide.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVHints.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

// These tags find the controls again in a reused cell. A cell has either a label or a field
// besides its switch, so the lookups test for null and skip the missing one.
constexpr int kTagLabel = 1;
constexpr int kTagField = 2;
constexpr int kTagSwitch = 3;
// Between the hint bubble and the switch it speaks about.
constexpr double kHintGap = 4;

}  // namespace

template <class Side>
FavSelectGrpController<Side>::FavSelectGrpController(const KVScreenContext& context)
    : KVScreen("TableViewGrouped", context), logic_(context) {
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, 50, 30});
    btnSave_ = ctx_.ui.controlFactory().buttonBarDoneWithTitle(
        fnd::localized("tbSave"), 0, 50, this, [this](ui::Control&) { saveAction(); });
    btnSave_->setIdentifier("btnSave");
    right->addSubview(btnSave_);
    // Without a current item the title is an empty string.
    const auto item = Side::current(ctx_);
    titleView_ = ctx_.nav.navigationItem(navigationItem(), item ? item->name : std::string(),
                                         Side::kChooserHelpTopic, 3, right);
}

template <class Side>
FavSelectGrpController<Side>::~FavSelectGrpController() {
    // The watch's callbacks capture this, so it must not outlive the screen, even if
    // viewWillDisappear never ran.
    keyboard_.stop();
}

template <class Side>
std::vector<ui::Outlet> FavSelectGrpController<Side>::layoutOutlets() {
    return {ui::outlet("tbl", tbl)};
}

template <class Side>
void FavSelectGrpController<Side>::viewDidLoad() {
    if (!tbl) return;
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setBackgroundColor(gfx::Color::clear());
    // makeHeader is pure virtual, so it can be called here but not from the constructor, where the
    // subclass does not exist yet.
    tbl->setTableHeaderView(makeHeader());
}

template <class Side>
std::shared_ptr<ui::Button> FavSelectGrpController<Side>::makeHeaderButton(const gfx::Rect& frame,
                                                                           const std::string& key) {
    auto b = std::make_shared<ui::Button>(frame);
    ctx_.ui.controlFactory().initBtnPg(*b);
    KVControlFactory::button(*b, fnd::localized(key));
    KVControlFactory::buttonSetNumberOfLines(*b, 2);
    return b;
}

template <class Side>
std::shared_ptr<ui::View> FavSelectGrpController<Side>::sectionHeader(
    const std::string& title) const {
    auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 30});
    auto label = std::make_shared<ui::Label>(gfx::Rect{10, 10, 300, 17});
    ctx_.ui.controlFactory().initTblSecGroupedHdrLbl(*label, 16);
    // "Группы (Избранные программы)" is wider than the phone: a few points smaller, whole.
    label->setAdjustsFontSizeToFitWidth(true);
    // The text shrinks to 70 % of the label's font size at the least.
    label->setMinimumScaleFactor(0.7);
    label->setText(title);
    header->addSubview(label);
    return header;
}

template <class Side>
std::shared_ptr<ui::View> FavSelectGrpController<Side>::viewForHeader(ui::TableView& /*table*/,
                                                                      int /*section*/) {
    return sectionHeader(sectionTitle());
}

// Controls are created once per cell and the entry's values are written on each call, since a
// reused cell still carries the previous row's name and state.
template <class Side>
std::shared_ptr<ui::TableViewCell> FavSelectGrpController<Side>::cellForRow(
    ui::TableView& table, const ui::IndexPath& path) {
    const bool isNew = path.row == FavGroupChoice<Side>::kRowNew;
    // The two kinds of cell need separate reuse names: a field cell handed to an ordinary group
    // would have no label to write the name into.
    const std::string reuse = isNew ? "FN" : "FO";
    auto cell = table.dequeueReusableCell(reuse);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, reuse);
        cell->setFrame({0, 0, 320, 48});
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        if (isNew) {
            auto field = std::make_shared<ui::TextField>(gfx::Rect{10, 9, 200, 30});
            field->setTag(kTagField);
            field->setIdentifier("edtNewGroup");
            field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
            field->setTextAlignment(gfx::TextAlignment::Left);
            field->setAdjustsFontSizeToFitWidth(false);
            field->setAutocorrects(false);
            field->setAutocapitalizes(true);
            field->setPlaceholder(fnd::localized("newGroup"));
            field->setClearsOnBeginEditing(false);
            field->setDelegate(this);
            field->addTarget(this, ui::EditingChanged, [this](ui::Control& c) {
                newNameChanged(static_cast<ui::TextField&>(c));
            });
            cell->contentView().addSubview(field);
        } else {
            auto label = std::make_shared<ui::Label>(gfx::Rect{10, 6, 200, 36});
            label->setTag(kTagLabel);
            label->setFont(gfx::Font::system(18));
            ctx_.ui.controlFactory().initTxtLbl(*label);
            cell->contentView().addSubview(label);
        }
        auto swc = std::make_shared<ui::Switch>(gfx::Rect{215, 11, 79, 27});
        swc->setTag(kTagSwitch);
        // The handler captures the screen but no row, because the same cell may later serve
        // another group; switchAction works out the row when the event comes.
        swc->addTarget(this, ui::ValueChanged, [this](ui::Control& c) { switchAction(c); });
        cell->contentView().addSubview(swc);
    }
    const auto* entry = logic_.entry(path.row);
    if (!entry) return cell;
    // Both handlers return at once while this guard is set, so filling a cell does not change the
    // choices.
    KVUpdatingGUI updating(updatingGUI_);
    auto& content = cell->contentView();
    if (auto* field = dynamic_cast<ui::TextField*>(content.viewWithTag(kTagField)))
        field->setText(entry->name);
    if (auto* label = dynamic_cast<ui::Label*>(content.viewWithTag(kTagLabel)))
        label->setText(entry->name);
    if (auto* swc = dynamic_cast<ui::Switch*>(content.viewWithTag(kTagSwitch))) {
        swc->setOn(entry->tag != 0);
        // Set on each fill and not at creation, as the cell may have come from another group: an
        // entry with idn 5 gives "swcGroup5".
        swc->setIdentifier(isNew ? "swcNew"
                           : path.row == FavGroupChoice<Side>::kRowUnsorted
                               ? "swcUnsorted"
                               : "swcGroup" + std::to_string(entry->idn));
    }
    rowBackground(*cell, path.row);
    return cell;
}

template <class Side>
void FavSelectGrpController<Side>::rowBackground(ui::TableViewCell& cell, int row) {
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(row));
}

// The colour depends on the row number, so it is applied again right before the cell is shown.
template <class Side>
void FavSelectGrpController<Side>::willDisplayCell(ui::TableView& /*table*/,
                                                   ui::TableViewCell& cell,
                                                   const ui::IndexPath& path) {
    rowBackground(cell, path.row);
}

// The row is found from the control upwards: its table cell, then that cell's index path. If
// either is missing the event is dropped.
template <class Side>
void FavSelectGrpController<Side>::switchAction(ui::Control& control) {
    if (updatingGUI_ || !tbl) return;
    auto* cell = KVGeometry::findParentTableCell(&control);
    const auto path = cell ? tbl->indexPathForCell(cell) : std::nullopt;
    if (!path) return;
    const bool on = static_cast<ui::Switch&>(control).isOn();
    // The logic may turn group 0 off as a result of this switch. It reports that with true, and
    // group 0's own cell then has to be refreshed below.
    const bool unsortedOff = logic_.switchGroup(path->row, on);
    // Switching the new group off also empties its field; the guard keeps newNameChanged from
    // treating that as typing.
    if (path->row == FavGroupChoice<Side>::kRowNew && !on) {
        KVUpdatingGUI updating(updatingGUI_);
        if (auto* field = dynamic_cast<ui::TextField*>(cell->contentView().viewWithTag(kTagField)))
            field->setText("");
    }
    if (unsortedOff) showUnsortedSwitch();
    choicesChanged();
}

// The reverse of switchAction: here the text drives the switch. The logic decides from the typed
// name whether the new group is on, and the switch in the same cell is set to match.
template <class Side>
void FavSelectGrpController<Side>::newNameChanged(ui::TextField& field) {
    if (updatingGUI_ || !tbl) return;
    const bool unsortedOff = logic_.typeNewName(field.text());
    KVUpdatingGUI updating(updatingGUI_);
    if (auto* cell = KVGeometry::findParentTableCell(&field)) {
        if (auto* swc = dynamic_cast<ui::Switch*>(cell->contentView().viewWithTag(kTagSwitch)))
            swc->setOn(logic_.entry(FavGroupChoice<Side>::kRowNew)->tag != 0);
    }
    if (unsortedOff) showUnsortedSwitch();
}

// Reads the state from the entry instead of assuming "off". If the table has no cell for the row
// there is nothing to update, as cellForRow fills it from the same entry later.
template <class Side>
void FavSelectGrpController<Side>::showUnsortedSwitch() {
    const auto* entry = logic_.entry(FavGroupChoice<Side>::kRowUnsorted);
    auto* cell = tbl ? tbl->cellForRow({0, FavGroupChoice<Side>::kRowUnsorted}) : nullptr;
    if (!entry || !cell) return;
    KVUpdatingGUI updating(updatingGUI_);
    if (auto* swc = dynamic_cast<ui::Switch*>(cell->contentView().viewWithTag(kTagSwitch)))
        swc->setOn(entry->tag != 0);
}

// Return merely closes the keyboard; the name has already reached the logic through newNameChanged
// while it was typed.
template <class Side>
bool FavSelectGrpController<Side>::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// The logic changes first, so that both the reloaded rows and the side's header read the new
// choices.
template <class Side>
void FavSelectGrpController<Side>::btnRemoveAction() {
    logic_.remove();
    if (tbl) tbl->reloadData();
    choicesChanged();
}

// The logic is told before the editor opens, and viewWillAppear asks it on the way back whether
// the rows must be rebuilt. The arguments ask for editing and for a screen on top of this one, so
// that this chooser is still there to return to.
template <class Side>
void FavSelectGrpController<Side>::btnEditAction() {
    logic_.beginEditingGroups();
    if constexpr (Side::kIsExercise)
        ctx_.open.routines.showFavExGroupsForEdit(true, false);
    else
        ctx_.open.routines.showFavWkGroupsForEdit(true, false);
}

// Editing ends before the choices are stored, and leaving comes last because it may replace this
// screen.
template <class Side>
void FavSelectGrpController<Side>::saveAction() {
    view().endEditing();
    logic_.save();
    leaveAfterSave();
}

template <class Side>
void FavSelectGrpController<Side>::viewWillAppear(bool /*animated*/) {
    // On an appearance that needs no reload the rows stay as they are, including switches changed
    // but not yet saved.
    if (!logic_.mustReload()) return;
    logic_.rebuildAfterEditing();
    if (tbl) tbl->reloadData();
    choicesChanged();
}

// Layout can run many times, but just the first pass records the frame. A later pass could catch
// the table while it is shifted for the keyboard and would make that the baseline.
template <class Side>
void FavSelectGrpController<Side>::viewDidLayoutSubviews() {
    if (!tbl || laidOut_) return;
    laidOut_ = true;
    origY_ = tbl->frame().y;
    origH_ = tbl->frame().height;
    schemeDidChange();
}

// Puts the table back at its recorded height and vertical place if something moved it; x and width
// are kept.
template <class Side>
void FavSelectGrpController<Side>::schemeDidChange() {
    if (!tbl) return;
    tbl->setSeparatorInset({0, 0, 0, 0});
    const gfx::Rect f = tbl->frame();
    if (laidOut_ && (f.y != origY_ || f.height != origH_))
        tbl->setFrame({f.x, origY_, f.width, origH_});
}

// The keyboard is watched between viewDidAppear and viewWillDisappear, so a keyboard opened for
// another screen does not move this table.
template <class Side>
void FavSelectGrpController<Side>::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    showHint();
    keyboard_.start([this](double height) { keyboardWillShow(height); },
                    [this] { keyboardWillHide(); });
    screenDidAppear();
}

template <class Side>
void FavSelectGrpController<Side>::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    screenWillDisappear();
    keyboard_.stop();
}

// Hints at group 0's switch while no group is on. It needs the row's real position, hence the call
// from viewDidAppear.
template <class Side>
void FavSelectGrpController<Side>::showHint() {
    if (logic_.anyOn() || !tbl) return;
    auto* cell = tbl->cellForRow({0, FavGroupChoice<Side>::kRowUnsorted});
    auto* swc = cell ? cell->contentView().viewWithTag(kTagSwitch) : nullptr;
    if (!swc) return;
    const gfx::Rect switchFrame = swc->convertRectTo(swc->bounds(), nullptr);
    const gfx::Rect rowFrame =
        cell->contentView().convertRectTo(cell->contentView().bounds(), nullptr);
    const std::string text = fnd::localized("AddToFavs");
    // The bubble stands in the switch's own row, just left of it, over the row's name: above
    // the row it would lie over the new group's field and switch.
    const double oneLine = KVHints::placement(text, {}, 0, 0, view().frame().width).frame.width;
    const double room = switchFrame.x - kHintGap - rowFrame.x;
    // With the row at x 0 and the switch at 215 the room is 215 - 4 - 0 = 211. A one-line width of
    // 150 puts the bubble at x 61; a width of 300 is cut to 211 and starts at x 0, wrapping inside
    // the frame.
    const double width = std::min(oneLine, room);
    const gfx::Rect frame{switchFrame.x - kHintGap - width, rowFrame.y, width, rowFrame.height};
    KVModel* kv = ctx_.data.kv();
    // Message 7 is switched off once shown, so later visits take the other branch.
    if (kv && kv->shouldShowMsg(7)) {
        ctx_.ui.showHintText(text, frame, 0, 3, 3, true, KVHints::kWrapInFrame);
        ctx_.data.setMsg(7, false);
    } else {
        ctx_.ui.showHintText(text, frame, 0, 1, 0, false, KVHints::kWrapInFrame);
    }
}

template <class Side>
void FavSelectGrpController<Side>::keyboardWillShow(double height) {
    if (!tbl || !laidOut_) return;
    const double rowHeight = std::trunc(tbl->rowHeight());
    // The position test keeps a repeated notification from shifting the table twice. With a row
    // height of 48 the shift is -38.4.
    if (!ctx_.ui.devPad() && tbl->frame().y == origY_)
        KVGeometry::moveView(tbl.get(), origH_, origY_, -0.8 * rowHeight);
    const double offset = FavGroupChoice<Side>::keyboardOffset(
        height, origH_, FavGroupChoice<Side>::kRowNew, rowHeight);
    // Scrolls further down but not back up: a table already scrolled past the needed offset stays
    // put.
    if (offset >= 1 && offset > tbl->contentOffset().y) tbl->setContentOffset({0, offset}, true);
}

template <class Side>
void FavSelectGrpController<Side>::keyboardWillHide() {
    if (!tbl || !laidOut_) return;
    const gfx::Rect f = tbl->frame();
    tbl->setFrame({f.x, origY_, f.width, origH_});
}

// The template's bodies are in this .cpp, so each side must be instantiated here; a further side
// without its own line would fail to link.
template class FavSelectGrpController<ExFavSide>;
template class FavSelectGrpController<WkFavSide>;
