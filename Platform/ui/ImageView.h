#pragma once

#include <memory>

#include "Platform/ui/View.h"

namespace gfx {
class Image;
}

namespace ui {

// Shows a picture placed by the content mode; the highlighted picture while highlighted.
class ImageView : public View {
  public:
    ImageView();
    explicit ImageView(const gfx::Rect& frame);
    explicit ImageView(std::shared_ptr<gfx::Image> image);

    const std::shared_ptr<gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<gfx::Image> image) { image_ = std::move(image); }
    const std::shared_ptr<gfx::Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<gfx::Image> i) { highlightedImage_ = std::move(i); }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool on) { highlighted_ = on; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

  private:
    std::shared_ptr<gfx::Image> image_;
    std::shared_ptr<gfx::Image> highlightedImage_;
    bool highlighted_ = false;
};

// Where a picture of `size` lands in `box` under `mode`.
gfx::Rect placeContent(gfx::Size size, const gfx::Rect& box, ContentMode mode);

}  // namespace ui
