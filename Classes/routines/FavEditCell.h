#pragma once

#include <memory>

#include "Classes/ui/EditableTableViewCell.h"

class IdNameTag;
namespace ui {
class Label;
class TextField;
}  // namespace ui

// A row of a favourites groups screen: the group's name as a label, or as a field while the
// user groups are edited, and its item count at the right. A change of the field's text goes
// at once into the shown group's name.
class FavEditCell : public EditableTableViewCell {
  public:
    explicit FavEditCell(const std::string& reuseIdentifier);

    // The group shown (held while shown) and its item count.
    void setGroup(std::shared_ptr<IdNameTag> group, int count);
    IdNameTag* group() const { return group_.get(); }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool isDark() const { return isDark_; }
    void setIsDark(bool on) { isDark_ = on; }

    ui::TextField& edtName() { return *edtName_; }
    ui::Label& lblName() { return *lblName_; }
    ui::Label& lblCount() { return *lblCount_; }

    void showData();
    void saveData();
    void setEditing(bool editing, bool animated) override;
    void layoutSubviews() override;

  private:
    void valueChangedAction();

    std::shared_ptr<ui::TextField> edtName_;
    std::shared_ptr<ui::Label> lblName_;
    std::shared_ptr<ui::Label> lblCount_;
    std::shared_ptr<IdNameTag> group_;
    int count_ = 0;
    bool readOnly_ = true;
    bool isDark_ = false;
};
