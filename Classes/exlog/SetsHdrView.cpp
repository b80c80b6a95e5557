/*
 * Builds a row of captions over the value columns of a set table. createControls finds the
 * set-number label once, then makes one label per item of the layout's first row, taking font, top
 * and height from that label. The labels are kept in a map by column id, through which caption and
 * setControlsHidden reach them.
 */
#include "Classes/exlog/SetsHdrView.h"

#include <cmath>

#include "Classes/entities/LogVal.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"

namespace {

// The weight ids share one key, so storing and looking up a caption with different weight ids meet
// at the same entry.
int32_t setsHdrColumnOf(int32_t idn) {
    return LogVal::isWeight(idn) ? LogVal::Weight : idn;
}

}  // namespace

void SetsHdrView::registerLayoutType() {
    ui::LayoutLoader::registerType("SetsHdrView",
                                   [](const auto&) { return std::make_shared<SetsHdrView>(); });
}

const char* SetsHdrView::captionName(int32_t idn) {
    switch (setsHdrColumnOf(idn)) {
        case LogVal::Weight:
            return "lblWeight";
        case LogVal::Reps:
            return "lblReps";
        case LogVal::Rest:
            return "lblRest";
        case LogVal::Distance:
            return "lblDist";
        case LogVal::Time:
            return "lblTime";
        case LogVal::Calories:
            return "lblCal";
        case LogVal::HrAvg:
            return "lblHrAvg";
        case LogVal::HrMax:
            return "lblHrMax";
        case LogVal::Angle:
            return "lblAngle";
        default:
            return "";
    }
}

ui::Label* SetsHdrView::caption(int32_t idn) const {
    auto it = captions_.find(setsHdrColumnOf(idn));
    return it == captions_.end() ? nullptr : it->second.get();
}

std::shared_ptr<ui::Label> SetsHdrView::createLabelWithFrame(const gfx::Rect& frame,
                                                             const gfx::Font& font) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(font);
    label->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(label);
    return label;
}

void SetsHdrView::createControls(const ExValLayout* layout) {
    layout_ = layout ? std::make_unique<ExValLayout>(*layout) : nullptr;
    // A set label pointer means an earlier call got this far, so its captions must leave the view
    // before the map drops them; otherwise the old labels would stay on screen under the new ones.
    if (lblSetNum_) {
        for (auto& [idn, label] : captions_) label->removeFromSuperview();
        captions_.clear();
    } else {
        lblSetNum_ = dynamic_cast<ui::Label*>(viewWithTag(-1));
        if (!lblSetNum_) return;
    }
    if (!layout_ || layout_->rows.empty()) return;
    const gfx::Rect num = lblSetNum_->frame();
    for (const auto& item : layout_->rows.front()) {
        // The caption spans the whole column: a left caption of 10, a value of 50, a gap of 4 and
        // a unit of 26 give a width of 90.
        const double width = item.leftCapWidth + item.valWidth + item.gapWitdh + item.unitWidth;
        auto label = createLabelWithFrame(
            {double(item.x), std::trunc(num.y), width, std::trunc(num.height)}, lblSetNum_->font());
        label->setIdentifier(captionName(item.idn));
        captions_[setsHdrColumnOf(item.idn)] = label;
    }
}

void SetsHdrView::setControlsHidden(bool hidden) {
    for (auto& [idn, label] : captions_) label->setHidden(hidden);
}
