#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/View.h"

// A one-line legend of charted series: per item a colour swatch and its name, and under the
// name up to two rows of values. Right content mode aligns it to the right edge; any other
// starts it at the left. It knows no chart and no theme: the owner sets everything before the
// view is drawn, or asks for a redraw.
class ChartLegendView : public ui::View {
  public:
    ChartLegendView();
    explicit ChartLegendView(const gfx::Rect& frame);

    // The layout type name under which layout files hold the view.
    static constexpr const char* kLayoutType = "ChartLegendView";
    // Lets layout files hold the legend.
    static void registerLayoutType();

    // Items: the smaller count of names and colours; value rows may be shorter.
    std::optional<std::vector<std::string>> names;
    std::optional<std::vector<gfx::Color>> colors;
    std::optional<std::vector<std::string>> values1;
    std::optional<std::vector<std::string>> values2;
    // nullopt: black names and values, no shadow, white texts while highlighted.
    std::optional<gfx::Color> nameColor;
    std::optional<gfx::Color> valueColor;
    std::optional<gfx::Color> shadowColor;
    gfx::Size shadowOffset{0, 0};
    bool highlighted = false;
    std::optional<gfx::Color> highlightedTextColor;

    // Where the items go in a view of this size: the swatch rows' top and each item's x.
    struct Placement {
        double y0 = 0;
        std::vector<double> xs;
    };
    Placement placement(gfx::Size size) const;
    // The colours texts are drawn in now: highlighted, every text in the highlighted colour
    // and no shadow.
    struct Inks {
        gfx::Color name, value;
        std::optional<gfx::Color> shadow;
    };
    Inks inks() const;

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

  private:
    void initialize();
    size_t itemCount() const;
};
