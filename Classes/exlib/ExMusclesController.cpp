/*
 * Shows ExMusclesLogic's three sections as a table that stays in editing mode, and feeds the same
 * object's strings to a shared picker. The constructor copies the exercise's muscle lists into the
 * logic, and edits work on that copy until closeWithResult(0) applies it. An Insert appends a
 * proposed muscle and opens the picker, whose row changes overwrite the proposal at once; the
 * picker's Cancel removes it. The logic must change before the table is told, since the table asks
 * it for row counts and texts.
 */
#include "Classes/exlib/ExMusclesController.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/BodyTableLogic.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"

namespace {

const Exercise& exMusclesCurrent(const KVScreenContext& context) {
    static const Exercise none;
    const auto& ex = context.open.exlib.state().exercise;
    return ex ? *ex : none;
}

// The fallback is static because ExMusclesLogic keeps the tree by reference for its whole life; a
// temporary would dangle.
const Muscles& exMusclesTree(const KVScreenContext& context) {
    static const Muscles none;
    KVModel* kv = context.data.kv();
    return kv ? kv->muscles() : none;
}

// The shared picker's buttons: Cancel and OK; Now and the type control out of sight.
KVPickerSessionBar exMusclesPickerBar() {
    KVPickerSessionBar bar;
    bar.buttons = KVPickers::kCancel | KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmCancel = {5, 215, 60, 37};
    bar.frmOK = {250, 215, 65, 37};
    // The right edge is -170 + 165 = -5, so these two frames lie wholly left of the view.
    bar.frmNow = {-170, 215, 165, 37};
    bar.frmType = {-170, 215, 165, 37};
    return bar;
}

}  // namespace

ExMusclesController::ExMusclesController(const KVScreenContext& context)
    : KVMessageController("ExMuscles", context),
      logic_(exMusclesTree(context), exMusclesCurrent(context)) {}

ExMusclesController::~ExMusclesController() {
    // Members die in reverse order of declaration, so without this reset the table and the cached
    // headers would go before the picker session, whose actions capture this.
    picker_.reset();
}

std::string ExMusclesController::text(const std::string& key) const {
    return fnd::Bundle::main().localizedString(key);
}

std::vector<ui::Outlet> ExMusclesController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel), ui::outlet("btnSave", btnSave),
            ui::outlet("tbl", tbl)};
}

void ExMusclesController::viewDidLoad() {
    // The code below uses tbl, btnCancel and btnSave unchecked, which holds only when the layout
    // supplied them.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(view(), tbl.get(), {vTtlBgnd.get()},
                                          ui::Device::profile().isNotched);
    tbl->setBackgroundColor(gfx::Color::clear());
    btnCancel->setTitle(text("tbCancel"), ui::StateNormal);
    btnSave->setTitle(text("OK"), ui::StateNormal);
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { okAction(); });
    if (lblName) lblName->setText(text("exExMs"));
    tbl->setRowHeight(44);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    // Editing stays on, because the Insert and Delete controls are the only way rows are added or
    // removed here.
    tbl->setEditing(true, false);
}

void ExMusclesController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // The styling in schemeDidChange is triggered from here when keepScrollFrame answers true;
    // viewDidLoad does not call it.
    if (keepScrollFrame(tbl.get())) schemeDidChange();
    fixNavItemSize();
}

void ExMusclesController::viewWillTransitionToSize(gfx::Size /*size*/) {
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

void ExMusclesController::schemeDidChange() {
    if (layoutFailed()) return;
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    restoreScrollFrame(tbl.get());
}

void ExMusclesController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    screenDidAppear(false);
}

void ExMusclesController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    endPicker();
}

void ExMusclesController::endPicker() {
    if (picker_) picker_->end();
}

// The picker is ended first, then result 0 writes the sections into the exercise that is current
// at this moment, before the base handles the close. Any other result, or no current exercise,
// writes nothing.
void ExMusclesController::closeWithResult(std::int32_t result) {
    endPicker();
    if (result == 0)
        if (const auto& ex = context().open.exlib.state().exercise) logic_.apply(*ex);
    KVMessageController::closeWithResult(result);
}

// ---------------------------------------------------------------- table

int ExMusclesController::numberOfRows(ui::TableView& /*table*/, int section) {
    return logic_.rows(section);
}

std::shared_ptr<ui::View> ExMusclesController::viewForHeader(ui::TableView& /*table*/,
                                                             int section) {
    // The slot is taken by reference, so the view built below is cached and later calls return it.
    // Sections must be 0 to 2, as they index both this array and kKeys.
    auto& header = sectionHeaders_[static_cast<size_t>(section)];
    if (header) return header;
    static const char* const kKeys[] = {"exMssPrimTarget", "exMssPrimOther", "exMssSec"};
    // The table frames the labels it finds directly in a header: the label sits in a holder.
    header = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 30});
    auto holder = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 30});
    auto label = std::make_shared<ui::Label>(gfx::Rect{19, 0, 290, 30});
    context().ui.controlFactory().initTblSecGroupedHdrLbl(*label, 0);
    label->setText(text(kKeys[section]));
    holder->addSubview(label);
    header->addSubview(holder);
    return header;
}

std::shared_ptr<ui::TableViewCell> ExMusclesController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("c");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
        cell->setFrame({10, 0, 305, 54});
        cell->contentView().setFrame({10, 0, 305, 54});
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        context().ui.cellFactory().initSimpleCell(*cell);
    }
    // The cell setup must leave a ui::Label with tag 1 in the content view, since both branches
    // use it unchecked.
    auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1));
    const auto& theme = context().ui.theme();
    // A reused cell may have shown either kind of row, so both branches set text, font, colour and
    // identifier. Muscle 12 in section 1 gets "ms1_12".
    if (logic_.isAddRow(path.section, path.row)) {
        label->setText(text("exMsAdd"));
        label->setFont(gfx::Font::boldSystem(16));
        label->setTextColor(theme.clrLightGreyText);
        cell->setIdentifier("msAdd" + std::to_string(path.section));
    } else {
        const Muscle* ms = logic_.section(path.section)[static_cast<size_t>(path.row)];
        label->setText(ms->nameAndNic());
        label->setFont(gfx::Font::system(18));
        label->setTextColor(theme.clrText);
        cell->setIdentifier("ms" + std::to_string(path.section) + "_" + std::to_string(ms->idn));
    }
    return cell;
}

void ExMusclesController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                          const ui::IndexPath& path) {
    if (!cell.isSelected()) cell.setBackgroundColor(context().ui.theme().rowBgndColor(path.row));
    cell.setLayoutMargins({0, 0, 0, 0});
}

ui::TableViewCell::EditingStyle ExMusclesController::editingStyleForRow(ui::TableView& /*table*/,
                                                                        const ui::IndexPath& path) {
    return logic_.isAddRow(path.section, path.row) ? ui::TableViewCell::EditingStyle::Insert
                                                   : ui::TableViewCell::EditingStyle::Delete;
}

void ExMusclesController::commitEditingStyle(ui::TableView& table,
                                             ui::TableViewCell::EditingStyle style,
                                             const ui::IndexPath& path) {
    if (style == ui::TableViewCell::EditingStyle::Insert) {
        addMuscle(path.section);
        return;
    }
    // The add row has no muscle behind it; deleting it would leave the table one row short of what
    // the logic reports.
    if (logic_.isAddRow(path.section, path.row)) return;
    // The logic goes first so that the row count already matches: 3 muscles give 4 rows, and after
    // the removal numberOfRows answers 3 as the table drops one.
    logic_.remove(path.section, path.row);
    table.deleteRows({path}, ui::TableView::RowAnimation::Right);
}

void ExMusclesController::addMuscle(int section) {
    const int row = logic_.add(section);
    // A negative row means that nothing was appended, so there is no new row to show and no picker
    // to open.
    if (row < 0) return;
    tbl->reloadData();
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(context().ui.pickers());
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    setup.rows = {row};
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    actions.cancel = [this] { btnPickerCancelAction(); };
    // While beginPicker runs, didSelectRow is ignored, so a selection reported during setup cannot
    // overwrite the proposed muscle.
    updatingGUI_ = true;
    picker_->beginPicker(nullptr, std::move(setup), std::move(actions), exMusclesPickerBar());
    updatingGUI_ = false;
}

// No logic call is needed: didSelectRow has already written the choice into the section, and an
// untouched picker leaves the proposal standing.
void ExMusclesController::btnPickerOKAction() {
    endPicker();
    tbl->reloadData();
}

void ExMusclesController::btnPickerCancelAction() {
    // Takes away the entry that add appended, whatever the wheel has since made of it.
    logic_.cancelPick();
    endPicker();
    tbl->reloadData();
}

// ---------------------------------------------------------------- picker

int ExMusclesController::numberOfRows(ui::PickerView& /*picker*/, int /*component*/) {
    return static_cast<int>(logic_.pickerStrings().size());
}

std::optional<std::string> ExMusclesController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                            int /*component*/) {
    const auto& rows = logic_.pickerStrings();
    if (row < 0 || row >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<size_t>(row)];
}

std::shared_ptr<gfx::Image> ExMusclesController::imageForRow(ui::PickerView& /*picker*/, int row,
                                                             int /*component*/) {
    return KVImages::named(BodyTableLogic::picNameForRow(row));
}

// Each accepted wheel change replaces the last muscle of the section being filled and shows in the
// table before OK is pressed.
void ExMusclesController::didSelectRow(ui::PickerView& /*picker*/, int row, int /*component*/) {
    if (updatingGUI_) return;
    logic_.pick(row);
    tbl->reloadData();
}
