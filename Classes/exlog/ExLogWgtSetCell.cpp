#include "Classes/exlog/ExLogWgtSetCell.h"

#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/exlog/ExValLayout.h"
#include "Classes/exlog/TimerTextField.h"
#include "Classes/ui/KVImages.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"

ExLogWgtSetCell::ExLogWgtSetCell(std::string reuseIdentifier)
    : ui::TableViewCell(Style::Default, std::move(reuseIdentifier)),
      row_(std::make_unique<ExLogSetRow>(nullptr, nullptr)) {}

std::string ExLogWgtSetCell::fieldName(int32_t idn) {
    switch (idn) {
        case 1:
        case 2048:
        case 4096:
            return "edtWeight";
        case 2:
            return "edtReps";
        case 4:
            return "edtRest";
        case 16:
            return "edtDist";
        case 32:
            return "edtTime";
        case 128:
            return "edtCal";
        case 256:
            return "edtHrAvg";
        case 512:
            return "edtHrMax";
        case 1024:
            return "edtAngle";
        default:
            return "edt" + std::to_string(idn);
    }
}

void ExLogWgtSetCell::createControls(const ExValLayout& layout) {
    if (btnPaste_) return;
    btnPaste_ = std::make_shared<ui::Button>(gfx::Rect{4, 0, 40, 59});
    btnPaste_->setIdentifier("btnPaste");
    btnPaste_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        if (onSetNumTapped) onSetNumTapped(*this);
    });
    contentView().addSubview(btnPaste_);
    imvColor_ = std::make_shared<ui::ImageView>(gfx::Rect{9, 51, 35, 4});
    imvColor_->setIdentifier("imvColor");
    contentView().addSubview(imvColor_);
    double y = 0;
    for (const auto& line : layout.rows) {
        for (const auto& item : line) {
            if (item.leftCapWidth > 0) {
                auto cap = std::make_shared<ui::Label>(
                    gfx::Rect{double(item.x), y + 12, double(item.leftCapWidth), 35});
                cap->setText(item.idn == 2 ? "×" : "∠");
                contentView().addSubview(cap);
            }
            const gfx::Rect frame{double(item.x + item.leftCapWidth), y + 12, double(item.valWidth),
                                  35};
            // The rest field carries the rest timer's button at its right end.
            std::shared_ptr<ui::TextField> field = item.idn == 4
                                                       ? std::make_shared<TimerTextField>(frame)
                                                       : std::make_shared<ui::TextField>(frame);
            field->setIdentifier(fieldName(item.idn));
            // The time is picked, never typed.
            field->setKeyboardType(item.idn == 32 ? ui::KeyboardType::Default
                                                  : ui::KeyboardType::DecimalPad);
            if (item.idn == 32) field->setAdjustsFontSizeToFitWidth(true);
            field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
            field->setTextAlignment(gfx::TextAlignment::Center);
            field->setDelegate(this);
            contentView().addSubview(field);
            fields_[item.idn] = field;
            if (item.idn == 16 && item.unitWidth > 0) {
                edtDistUnit_ = std::make_shared<ui::TextField>(
                    gfx::Rect{frame.x + frame.width + item.gapWitdh, frame.y,
                              double(item.unitWidth), frame.height});
                edtDistUnit_->setIdentifier("edtDistUnit");
                edtDistUnit_->setFont(gfx::Font::system(16));
                edtDistUnit_->setAdjustsFontSizeToFitWidth(true);
                edtDistUnit_->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
                edtDistUnit_->setTextAlignment(gfx::TextAlignment::Center);
                edtDistUnit_->setDelegate(this);
                contentView().addSubview(edtDistUnit_);
            }
        }
        y += 59;
    }
}

void ExLogWgtSetCell::setRow(std::shared_ptr<WMove> move, std::shared_ptr<WSet> set,
                             int64_t setInd) {
    row_ = std::make_unique<ExLogSetRow>(std::move(move), std::move(set));
    row_->onDistUnitStored = [this](ExLogSetRow&) {
        if (onDistUnitStored) onDistUnitStored(*this);
    };
    showSetNum(setInd + 1);
    showValues();
}

void ExLogWgtSetCell::showSetNum(int64_t n) {
    if (!btnPaste_) return;
    const auto& move = row_->move();
    const auto& set = row_->set();
    std::string title = std::to_string(n);
    if (move && move->supset != 0 && n >= 1) {
        // The circled digits from U+2460 on, written as UTF-8.
        const auto cp = static_cast<uint32_t>(0x245F + n);
        title = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (cp & 0x3F))};
    }
    btnPaste_->setTitle(title, ui::StateNormal);
    const int32_t type = set ? set->settype : 0;
    btnPaste_->setImage(
        type != 0 ? KVImages::named("SPicWSet" + std::to_string(type) + ".png") : nullptr,
        ui::StateNormal);
    const int32_t color = set ? set->color : 0;
    if (imvColor_)
        imvColor_->setImage(
            color != 0 ? KVImages::named("PicFileLbl" + std::to_string(color) + ".png") : nullptr);
}

int32_t ExLogWgtSetCell::idnOfField(const ui::TextField& field) const {
    for (const auto& [idn, f] : fields_)
        if (f.get() == &field) return idn;
    return 0;
}

void ExLogWgtSetCell::showValues() {
    for (auto& [idn, field] : fields_) field->setText(row_->textForField(idn));
    showTime();
    showDistUnit();
}

void ExLogWgtSetCell::showTime() {
    if (auto* f = field(32)) f->setText(row_->timeText(f->frame().width < 70));
}

void ExLogWgtSetCell::showDistUnit() {
    if (edtDistUnit_) edtDistUnit_->setText(WsTexts::getLengthShortName(row_->distUnit()));
}

bool ExLogWgtSetCell::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field == edtDistUnit_.get()) {
        if (onPickDistUnit) onPickDistUnit(*this);
        return false;
    }
    const int32_t idn = idnOfField(field);
    if (idn == 32) {
        if (onPickTime) onPickTime(*this);
        return false;
    }
    if (idn != 0 && onBeginTyping) onBeginTyping(*this);
    return idn == 0 || !onBeginEditing || onBeginEditing(*this, idn);
}

ui::TextField* ExLogWgtSetCell::field(int32_t idn) const {
    auto it = fields_.find(idn);
    return it == fields_.end() ? nullptr : it->second.get();
}

bool ExLogWgtSetCell::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                             const std::string& replacement) {
    for (auto& [idn, f] : fields_) {
        if (f.get() != &field) continue;
        auto text = ui::replaceUtf16Range(field.text(), range, replacement);
        if (!text || !row_->setText(idn, *text)) return false;
        if (onTyped) onTyped(*this, idn);
        return true;
    }
    return false;
}

void ExLogWgtSetCell::textFieldDidEndEditing(ui::TextField& field) {
    if (!onEndEditing) return;
    for (auto& [idn, f] : fields_)
        if (f.get() == &field) {
            onEndEditing(*this, idn);
            return;
        }
}
