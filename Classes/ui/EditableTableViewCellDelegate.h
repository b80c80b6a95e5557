#pragma once

#include <cstdint>

namespace ui {
class Button;
class TextField;
}  // namespace ui
class EditableTableViewCell;

// What the owner of an editable row hears; every operation is optional.
class EditableTableViewCellDelegate {
  public:
    virtual ~EditableTableViewCellDelegate() = default;
    // The input kind: 1 the keyboard, another non-zero value an input the delegate shows
    // itself, 0 refuses the edit.
    virtual std::int32_t cellShouldBeginEditing(EditableTableViewCell&, ui::TextField&) {
        return 1;
    }
    virtual void cellChanged(EditableTableViewCell&, ui::TextField&) {}
    virtual void cellDidEndEditing(EditableTableViewCell&, ui::TextField&) {}
    virtual void cellTapped(EditableTableViewCell&, ui::Button&) {}
    virtual void cellSelected(EditableTableViewCell&) {}
};
