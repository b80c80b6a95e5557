#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/View.h"

namespace gfx {
class Image;
}

// A short message in a speech bubble with an optional arrow on its top (1) or bottom (2) edge
// pointing at the control it speaks about. The setters do not redraw; callers ask for it.
class HintView : public ui::View {
  public:
    HintView();
    explicit HintView(const gfx::Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font) { font_ = font; }
    const std::shared_ptr<gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<gfx::Image> image) { image_ = std::move(image); }
    std::int32_t arrow() const { return arrow_; }
    void setArrow(std::int32_t arrow) { arrow_ = arrow; }
    bool canWrap() const { return canWrap_; }
    void setCanWrap(bool on) { canWrap_ = on; }
    // x of the arrow's tip in the parent's coordinates; 0 or less: the bubble's middle.
    std::int32_t middle() const { return middle_; }
    void setMiddle(std::int32_t x) { middle_ = x; }
    bool dark() const { return dark_; }
    void setDark(bool dark);
    bool red() const { return red_; }
    void setRed(bool red);
    const gfx::Color& clrBgnd() const { return clrBgnd_; }
    const gfx::Color& clrText() const { return clrText_; }

    // The height of the box that holds `text` wrapped in a bubble `width` wide, two lines or more.
    static double wrappedBoxHeight(const std::string& text, const gfx::Font& font, double width);
    // x of the arrow's tip in the view's own coordinates.
    double arrowTipX() const;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override { return "\"" + text_ + "\""; }

  private:
    void initialize();

    std::string text_;
    gfx::Font font_ = gfx::Font::boldSystem(16);
    std::shared_ptr<gfx::Image> image_;
    std::int32_t arrow_ = 0;
    std::int32_t middle_ = 0;
    bool canWrap_ = false;
    bool dark_ = true;
    bool red_ = false;
    gfx::Color clrBgnd_;
    gfx::Color clrText_;
};
