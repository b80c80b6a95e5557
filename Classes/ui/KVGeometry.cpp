/*
 * Changes parts of a view's frame, scales pictures onto a canvas and looks up a view's table cell.
 * The frame operations go through one helper that reads the frame, applies the change to a copy
 * and writes it back once. The picture scaling works out one factor for both axes, so a picture is
 * not stretched out of shape.
 */
#include "Classes/ui/KVGeometry.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/TableViewCell.h"

namespace {

template <class Change>
void changeFrame(ui::View* view, Change change) {
    if (!view) return;
    gfx::Rect frame = view->frame();
    change(frame);
    view->setFrame(frame);
}

}  // namespace

void KVGeometry::setViewWidth(ui::View* view, double width) {
    changeFrame(view, [&](gfx::Rect& f) { f.width = width; });
}
void KVGeometry::setViewHeight(ui::View* view, double height) {
    changeFrame(view, [&](gfx::Rect& f) { f.height = height; });
}
void KVGeometry::setViewX(ui::View* view, double x) {
    changeFrame(view, [&](gfx::Rect& f) { f.x = x; });
}
void KVGeometry::setViewY(ui::View* view, double y) {
    changeFrame(view, [&](gfx::Rect& f) { f.y = y; });
}
void KVGeometry::changeViewWidthBy(ui::View* view, double amount) {
    changeFrame(view, [&](gfx::Rect& f) { f.width += amount; });
}
void KVGeometry::changeViewHeightBy(ui::View* view, double amount) {
    changeFrame(view, [&](gfx::Rect& f) { f.height += amount; });
}
void KVGeometry::viewMoveX(ui::View* view, double amount) {
    changeFrame(view, [&](gfx::Rect& f) { f.x += amount; });
}
void KVGeometry::viewMoveY(ui::View* view, double amount) {
    changeFrame(view, [&](gfx::Rect& f) { f.y += amount; });
}
void KVGeometry::viewMoveBy(ui::View* view, gfx::Point by) {
    changeFrame(view, [&](gfx::Rect& f) {
        f.x += by.x;
        f.y += by.y;
    });
}
void KVGeometry::viewValign(ui::View* view, std::int32_t y) {
    // A view 30 high centred on 50 gets y 35.
    changeFrame(view, [&](gfx::Rect& f) { f.y = y - f.height / 2; });
}

// The bottom edge stays because the height takes up what y gives away: a base of y 100 and height
// 400 moved to 60 becomes 440 high and still ends at 500. It counts from the base values, not the
// current height, so repeated moves do not add up.
void KVGeometry::moveView(ui::View* view, double originalHeight, double originalY, double newY) {
    if (!view || std::trunc(view->frame().y) == newY) return;
    changeFrame(view, [&](gfx::Rect& f) {
        f.x = std::trunc(f.x);
        f.y = std::trunc(newY);
        f.width = std::trunc(f.width);
        f.height = std::trunc(originalHeight > 0 ? originalHeight - (newY - originalY) : f.height);
    });
}

std::unique_ptr<gfx::Canvas> KVGeometry::copyResized(const gfx::Image& image, double w, double h,
                                                     std::int32_t resizeType) {
    const gfx::Size natural = image.size();
    double s = 1;
    // An empty picture would divide by zero, so it keeps scale 1.
    if (natural.width > 0 && natural.height > 0) {
        const double sx = w / natural.width;
        const double sy = h / natural.height;
        switch (resizeType) {
            case 3:
                s = std::max(sx, sy);
                break;
            case 2:
                // The tighter side sets the scale and the canvas shrinks along the other: a 200 x
                // 100 picture in 100 x 100 gives 0.5 and a 100 x 50 canvas.
                if (sx < sy) {
                    s = sx;
                    h = std::round(natural.height * sx);
                } else {
                    s = sy;
                    w = std::round(natural.width * sy);
                }
                break;
            case 1:
                s = std::min(sx, sy);
                break;
            default:
                break;
        }
    }
    const double dw = natural.width * s;
    const double dh = natural.height * s;
    auto canvas = std::make_unique<gfx::Canvas>(
        gfx::Size{std::max(0.0, std::trunc(w)), std::max(0.0, std::trunc(h))});
    // With type 3 an offset can turn negative, which crops: the same 200 x 100 picture at scale 1
    // starts at -50 and loses 50 on each side.
    canvas->drawImage(image, {{(w - dw) / 2, (h - dh) / 2}, {dw, dh}});
    return canvas;
}

ui::TableViewCell* KVGeometry::findParentTableCell(const ui::View* view) {
    for (ui::View* v = view ? view->superview() : nullptr; v; v = v->superview())
        if (auto* cell = dynamic_cast<ui::TableViewCell*>(v)) return cell;
    return nullptr;
}
