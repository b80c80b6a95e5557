#pragma once

#include <cstdint>

#include "Classes/ui/EditableTableViewCellDelegate.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class Control;
}

// The base of table rows with text fields; it is the delegate of its fields.
class EditableTableViewCell : public ui::TableViewCell, public ui::TextFieldDelegate {
  public:
    using ui::TableViewCell::TableViewCell;

    EditableTableViewCellDelegate* delegate() const { return delegate_; }
    void setDelegate(EditableTableViewCellDelegate* d) { delegate_ = d; }
    bool isInlineEditing() const { return inlineEditing_; }
    void setIsInlineEditing(bool on) { inlineEditing_ = on; }
    ui::TextField* selectedEdt() const { return selectedEdt_; }
    std::int32_t selectedInputType() const { return selectedInputType_; }
    bool dirty() const { return dirty_; }
    void setDirty(bool on) { dirty_ = on; }

    void stopEditing();
    virtual bool validate() { return true; }
    // The action of the buttons of subclass rows.
    void buttonTouchUpInside(ui::Control& sender);
    void setSelected(bool selected, bool animated) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  protected:
    // Set while subclasses fill their fields, so that change handlers ignore the changes.
    bool updatingGUI = false;

  private:
    EditableTableViewCellDelegate* delegate_ = nullptr;
    bool inlineEditing_ = false;
    ui::TextField* selectedEdt_ = nullptr;
    std::int32_t selectedInputType_ = 0;
    bool dirty_ = false;
};
