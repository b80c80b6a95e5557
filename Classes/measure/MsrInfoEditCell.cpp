/*
 * Lays out one table row with a name and a switch and writes each user change straight into the
 * entry it shares with the caller. showData binds an entry and fills the controls; a later edit in
 * either control runs valueChangedAction, which hands over to saveData. The updatingGUI flag, set
 * while showData works, keeps values filled in by code from being stored as edits.
 */
#include "Classes/measure/MsrInfoEditCell.h"

#include "Classes/entities/MsrInfo.h"
#include "Classes/ui/AltReorderPicTableViewCell.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"

MsrInfoEditCell::MsrInfoEditCell(const gfx::Rect& frame, bool isDark)
    : EditableTableViewCell(ui::TableViewCell::Style::Default, "MsrInfoEdit"), isDark_(isDark) {
    setFrame(frame);
    setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    ui::View& content = contentView();
    // The switch keeps to the row's right edge; the name takes the rest of the row, and a name
    // longer than that ("Mesure personnalisée 1" on the smallest phone) shrinks to fit.
    constexpr double kMargin = 7, kGap = 8, kSwitchWidth = 51;
    // On a row 320 wide the switch starts at 320 - 8 - 51 = 261, which leaves the name 261 - 8 - 7
    // = 246.
    const double switchX = frame.width - kGap - kSwitchWidth;
    const double nameWidth = switchX - kGap - kMargin;
    edtName_ = std::make_shared<ui::TextField>(gfx::Rect{kMargin, 6, nameWidth, 30});
    edtName_->setFont(gfx::Font::system(17));
    edtName_->setAdjustsFontSizeToFitWidth(true);
    edtName_->setMinimumFontSize(12);
    edtName_->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    edtName_->setDelegate(this);
    edtName_->setAutoresizingMask(ui::FlexibleWidth);
    edtName_->setIdentifier("edtName");
    lblName_ = std::make_shared<ui::Label>(gfx::Rect{kMargin, 6, nameWidth, 30});
    lblName_->setFont(gfx::Font::boldSystem(18));
    lblName_->setTextColor(isDark_ ? gfx::Color::white() : gfx::Color::black());
    lblName_->setAdjustsFontSizeToFitWidth(true);
    lblName_->setAutoresizingMask(ui::FlexibleWidth);
    swVisible_ = std::make_shared<ui::Switch>(gfx::Rect{switchX, 7, kSwitchWidth, 31});
    swVisible_->setBackgroundColor(gfx::Color::clear());
    swVisible_->setAutoresizingMask(ui::FlexibleLeftMargin);
    swVisible_->setIdentifier("swVisible");
    content.addSubview(edtName_);
    content.addSubview(lblName_);
    content.addSubview(swVisible_);
    edtName_->addTarget(this, ui::EditingChanged, [this](ui::Control&) { valueChangedAction(); });
    swVisible_->addTarget(this, ui::ValueChanged, [this](ui::Control&) { valueChangedAction(); });
}

void MsrInfoEditCell::showData(const std::shared_ptr<MsrInfo>& entry) {
    updatingGUI = true;
    msrInfo_ = entry;
    // With a null entry the controls keep their former contents, but msrInfo_ is null by then, so
    // saveData writes nothing.
    if (entry) {
        lblName_->setText(entry->name);
        // Label and field lie on the same spot, so exactly one of them is shown, depending on
        // canRename.
        lblName_->setHidden(entry->canRename());
        edtName_->setText(entry->name);
        edtName_->setHidden(!entry->canRename());
        swVisible_->setOn(entry->visible);
    }
    setDirty(false);
    updatingGUI = false;
}

void MsrInfoEditCell::saveData() {
    if (!msrInfo_) return;
    // For an entry that can't be renamed the hidden field is ignored and the name stays as it was.
    if (msrInfo_->canRename()) msrInfo_->name = edtName_->text();
    msrInfo_->visible = swVisible_->isOn();
    setDirty(false);
}

void MsrInfoEditCell::setEditing(bool editing, bool animated) {
    EditableTableViewCell::setEditing(editing, animated);
    if (editing) setReorderImage(AltReorderPicTableViewCell::reorderImageFor(isDark_));
}

void MsrInfoEditCell::valueChangedAction() {
    if (updatingGUI) return;
    saveData();
}
