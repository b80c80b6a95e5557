/*
 * Makes room for the status bar strip at the top of a screen's view, and gives tables and their
 * edited rows their offsets.
 */
#include "Classes/ui/KVScreenUtils.h"

#include <cmath>

#include "Classes/ui/KVGeometry.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

std::shared_ptr<ui::View> KVScreenUtils::addStatusBarBgndToView(
    ui::View& view, ui::View* contentView, const std::vector<ui::View*>& headers, bool notched) {
    // A screen whose view is loaded again keeps the strip it has: its views moved already.
    for (const auto& sub : view.subviews())
        if (sub->identifier() == kStatusBarStripName) return sub;
    const double height = notched ? 44 : 18;
    auto strip = std::make_shared<ui::View>(gfx::Rect{0, 0, view.frame().width, height});
    strip->setIdentifier(kStatusBarStripName);
    strip->setBackgroundColor(gfx::Color::black());
    // The strip keeps spanning the view when its width changes, as on rotation.
    strip->setAutoresizingMask(ui::FlexibleWidth);
    view.addSubview(strip);
    if (contentView != nullptr) {
        KVGeometry::viewMoveY(contentView, height);
        // Shrinking by the distance moved keeps the bottom edge in place: y 0 and height 480
        // become y 44 and height 436 when notched.
        KVGeometry::changeViewHeightBy(contentView, -height);
    }
    // A header inside another one (a title on its title strip) moves with its parent.
    const auto insideAnother = [&](const ui::View* header) {
        // The header itself is skipped, so it can't count as its own parent; without this test a
        // nested header would move twice.
        for (const ui::View* other : headers)
            if (other != nullptr && other != header && header->isDescendantOf(other)) return true;
        return contentView != nullptr && header->isDescendantOf(contentView);
    };
    for (ui::View* header : headers)
        if (header != nullptr && !insideAnother(header)) KVGeometry::viewMoveY(header, height);
    return strip;
}

std::int32_t KVScreenUtils::cellLeftOffset(const ui::TableViewCell& cell, bool editing) {
    if (!editing) return 0;
    // Truncation goes toward zero: an indentation width of 10.5 gives -41.5, returned as -41.
    return static_cast<std::int32_t>(std::trunc(-(cell.indentationWidth() * 3 + 10)));
}

void KVScreenUtils::tableViewSetZeroInsets(ui::TableView& table) {
    table.setLayoutMargins({0, 0, 0, 0});
    table.setSeparatorInset({0, 0, 0, 0});
}
