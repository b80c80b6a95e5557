#include "Platform/ui/Snapshot.h"

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/KeyboardPanel.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"

namespace ui {

std::shared_ptr<gfx::Image> snapshot(View& view, double scale) {
    if (Window* w = view.window()) {
        w->layoutIfNeeded();
    } else {
        view.layoutIfNeeded();
    }
    gfx::Canvas canvas(view.frame().size(), scale);
    // A view draws itself at its frame's origin; the picture starts at that origin.
    canvas.translate(-view.frame().x, -view.frame().y);
    bool hidden = view.isHidden();
    view.setHidden(false);
    view.drawHierarchy(canvas);
    view.setHidden(hidden);
    if (auto* window = dynamic_cast<Window*>(&view)) KeyboardPanel::draw(canvas, *window);
    return canvas.makeImage();
}

bool writeSnapshotPng(View& view, const std::string& path, double scale) {
    return snapshot(view, scale)->writePng(path);
}

}  // namespace ui
