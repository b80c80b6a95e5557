/*
 * Converts the first touch from window to cell coordinates before the base class gets it, so the
 * position is already current during the base class's handling.
 */
#include "Classes/measure/TouchTrackTableViewCell.h"

#include "Platform/ui/Touch.h"
#include "Platform/ui/Window.h"

TouchTrackTableViewCell::TouchTrackTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCell::Style::Default, reuseIdentifier) {}

void TouchTrackTableViewCell::touchesBegan(const std::vector<ui::Touch>& touches) {
    // An empty list keeps the previous position.
    if (!touches.empty()) {
        const gfx::Point local = convertPointFrom(touches.front().windowLocation, window());
        touchX_ = local.x;
        touchY_ = local.y;
    }
    ui::TableViewCell::touchesBegan(touches);
}
