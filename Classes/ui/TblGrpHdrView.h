#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "Platform/graphics/Color.h"
#include "Platform/ui/View.h"

namespace gfx {
class Image;
}

// The header strip of tables and screens: 0 none, 1 a background picture, 2 grey-blue, 3 red,
// 4 blue, 5 yellow, 6 silver, 7 black; any other style draws grey-blue.
class TblGrpHdrView : public ui::View {
  public:
    TblGrpHdrView();
    explicit TblGrpHdrView(const gfx::Rect& frame);

    std::int32_t hdrtype() const { return hdrtype_; }
    void setHdrtype(std::int32_t type) { hdrtype_ = type; }
    const std::shared_ptr<gfx::Image>& bgndImage() const { return bgndImage_; }
    void setBgndImage(std::shared_ptr<gfx::Image> image) { bgndImage_ = std::move(image); }

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

    // The top and bottom gradient colours of a drawn style (2 to 7; any other grey-blue). The
    // superset strip shares them.
    static std::pair<gfx::Color, gfx::Color> styleColors(std::int32_t style);

  private:
    void initialize();
    void drawAppleStyleWithGradient(gfx::Canvas& canvas, const gfx::Color& c1,
                                    const gfx::Color& c2) const;
    void drawDarkStyle(gfx::Canvas& canvas, const gfx::Color& c1, const gfx::Color& c2,
                       bool lines) const;

    std::int32_t hdrtype_ = 0;
    std::shared_ptr<gfx::Image> bgndImage_;
};
