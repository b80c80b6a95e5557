#include "Classes/ui/KVScreenUtils.h"

#include <cmath>

#include "Classes/ui/KVGeometry.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

std::shared_ptr<ui::View> KVScreenUtils::addStatusBarBgndToView(
    ui::View& view, ui::View* contentView, const std::vector<ui::View*>& headers, bool notched) {
    const double height = notched ? 44 : 18;
    auto strip = std::make_shared<ui::View>(gfx::Rect{0, 0, view.frame().width, height});
    strip->setBackgroundColor(gfx::Color::black());
    strip->setAutoresizingMask(ui::FlexibleWidth);
    view.addSubview(strip);
    if (contentView != nullptr) {
        KVGeometry::viewMoveY(contentView, height);
        KVGeometry::changeViewHeightBy(contentView, -height);
    }
    for (ui::View* header : headers) KVGeometry::viewMoveY(header, height);
    return strip;
}

std::int32_t KVScreenUtils::cellLeftOffset(const ui::TableViewCell& cell, bool editing) {
    if (!editing) return 0;
    return static_cast<std::int32_t>(std::trunc(-(cell.indentationWidth() * 3 + 10)));
}

void KVScreenUtils::tableViewSetZeroInsets(ui::TableView& table) {
    table.setLayoutMargins({0, 0, 0, 0});
    table.setSeparatorInset({0, 0, 0, 0});
}
