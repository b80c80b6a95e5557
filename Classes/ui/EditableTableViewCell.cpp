/*
 * Tracks which text field of a row is being edited and passes the row's events to an optional
 * delegate. The delegate's answer when an edit begins decides between the keyboard, an input of
 * its own and a refusal.
 */
#include "Classes/ui/EditableTableViewCell.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/TextField.h"

void EditableTableViewCell::stopEditing() {
    if (selectedEdt_) selectedEdt_->resignFirstResponder();
}

void EditableTableViewCell::buttonTouchUpInside(ui::Control& sender) {
    if (auto* button = dynamic_cast<ui::Button*>(&sender); button && delegate_)
        delegate_->cellTapped(*this, *button);
}

void EditableTableViewCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    if (selected && delegate_) delegate_->cellSelected(*this);
}

bool EditableTableViewCell::textFieldShouldBeginEditing(ui::TextField& field) {
    selectedInputType_ = 1;
    if (delegate_) {
        selectedInputType_ = delegate_->cellShouldBeginEditing(*this, field);
        if (selectedInputType_ == 0) return false;
    }
    inlineEditing_ = true;
    selectedEdt_ = &field;
    // For the delegate's own input the field is remembered as selected, yet the keyboard stays
    // away.
    if (selectedInputType_ != 1) return false;
    field.setPlaceholder(field.text());
    return true;
}

void EditableTableViewCell::textFieldDidEndEditing(ui::TextField& field) {
    if (delegate_) delegate_->cellDidEndEditing(*this, field);
    // The end of an earlier field must not clear the state of one selected since.
    if (!selectedEdt_ || selectedEdt_ == &field) {
        inlineEditing_ = false;
        selectedEdt_ = nullptr;
    }
}

bool EditableTableViewCell::textFieldShouldReturn(ui::TextField&) {
    stopEditing();
    return true;
}
