#pragma once

#include <memory>

#include "Classes/ui/EditableTableViewCell.h"

class MsrInfo;
namespace ui {
class Label;
class Switch;
class TextField;
}  // namespace ui

// The row of a measurement in the edit mode of the measurements screen: its name, typed where
// the measurement may be renamed, and whether it is shown. Every change goes into the entry at
// once.
class MsrInfoEditCell : public EditableTableViewCell {
  public:
    MsrInfoEditCell(const gfx::Rect& frame, bool isDark);

    // The entry is edited in place, not copied.
    void showData(const std::shared_ptr<MsrInfo>& entry);
    void saveData();

    ui::TextField& edtName() const { return *edtName_; }
    ui::Label& lblName() const { return *lblName_; }
    ui::Switch& swVisible() const { return *swVisible_; }

  private:
    void valueChangedAction();

    std::shared_ptr<MsrInfo> msrInfo_;
    std::shared_ptr<ui::TextField> edtName_;
    std::shared_ptr<ui::Label> lblName_;
    std::shared_ptr<ui::Switch> swVisible_;
    bool isDark_;
};
