#pragma once

#include <optional>

#include "Platform/graphics/Color.h"
#include "Platform/ui/Label.h"

// A label that drops its shadow and, when given one, takes a background of its own while its
// row is highlighted. The background is not put back afterwards: the row redraws it.
class TableCellLabel : public ui::Label {
  public:
    using ui::Label::Label;

    const std::optional<gfx::Color>& highlightedBackgroundColor() const { return hlBgnd_; }
    void setHighlightedBackgroundColor(std::optional<gfx::Color> c) { hlBgnd_ = std::move(c); }

    void setHighlighted(bool highlighted) override;

  private:
    std::optional<gfx::Color> normShadowColor_;
    std::optional<gfx::Color> hlBgnd_;
};
