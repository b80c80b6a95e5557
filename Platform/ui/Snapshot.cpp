#include "Platform/ui/Snapshot.h"

#include <fstream>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/KeyboardPanel.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

void layOut(View& view) {
    if (Window* w = view.window()) {
        w->layoutIfNeeded();
    } else {
        view.layoutIfNeeded();
    }
}

}  // namespace

std::shared_ptr<gfx::Image> snapshot(View& view, double scale) {
    // Laid out first: the picture takes the view's size after layout.
    layOut(view);
    gfx::Canvas canvas(view.frame().size(), scale);
    drawSnapshot(view, canvas);
    return canvas.makeImage();
}

void drawSnapshot(View& view, gfx::Canvas& canvas) {
    layOut(view);
    // A view draws itself at its frame's origin; the picture starts at that origin.
    canvas.translate(-view.frame().x, -view.frame().y);
    bool hidden = view.isHidden();
    view.setHidden(false);
    view.drawHierarchy(canvas);
    view.setHidden(hidden);
    if (auto* window = dynamic_cast<Window*>(&view)) KeyboardPanel::draw(canvas, *window);
}

bool writeSnapshotPng(View& view, const std::string& path, double scale) {
    layOut(view);
    gfx::Canvas canvas(view.frame().size(), scale);
    drawSnapshot(view, canvas);
    // Encoded as the display's pictures are: for speed rather than size.
    const auto png = canvas.quickPngData();
    if (!png) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *png;
    return static_cast<bool>(out.flush());
}

}  // namespace ui
