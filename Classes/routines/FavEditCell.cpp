/*
 * Lays a label and a text field over each other in one row and shows one of them, depending on
 * readOnly_, beside a count. setGroup and setReadOnly only store their values, so showData has to
 * follow them before the row looks right. Typing runs through valueChangedAction to saveData,
 * which writes into the shared group object, so other holders of that group see the new name at
 * once.
 */
#include "Classes/routines/FavEditCell.h"

#include <cmath>
#include <string>

#include "Classes/entities/IdNameTag.h"
#include "Classes/ui/AltReorderPicTableViewCell.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"

FavEditCell::FavEditCell(const std::string& reuseIdentifier)
    : EditableTableViewCell(Style::Default, reuseIdentifier) {
    edtName_ = std::make_shared<ui::TextField>();
    edtName_->setFont(gfx::Font::system(18));
    edtName_->setDelegate(this);
    edtName_->setIdentifier("edtName");
    edtName_->addTarget(this, ui::EditingChanged, [this](ui::Control&) { valueChangedAction(); });
    lblName_ = std::make_shared<ui::Label>();
    lblName_->setFont(gfx::Font::system(16));
    lblName_->setIdentifier("lblName");
    lblCount_ = std::make_shared<ui::Label>();
    lblCount_->setFont(gfx::Font::system(16));
    lblCount_->setTextAlignment(gfx::TextAlignment::Right);
    lblCount_->setIdentifier("lblCount");
    for (const auto& view : {std::static_pointer_cast<ui::View>(edtName_),
                             std::static_pointer_cast<ui::View>(lblName_),
                             std::static_pointer_cast<ui::View>(lblCount_)})
        contentView().addSubview(view);
}

void FavEditCell::setGroup(std::shared_ptr<IdNameTag> group, int count) {
    group_ = std::move(group);
    count_ = count;
}

void FavEditCell::showData() {
    // While the flag is set, a change reported by setText below is not saved back as if typed. The
    // former value is restored instead of false, so a call made inside another update does not end
    // the outer one's guard.
    const bool was = updatingGUI;
    updatingGUI = true;
    const std::string name = group_ ? group_->name : std::string();
    lblName_->setText(name);
    edtName_->setText(name);
    lblName_->setHidden(!readOnly_);
    edtName_->setHidden(readOnly_);
    lblCount_->setText(std::to_string(count_));
    setDirty(false);
    updatingGUI = was;
}

void FavEditCell::saveData() {
    // Without a group the text is dropped, yet the cell still counts as saved.
    if (group_) group_->name = edtName_->text();
    setDirty(false);
}

void FavEditCell::valueChangedAction() {
    if (!updatingGUI) saveData();
}

void FavEditCell::setEditing(bool editing, bool animated) {
    EditableTableViewCell::setEditing(editing, true);
    if (editing) setReorderImage(AltReorderPicTableViewCell::reorderImageFor(isDark_));
}

void FavEditCell::layoutSubviews() {
    EditableTableViewCell::layoutSubviews();
    const gfx::Rect bounds = contentView().bounds();
    const double w = std::trunc(bounds.width);
    const double h = std::trunc(bounds.height);
    // Centres a 30-point line, one point higher, on whole points. A content view of 320 by 44
    // gives y = 6: the field runs from 5 to 285, the label from 8 to 285 and the count from 290 to
    // 320.
    const double y = std::trunc((h - 30) * 0.5 - 1);
    edtName_->setFrame({5, y, w - 40, 30});
    lblName_->setFrame({8, y, w - 43, 30});
    lblCount_->setFrame({w - 30, y, 30, 30});
}
