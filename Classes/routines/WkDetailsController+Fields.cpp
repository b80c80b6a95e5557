// The routine screen's header fields: names typed in place, split, equipment and difficulty
// chosen on the shared picker, and an edited day name kept above the keyboard. Their rules are
// in WkHdrFields.
#include <cmath>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

// Writes the field's text while the screen's own handlers stand aside.
void wkFieldsShow(ui::TextField& field, const std::string& text, bool& updatingGUI) {
    // The earlier value is put back instead of a plain false, so the helper can also run inside a
    // stretch where the flag is already up. While it is up, textFieldDidEndEditing and
    // didSelectRow return at once.
    const bool was = updatingGUI;
    updatingGUI = true;
    field.setText(text);
    updatingGUI = was;
}

}  // namespace

// Called from viewDidAppear and undone in viewWillDisappear. Only the Did moment gets a handler,
// since keyboardDidShow scrolls once the keyboard's height is known.
void WkDetailsController::attachToKeyboardAndPcr() {
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Will, nullptr);
    KVPickers& pickers = ctx_.ui.pickers();
    pickers.tiePcrTo(this, this);
    KVPickers::PcrButtonActions actions;
    actions.ok = [this](ui::Control&) { btnPickerOKAction(); };
    pickers.tiePcrButtonsTo(this, actions);
}

void WkDetailsController::detachFromKeyboard() {
    keyboard_.stop();
}

// The field resigns before the pointers are cleared, because its end-of-editing handler still
// compares itself with pickedEdt_.
void WkDetailsController::hideKeyboard() {
    if (pickedEdt_) pickedEdt_->resignFirstResponder();
    pickedEdt_ = nullptr;
    pickedField_.reset();
}

// Leaves pickedEdt_ set, so each caller decides whether to replace or drop it afterwards.
void WkDetailsController::dimPickedFields() {
    if (!pickedEdt_) return;
    pickedEdt_->setTextColor(gfx::Color::black());
    wkFieldsShow(*pickedEdt_, pickedEdt_->text(), updatingGUI_);
}

// Returns true for typed names, which need the keyboard, and false for split, equipment and
// difficulty, which use the picker instead.
bool WkDetailsController::textFieldShouldBeginEditing(ui::TextField& field) {
    dimPickedFields();
    // Stores the routine name by hand before pickedEdt_ moves on. If a picker field was tapped,
    // the name field resigns further down with updatingGUI_ up, and its own handler would then
    // store nothing.
    if (pickedEdt_ && pickedEdt_ == header_.nameField() && &field != header_.nameField())
        textFieldDidEndEditing(*header_.nameField());
    pickedEdt_ = &field;
    KVPickers& pickers = ctx_.ui.pickers();
    std::optional<WkHdrFields::Field> kind;
    if (&field == header_.splitField()) kind = WkHdrFields::Field::Split;
    if (&field == header_.equipField()) kind = WkHdrFields::Field::Equip;
    if (&field == header_.difField()) kind = WkHdrFields::Field::Dif;
    pickedField_ = kind;
    if (!kind) {
        pickers.hidePcrAnimated(true);
        pickers.hidePcrButtonsAnimated(true);
        return true;
    }
    {
        // pickedField_ is already set here, so updatingGUI_ alone keeps a callback from selectRow
        // from being taken as the user's choice. The titles are replaced before the row is
        // selected, because numberOfRows and titleForRow read them.
        const bool was = updatingGUI_;
        updatingGUI_ = true;
        if (auto* name = header_.nameField()) name->resignFirstResponder();
        ssPickerStrings_ = WkHdrFields::pickerTitles(*kind);
        pickers.tiePcrTo(this, this);
        pickers.pcr().selectRow(fields_.pickerRow(*kind), 0, false);
        updatingGUI_ = was;
    }
    field.setTextColor(gfx::Color::rgb(0, 0, 1));
    wkFieldsShow(field, field.text(), updatingGUI_);
    pickers.showPcrAnimated(true);
    KVPickers::Popup popup;
    popup.inputType = 2;
    // Only OK is shown. The other buttons share a frame from x = -170 that is 165 wide, so it ends
    // at -5, left of the view's edge.
    popup.frmCancel = {-170, 215, 165, 37};
    popup.titleCancel = fnd::Bundle::main().localizedString("tbCancel");
    popup.frmOK = {250, 215, 65, 37};
    popup.titleOK = fnd::Bundle::main().localizedString("OK");
    popup.frmNow = popup.frmCancel;
    popup.titleNow = fnd::Bundle::main().localizedString("Now");
    popup.frmType = popup.frmCancel;
    popup.defButtons = KVPickers::kOK;
    popup.shownButtons = KVPickers::kOK;
    pickers.popupButtonsAnimated(true, popup);
    return false;
}

void WkDetailsController::textFieldDidEndEditing(ui::TextField& field) {
    if (updatingGUI_) return;
    std::string shown;
    if (field.tag() == WkDayHeaderBuilder::kDayNameTag) {
        const ui::View* header = field.superview();
        // The day header's tag carries its section; without a header the section is -1.
        const int section = header ? header->tag() : -1;
        shown = fields_.endDayName(logic_.getDayIndForSection(section), field.text());
    } else if (&field == header_.nameField()) {
        shown = fields_.endRoutineName(field.text());
    } else {
        return;
    }
    // Shows the name that fields_ returned, which need not be the text as typed.
    wkFieldsShow(field, shown, updatingGUI_);
    if (pickedEdt_ == &field) pickedEdt_ = nullptr;
}

bool WkDetailsController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

int WkDetailsController::numberOfRows(ui::PickerView& /*picker*/, int /*component*/) {
    return static_cast<int>(ssPickerStrings_.size());
}

std::optional<std::string> WkDetailsController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                            int /*component*/) {
    if (row < 0 || row >= static_cast<int>(ssPickerStrings_.size())) return std::nullopt;
    return ssPickerStrings_[static_cast<size_t>(row)];
}

void WkDetailsController::didSelectRow(ui::PickerView& /*picker*/, int row, int /*component*/) {
    // Without a picked field there is no telling which setting the row belongs to.
    if (updatingGUI_ || !pickedField_) return;
    const bool daysChanged = fields_.choose(*pickedField_, row);
    // A choice that alters the days makes the built day headers stale, so they are forgotten
    // before the reload.
    if (daysChanged) {
        dayHeaders_.forget();
        if (tbl) tbl->reloadData();
    }
    if (tbl) header_.show(*tbl);
}

// The choice was already stored by didSelectRow as the wheel turned, so OK only closes the picker.
// Dimming comes first because it needs pickedEdt_.
void WkDetailsController::btnPickerOKAction() {
    dimPickedFields();
    KVPickers& pickers = ctx_.ui.pickers();
    pickers.hidePcrAnimated(canAnimate_);
    pickers.hidePcrButtonsAnimated(canAnimate_);
    pickedEdt_ = nullptr;
    pickedField_.reset();
}

void WkDetailsController::keyboardDidShow(double keyboardHeight) {
    if (!pickedEdt_ || pickedEdt_->tag() != WkDayHeaderBuilder::kDayNameTag || !tbl) return;
    const ui::View* header = pickedEdt_->superview();
    const int section = header ? header->tag() : -1;
    if (section < 0) return;
    WkHdrFields::KeyboardScroll k;
    k.tableHeaderHeight = tbl->tableHeaderView() ? tbl->tableHeaderView()->frame().height : 0;
    k.headerHeight = tableRules_.headerHeight(section);
    k.contentOffsetY = tbl->contentOffset().y;
    k.keyboardHeight = keyboardHeight;
    k.visibleHeight = tbl->frame().height;
    // Only sections above the edited one are measured, as its header sits above its own rows. For
    // section 2, rowHeights gets two lists, for sections 0 and 1.
    for (int s = 0; s < section; ++s) {
        auto& rows = k.rowHeights.emplace_back();
        for (int r = 0; r < tableRules_.numberOfRows(s); ++r)
            rows.push_back(tableSource_.heightForRow(*tbl, {s, r}).value_or(50));
    }
    // No value means the table stays where it is.
    if (auto offset = WkHdrFields::offsetAboveKeyboard(k))
        tbl->setContentOffset({tbl->contentOffset().x, *offset}, true);
}
