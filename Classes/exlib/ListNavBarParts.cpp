/*
 * Stateless helpers that size, build and style controls for navigation bars. segmentWidth only
 * returns a number that sourceSegments does not read, so a caller that wants that width must put
 * it in the frame.
 */
#include "Classes/exlib/ListNavBarParts.h"

#include <cmath>

#include "Classes/ui/KVImages.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"

double ListNavBarParts::segmentWidth() {
    return std::trunc(ui::Device::screenBounds().width >= 375 ? 135 : 120);
}

std::shared_ptr<ui::SegmentedControl> ListNavBarParts::sourceSegments(
    const gfx::Rect& frame, std::initializer_list<const char*> pictures, int index,
    const gfx::Color& tint) {
    auto s = std::make_shared<ui::SegmentedControl>(frame);
    s->setTag(1);
    s->setTintColor(tint);
    int i = 0;
    for (const char* picture : pictures) s->insertSegment(KVImages::named(picture), i++);
    s->setSelectedSegmentIndex(index);
    return s;
}

void ListNavBarParts::shrinkingWhiteTitle(ui::Button& b) {
    b.setTitleColor(gfx::Color::white(), ui::StateNormal);
    auto& label = b.titleLabel();
    label.setAdjustsFontSizeToFitWidth(true);
    // The scale is a ratio to the current font, so the font must be set before this: at 20 points
    // it is 14 / 20 = 0.7.
    label.setMinimumScaleFactor(14 / label.font().size);
}
