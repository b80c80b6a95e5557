/*
 * Draws a picture in the rectangle that placeContent() works out from the picture's size, the area
 * to draw in and the content mode. Without a picture nothing is drawn. The constructors turn user
 * interaction off.
 */
#include "Platform/ui/ImageView.h"

#include <algorithm>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

namespace ui {

ImageView::ImageView() {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(std::shared_ptr<gfx::Image> image) : image_(std::move(image)) {
    setUserInteractionEnabled(false);
    if (image_) setFrame({{0, 0}, image_->size()});
}

gfx::Size ImageView::sizeThatFits(gfx::Size size) const {
    // Without a picture the size offered is returned unchanged.
    return image_ ? image_->size() : size;
}

gfx::Rect placeContent(gfx::Size s, const gfx::Rect& box, ContentMode mode) {
    auto at = [&](double x, double y) { return gfx::Rect{x, y, s.width, s.height}; };
    double cx = box.midX() - s.width / 2, cy = box.midY() - s.height / 2;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return box;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // An empty picture has no proportions, and the divisions below need sizes above zero.
            if (s.width <= 0 || s.height <= 0) return box;
            double fx = box.width / s.width, fy = box.height / s.height;
            // A 200 x 100 picture in a 100 x 100 box has factors 0.5 and 1. Fit takes 0.5 and
            // gives 100 x 50, starting 25 down; fill takes 1 and overhangs by 50 on the left and
            // right.
            double f = mode == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
            double w = s.width * f, h = s.height * f;
            return {box.midX() - w / 2, box.midY() - h / 2, w, h};
        }
        case ContentMode::Center:
            return at(cx, cy);
        case ContentMode::Top:
            return at(cx, box.y);
        case ContentMode::Bottom:
            return at(cx, box.maxY() - s.height);
        case ContentMode::Left:
            return at(box.x, cy);
        case ContentMode::Right:
            return at(box.maxX() - s.width, cy);
    }
    return box;
}

void ImageView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    // A highlighted view without a highlighted picture falls back to the ordinary one.
    const auto& shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    if (!shown) return;
    canvas.drawImage(*shown, placeContent(shown->size(), rect, contentMode()));
}

}  // namespace ui
