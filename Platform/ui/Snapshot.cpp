#include "Platform/ui/Snapshot.h"

#include <fstream>
#include <system_error>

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

// The canvas's PNG, encoded as the display's pictures are (for speed rather than size), put in
// place under its name whole: a reader never finds half a file.
bool writePng(const gfx::Canvas& canvas, const std::filesystem::path& path) {
    const auto png = canvas.quickPngData();
    if (!png) return false;
    auto part = path;
    part += ".part";
    bool written = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << *png;
        written = static_cast<bool>(out.flush());
    }
    std::error_code failed;
    if (written) std::filesystem::rename(part, path, failed);
    written = written && !failed;
    if (!written) std::filesystem::remove(part, failed);
    return written;
}

}  // namespace

std::shared_ptr<gfx::Image> snapshot(View& view, double scale) {
    // Laid out first: the picture takes the view's size after layout.
    layOut(view);
    auto canvas = std::make_unique<gfx::Canvas>(view.frame().size(), scale);
    drawSnapshot(view, *canvas);
    // The picture keeps the canvas's bitmap: a copy would clear and fill a second one.
    return gfx::Canvas::takeImage(std::move(canvas));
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
    return writePng(canvas, path);
}

std::future<bool> writeSnapshotPngAsync(View& view, const std::filesystem::path& path, double scale,
                                        std::function<void()> written) {
    layOut(view);
    auto canvas = std::make_unique<gfx::Canvas>(view.frame().size(), scale);
    drawSnapshot(view, *canvas);
    return std::async(std::launch::async,
                      [canvas = std::move(canvas), path, written = std::move(written)] {
                          if (!writePng(*canvas, path)) return false;
                          if (written) written();
                          return true;
                      });
}

}  // namespace ui
