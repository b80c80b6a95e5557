/*
 * Binds the goal dialog's controls to the working record in logic_ and draws them back from it. A
 * switch, a unit choice, a picked date or typed text goes into logic_ as it happens, so ending an
 * edit only has to close the picker and redraw. While updatingGUI_ is set the edit handlers ignore
 * events, because the controller itself is writing to the controls. pickedField_ marks the field
 * in edit and decides which end-of-edit calls count. The table can be moved only after the first
 * layout pass has recorded its resting place.
 */
#include "Classes/measure/GoalEditController.h"

#include <cmath>
#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextEditing.h"
#include "Platform/ui/TextField.h"

namespace {

// Indexed by GoalEditLogic::Part, so the order must match it. layoutOutlets builds the outlet
// names from these, such as "cellStart" or "edtShort1", so a changed name no longer finds its
// view.
const char* const kGoalEditPartNames[] = {"Start", "Short", "Long"};
// A hidden view tagged so is never shown with its part's data.
constexpr int kGoalEditHiddenForGood = 1;
// How far the rows move up on a phone so that the edited part stays above the keyboard.
constexpr double kGoalEditLift[] = {15, 115, 215};
// A tablet popover of this height or less counts as short in viewDidLayoutSubviews.
constexpr double kGoalEditPadMinHeight = 479;
// The table top asked of moveTable in a short popover: with a resting top of 44 the rows scroll up
// by 44 + 30 = 74.
constexpr double kGoalEditPadShortY = -30;

// The day from which the short-term and long-term default dates count, 60 and 365 days on.
double goalEditToday(const KVScreenContext& ctx) {
    KVModel* kv = ctx.data.kv();
    return kv ? kv->tdDate() : WsUtils::dateRemoveTime(0);
}

}  // namespace

GoalEditController::GoalEditController(const KVScreenContext& context, MsrGoalStruct& goalRef,
                                       int msrType, std::string name, int units)
    : KVMessageController("GoalEdit", context),
      goalRef_(goalRef),
      logic_(goalRef, msrType, units, goalEditToday(context)),
      name_(std::move(name)) {
    // In this slot the goal can be looked at but not changed: fields, part switches and OK are
    // disabled in viewDidLoad. The unit choice stays usable, as it alters only how values are
    // shown.
    readOnly_ = context.data.prefsRef().fileId == KVPrefs::kFriendSlot;
}

GoalEditController::~GoalEditController() = default;

// The views that come and go with the part's switch. The caption and the switch itself are left
// out, so a part that is off can still be named and switched on.
std::vector<ui::View*> GoalEditController::PartViews::dataViews() const {
    return {dateCaption.get(), date.get(),   valueCaption.get(), value1.get(),
            unit1.get(),       value2.get(), unit2.get()};
}

std::vector<ui::Outlet> GoalEditController::layoutOutlets() {
    std::vector<ui::Outlet> outlets = {ui::outlet("vTtlBgnd", vTtlBgnd),
                                       ui::outlet("lblName", lblName),
                                       ui::outlet("btnCancel", btnCancel),
                                       ui::outlet("btnSave", btnSave),
                                       ui::outlet("tbl", tbl),
                                       ui::outlet("vTblHdr", vTblHdr),
                                       ui::outlet("sgmUnit", sgmUnit),
                                       ui::optionalOutlet("vUnitsUnder", vUnitsUnder),
                                       ui::outlet("lblStartDescr", lblStartDescr)};
    // Each part contributes the same ten outlets, told apart by the part name and, for the value
    // fields and units, a trailing 1 or 2.
    for (int i = 0; i < GoalEditLogic::kParts; ++i) {
        const std::string p = kGoalEditPartNames[i];
        auto& v = parts_[static_cast<size_t>(i)];
        outlets.push_back(ui::outlet("cell" + p, v.cell));
        outlets.push_back(ui::outlet("lbl" + p, v.caption));
        outlets.push_back(ui::outlet("sw" + p, v.sw));
        outlets.push_back(ui::outlet("lbl" + p + "Date", v.dateCaption));
        outlets.push_back(ui::outlet("edt" + p + "Date", v.date));
        outlets.push_back(ui::outlet("lbl" + p + "Val", v.valueCaption));
        outlets.push_back(ui::outlet("edt" + p + "1", v.value1));
        outlets.push_back(ui::outlet("lbl" + p + "Unit1", v.unit1));
        outlets.push_back(ui::outlet("edt" + p + "2", v.value2));
        outlets.push_back(ui::outlet("lbl" + p + "Unit2", v.unit2));
    }
    return outlets;
}

// ---------------------------------------------------------------- life cycle

void GoalEditController::viewDidLoad() {
    if (layoutFailed()) return;
    if (!ui::Device::isTablet())
        KVScreenUtils::addStatusBarBgndToView(
            view(), tbl.get(), {vTtlBgnd.get(), lblName.get(), btnCancel.get(), btnSave.get()},
            ui::Device::profile().isNotched);
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    sgmUnit->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
        // Weights and lengths are kept in kg and cm whatever is chosen here, so a unit change
        // leaves the record alone. The entry limits and the shown numbers depend on the unit, and
        // both are renewed.
        if (updatingGUI_) return;
        logic_.setUnits(sgmUnit->selectedSegmentIndex());
        declareEntries();
        showSections();
    });
    const bool time = logic_.isTime();
    const bool phone = !ui::Device::isTablet();
    for (int i = 0; i < GoalEditLogic::kParts; ++i) {
        auto& v = parts_[static_cast<size_t>(i)];
        const auto part = static_cast<Part>(i);
        // The switch is captured as a plain pointer: its own handler holding a shared_ptr to it
        // would keep it alive in a cycle.
        v.sw->addTarget(this, ui::ValueChanged, [this, part, sw = v.sw.get()](ui::Control&) {
            if (updatingGUI_) return;
            logic_.setOn(part, sw->isOn());
            showSections();
        });
        for (auto* f : {v.date.get(), v.value1.get(), v.value2.get()}) {
            f->setDelegate(this);
            f->setEnabled(!readOnly_);
        }
        for (auto* f : {v.value1.get(), v.value2.get()})
            f->addTarget(this, ui::EditingChanged,
                         [this](ui::Control& c) { valueChanged(static_cast<ui::TextField&>(c)); });
        v.sw->setEnabled(!readOnly_);
        // The field that takes decimals: the seconds of a time, otherwise the single value field.
        // Minutes are whole and keep the layout's keyboard.
        ui::TextField& typed = *(time ? v.value2 : v.value1);
        if (phone) typed.setKeyboardType(ui::KeyboardType::DecimalPad);
    }
    declareEntries();
    btnSave->setEnabled(!readOnly_);

    updatingGUI_ = true;
    tbl->setBackgroundColor(gfx::Color::clear());
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    lblName->setText(fnd::localized("Goal"));
    for (int i = 0; i < GoalEditLogic::kParts; ++i) {
        auto& v = parts_[static_cast<size_t>(i)];
        v.caption->setText(fnd::localized(i == 0   ? "msrGoalStrt"
                                          : i == 1 ? "msrGoalST"
                                                   : "msrGoalLT"));
        v.dateCaption->setText(fnd::localized("Date"));
        v.valueCaption->setText(fnd::localized("Value"));
        if (time) {
            v.unit1->setText(fnd::localized("min"));
            v.unit2->setText(fnd::localized("sec"));
            continue;
        }
        // Only a time needs a second field and the fixed unit labels. The tag makes showSections
        // pass these views over, which would otherwise show them again when the part is switched
        // on.
        for (auto* hidden :
             {static_cast<ui::View*>(v.unit1.get()), static_cast<ui::View*>(v.value2.get()),
              static_cast<ui::View*>(v.unit2.get())}) {
            hidden->setHidden(true);
            hidden->setTag(kGoalEditHiddenForGood);
        }
        gfx::Rect d = v.date->frame();
        d.width += 20;
        v.date->setFrame(d);
        gfx::Rect f = v.value1->frame();
        // The value field moves clear of the widened date and ends 20 short of the switch's right
        // edge. With x 100 and a switch ending at 300 it becomes x 120, width 160.
        f.x += 20;
        f.width = v.sw->frame().maxX() - f.x - 20;
        v.value1->setFrame(f);
    }
    lblStartDescr->setText(formatText(fnd::localized("msrGoalStrtDescr"), {name_}));
    const auto unitKeys = logic_.unitKeys();
    sgmUnit->setTitle(unitKeys ? fnd::localized(unitKeys->first) : "", 0);
    sgmUnit->setTitle(unitKeys ? fnd::localized(unitKeys->second) : "", 1);
    // Kinds with no pair of units keep the control in place, but blank, dimmed and disabled.
    sgmUnit->setEnabled(unitKeys.has_value());
    sgmUnit->setAlpha(unitKeys ? 1 : 0.75);
    updatingGUI_ = false;

    showData();
    tbl->setTableHeaderView(vTblHdr);
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100});
    footer->setBackgroundColor(gfx::Color::clear());
    tbl->setTableFooterView(footer);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->reloadData();
}

void GoalEditController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // The first pass is the earliest point where the table's laid-out frame is read. laidOut_ must
    // be set before schemeDidChange, which moves the table only when it is.
    if (!laidOut_) {
        laidOut_ = true;
        defY_ = tbl->frame().y;
        defH_ = tbl->frame().height;
        schemeDidChange();
    }
    fixNavItemSize();
    // A phone stops here: its lift is set when an edit begins, and a later layout pass must not
    // undo it.
    if (!ui::Device::isTablet()) return;
    // A short popover (the keyboard is up) shows the parts from under the title.
    if (view().bounds().height <= kGoalEditPadMinHeight) {
        if (defY_ != kGoalEditPadShortY) moveTable(kGoalEditPadShortY);
    } else {
        moveTable(defY_);
    }
}

// From here until viewWillDisappear table moves are animated; those made while the screen is being
// set up jump into place.
void GoalEditController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    screenDidAppear(false);
}

// Ends the picker session with the screen, since its actions call back into this controller.
void GoalEditController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    if (picker_) picker_->end();
}

// A size change restyles the screen and returns the rows to their resting place, whatever lift
// they had.
void GoalEditController::viewWillTransitionToSize(gfx::Size /*size*/) {
    if (isViewLoaded()) schemeDidChange();
}

// Can be called before the view is loaded or laid out: without a view it does nothing, and before
// the first layout it styles without moving the table.
void GoalEditController::schemeDidChange() {
    if (!isViewLoaded() || layoutFailed()) return;
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    const auto& factory = context().ui.controlFactory();
    for (auto& v : parts_)
        for (auto* l : {v.caption.get(), v.dateCaption.get(), v.valueCaption.get(), v.unit1.get(),
                        v.unit2.get()})
            factory.initHdrLbl(*l);
    // Drawn as the captions are, which read on every background.
    factory.initHdrLbl(*lblStartDescr);
    lblStartDescr->setFont(gfx::Font::system(13));
    sgmUnit->setTintColor(context().ui.theme().clrSegmentTint);
    if (laidOut_) moveTable(defY_);
}

// ---------------------------------------------------------------- showing the record

void GoalEditController::showData() {
    updatingGUI_ = true;
    // Without a pair of units no segment is selected.
    if (logic_.unitKeys()) sgmUnit->setSelectedSegmentIndex(logic_.units());
    for (int i = 0; i < GoalEditLogic::kParts; ++i)
        parts_[static_cast<size_t>(i)].sw->setOn(logic_.isOn(static_cast<Part>(i)));
    updatingGUI_ = false;
    showSections();
}

void GoalEditController::showSections() {
    // The flag is put back as found rather than cleared, so that a caller's own guard outlasts
    // this call.
    const bool wasUpdating = updatingGUI_;
    updatingGUI_ = true;
    KVSegmentUtils::segmentUnderline(sgmUnit.get(), vUnitsUnder.get());
    for (int i = 0; i < GoalEditLogic::kParts; ++i) {
        auto& v = parts_[static_cast<size_t>(i)];
        const auto part = static_cast<Part>(i);
        const bool on = logic_.isOn(part);
        for (auto* dv : v.dataViews())
            if (dv->tag() != kGoalEditHiddenForGood) dv->setHidden(!on);
        // The description stands in for the start's fields while the start is off.
        if (part == GoalEditLogic::kStart) lblStartDescr->setHidden(on);
        if (!on) continue;
        v.date->setText(dateText(logic_.date(part)));
        // A time is split over both fields: 125.5 seconds show as 2 minutes and 5.5 seconds.
        if (logic_.isTime()) {
            KVNumberFields::showNot0Int(static_cast<std::int32_t>(logic_.firstFieldValue(part)),
                                        *v.value1, true);
            KVNumberFields::showNot0Double(logic_.secondFieldValue(part),
                                           GoalEditLogic::kSecondPrecision, *v.value2, true);
        } else {
            KVNumberFields::showNot0Double(logic_.firstFieldValue(part),
                                           GoalEditLogic::kFirstPrecision, *v.value1, true);
        }
    }
    updatingGUI_ = wasUpdating;
}

std::string GoalEditController::dateText(double date) const {
    // Zero means no date, as for a start switched on with nothing logged; its field stays empty
    // instead of showing the date that 0 stands for.
    if (date == 0) return {};
    return fnd::DateFormatter::withPattern(context().data.dateFormats().fmtDtWdMed).format(date);
}

std::shared_ptr<ui::TableViewCell> GoalEditController::cellForRow(ui::TableView& /*table*/,
                                                                  const ui::IndexPath& path) {
    // A row outside the three parts gets the nearest part's cell instead of reading past the
    // array.
    const auto row = static_cast<size_t>(std::clamp(path.row, 0, GoalEditLogic::kParts - 1));
    auto cell = parts_[row].cell;
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(gfx::Color::clear());
    return cell;
}

// Gives -1 for a null field too once the layout is bound, so handlers can pass pickedField_
// without checking it first.
int GoalEditController::partOf(const ui::TextField* field) const {
    for (int i = 0; i < GoalEditLogic::kParts; ++i) {
        const auto& v = parts_[static_cast<size_t>(i)];
        if (field == v.date.get() || field == v.value1.get() || field == v.value2.get()) return i;
    }
    return -1;
}

bool GoalEditController::isDateField(const ui::TextField* field) const {
    const int i = partOf(field);
    return i >= 0 && field == parts_[static_cast<size_t>(i)].date.get();
}

// ---------------------------------------------------------------- editing

void GoalEditController::setRange(std::optional<PlausibleRange> range) {
    logic_.setRange(range, name_);
    if (isViewLoaded()) declareEntries();
}

// Has to run again after each change of range or unit, because the declared ends are in the unit
// shown.
void GoalEditController::declareEntries() {
    for (auto& v : parts_)
        if (auto* typed = (logic_.isTime() ? v.value2 : v.value1).get())
            typed->setNumberEntry(logic_.valueEntry());
}

void GoalEditController::saveAction() {
    // Ends the open edit first, which also redraws the fields, so the checks below read the texts
    // as showData leaves them.
    if (pickedField_) btnPickerOKAction();
    // Whatever set a field's text, nothing of a text that is no number is saved.
    for (auto& v : parts_) {
        const int i = partOf(v.value1.get());
        if (i < 0 || !logic_.isOn(static_cast<Part>(i))) continue;
        // The first refusal stops the save with the dialog still open and the caller's record
        // untouched. Parts that are off are not checked.
        if (auto why = logic_.refusal(v.value1->text(), v.value2->text())) {
            QZAlertManage::alert("", *why, nullptr, fnd::localized("OK"), {})->show();
            return;
        }
    }
    logic_.saveInto(goalRef_);
    closeWithResult(0);
}

// Handles a tap on any of the nine fields. updatingGUI_ stays set while the editors change over,
// so events they cause are not taken as input.
bool GoalEditController::textFieldShouldBeginEditing(ui::TextField& field) {
    const int i = partOf(&field);
    if (updatingGUI_ || i < 0 || readOnly_) return false;
    updatingGUI_ = true;
    if (pickedField_) pickedField_->setTextColor(gfx::Color::black());
    // Set before pickDate makes another field resign: textFieldDidEndEditing then sees that the
    // edit has moved on and does not close the new session.
    pickedField_ = &field;
    const auto part = static_cast<Part>(i);
    const bool date = isDateField(&field);
    if (date)
        pickDate(part);
    else
        typeValue();
    // The resting top cancels out in moveTable, leaving the lift as the scroll offset: 115 for the
    // short-term part.
    if (!ui::Device::isTablet()) moveTable(defY_ - kGoalEditLift[i]);
    updatingGUI_ = false;
    showSections();
    // A date field refuses the keyboard, since the date picker is its editor.
    return !date;
}

// Value fields give up the keyboard first, to make way for the picker. The field's blue text marks
// it as the one being picked until the edit ends.
void GoalEditController::pickDate(Part part) {
    auto* field = parts_[static_cast<size_t>(part)].date.get();
    for (auto& v : parts_)
        for (auto* f : {v.value1.get(), v.value2.get()})
            if (f->isEditing()) f->resignFirstResponder();
    field->setTextColor(context().ui.theme().clrBlueText);
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(context().ui.pickers());
    KVPickerSession::DateSetup setup;
    setup.mode = ui::DatePicker::Mode::Date;
    // A part with no date yet opens the picker on its default; the record takes a date only when
    // the picker reports a change.
    setup.value = logic_.date(part) != 0 ? logic_.date(part) : logic_.defaultDate(part);
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    actions.changed = [this] { dtpDateChangedAction(); };
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {215, 215, 100, 37};
    // Buttons not in use are parked off the left edge: x -170 plus width 165 ends at -5.
    bar.frmCancel = bar.frmNow = bar.frmType = {-170, 215, 165, 37};
    picker_->beginDate(nullptr, std::move(setup), std::move(actions), std::move(bar));
}

void GoalEditController::typeValue() {
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(context().ui.pickers());
    // A tablet types without a bar, so a date picker left from an earlier field only has to be
    // closed.
    if (ui::Device::isTablet()) {
        picker_->end();
        return;
    }
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {215, 215, 100, 37};
    bar.frmCancel = bar.frmNow = bar.frmType = {-170, 215, 165, 37};
    // No field given: the screen keeps the field's text, the session only the bar.
    picker_->beginTyping(nullptr, std::move(actions), std::move(bar));
}

void GoalEditController::dtpDateChangedAction() {
    const int i = partOf(pickedField_);
    if (updatingGUI_ || i < 0 || !isDateField(pickedField_)) return;
    // The time of day is cut off, so goal dates are whole days like the defaults.
    const double day = WsUtils::dateRemoveTime(context().ui.pickers().dtp().date());
    logic_.setDate(static_cast<Part>(i), day);
    pickedField_->setText(dateText(day));
}

// Ends any edit, of a date or a value. It stores nothing, because each change is already in
// logic_, and it is harmless to call with no field picked.
void GoalEditController::btnPickerOKAction() {
    ui::TextField* field = pickedField_;
    // Cleared before the field resigns: resigning can lead back here through
    // textFieldDidEndEditing, and that inner call then finds no field and goes no further round.
    pickedField_ = nullptr;
    if (field) field->setTextColor(gfx::Color::black());
    if (picker_ && picker_->isActive()) picker_->end();
    if (field && field->isEditing()) field->resignFirstResponder();
    moveTable(defY_);
    showData();
}

void GoalEditController::textFieldDidEndEditing(ui::TextField& field) {
    // A field that ends because another was picked is ignored; closing here would end the new
    // field's session.
    if (!pickedField_ || pickedField_ == &field) btnPickerOKAction();
}

bool GoalEditController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) {
    // Deletions always pass, so a text that is too long or malformed can still be shortened.
    if (replacement.empty()) return true;
    if (isDateField(&field)) return true;
    if (!ui::takesNumberEdit(field.text(), range, replacement, {})) return false;
    const int i = partOf(&field);
    if (i < 0) return false;
    const bool first = &field == parts_[static_cast<size_t>(i)].value1.get();
    const auto limit = first ? logic_.firstFieldLimit() : GoalEditLogic::kSecondFieldLimit;
    // The length the text would have after the edit, in UTF-16 units. Replacing one character of
    // the minutes "120" with "45" gives 3 - 1 + 2 = 4, over the limit of 3, and is refused.
    const auto after = static_cast<std::size_t>(utf16Length(field.text()) -
                                                static_cast<std::int32_t>(range.length) +
                                                utf16Length(replacement));
    return after <= limit;
}

bool GoalEditController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void GoalEditController::valueChanged(ui::TextField& field) {
    const int i = partOf(&field);
    if (updatingGUI_ || i < 0) return;
    field.setPlaceholder("");
    const auto& v = parts_[static_cast<size_t>(i)];
    // Both texts are passed whichever field changed, because a time is made up of the two.
    logic_.typed(static_cast<Part>(i), v.value1->text(), v.value2->text());
}

// Takes the top the rows should appear at and scrolls by the difference from the resting top, so
// defY_ itself scrolls back to 0. The table's frame is not changed.
void GoalEditController::moveTable(double y) {
    if (!tbl || !laidOut_) return;
    // The rows move under the title within the table, so the title stays whole above them.
    tbl->setContentOffset({0, defY_ - y}, canAnimate_);
}
