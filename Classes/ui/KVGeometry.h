#pragma once

#include <cstdint>
#include <memory>

#include "Platform/graphics/Point.h"

namespace gfx {
class Canvas;
class Image;
}  // namespace gfx
namespace ui {
class TableViewCell;
class View;
}  // namespace ui

// Frame changes, picture scaling and cell lookups that every screen shares. Each frame
// operation ignores a missing view.
class KVGeometry {
  public:
    KVGeometry() = delete;

    static void setViewWidth(ui::View* view, double width);
    static void setViewHeight(ui::View* view, double height);
    static void setViewX(ui::View* view, double x);
    static void setViewY(ui::View* view, double y);
    static void changeViewWidthBy(ui::View* view, double amount);
    static void changeViewHeightBy(ui::View* view, double amount);
    static void viewMoveX(ui::View* view, double amount);
    static void viewMoveY(ui::View* view, double amount);
    static void viewMoveBy(ui::View* view, gfx::Point by);
    // Centres the view vertically on the line at y.
    static void viewValign(ui::View* view, std::int32_t y);
    // Moves the view to newY and keeps its bottom edge where the base frame had it (when the
    // base height is above 0). Nothing when it already sits at newY.
    static void moveView(ui::View* view, double originalHeight, double originalY, double newY);

    // A canvas w x h holding the picture: type 3 fills (crops evenly), 2 fits and shrinks the
    // canvas to the picture's shape, 1 fits, anything else keeps the natural size; always
    // centred. The caller takes the picture with makeImage().
    static std::unique_ptr<gfx::Canvas> copyResized(const gfx::Image& image, double w, double h,
                                                    std::int32_t resizeType);

    // The table cell among the view's ancestors (not the view itself), or null.
    static ui::TableViewCell* findParentTableCell(const ui::View* view);
};
