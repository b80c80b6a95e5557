/*
 * Works out where a segment lies in its control and uses that width to cut titles to fit, in the
 * font found on the control's own labels.
 */
#include "Classes/ui/KVSegmentUtils.h"

#include <cmath>

#include "Classes/entities/KVUtils.h"
#include "Classes/ui/KVGeometry.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"

gfx::Rect KVSegmentUtils::segmentFrameForIndex(int index, const ui::SegmentedControl& control) {
    double fixed = 0, fixedBefore = 0;
    int automatic = 0, automaticBefore = 0;
    for (int i = 0; i < control.numberOfSegments(); ++i) {
        const double w = control.width(i);
        // A width of 0 marks an automatic segment. In a 300 point control with widths 80, 0 and 0,
        // the share is (300 - 80) / 2 = 110, so segment 2 starts at 80 + 110 = 190.
        if (w != 0) {
            fixed += w;
            if (i < index) fixedBefore += w;
        } else {
            ++automatic;
            if (i < index) ++automaticBefore;
        }
    }
    // With no automatic segment the share is 0, which avoids dividing by zero.
    const double share = automatic ? (control.frame().width - fixed) / automatic : 0;
    const double own = index >= 0 && index < control.numberOfSegments() ? control.width(index) : 0;
    // Only the left edge is truncated to a whole point; the width keeps its fraction.
    return {std::trunc(fixedBefore + share * automaticBefore), 0, own != 0 ? own : share,
            control.frame().height};
}

std::optional<gfx::Font> KVSegmentUtils::fontOfLabelInSubview(const ui::View& view) {
    for (const auto& sub : view.subviews()) {
        if (auto* label = dynamic_cast<const ui::Label*>(sub.get())) return label->font();
        if (auto font = fontOfLabelInSubview(*sub)) return font;
    }
    return std::nullopt;
}

void KVSegmentUtils::segments(ui::SegmentedControl* control, const std::string& title, int index) {
    if (!control) return;
    const double room = segmentFrameForIndex(index, *control).width - 6;
    if (room <= 0) {
        control->setTitle("", index);
        return;
    }
    // A control without a label yet is measured with the 12 point system font.
    const gfx::Font font = fontOfLabelInSubview(*control).value_or(gfx::Font::system(12));
    control->setTitle(KVUtils::strFitInPixels(title, room, font), index);
}

void KVSegmentUtils::segmentUnderline(ui::SegmentedControl*, ui::View* underline) {
    KVGeometry::setViewWidth(underline, 0);
}
