#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"

namespace ui {

// Text in runs, each with its own font and colour (unset: the showing view's).
struct AttributedString {
    struct Run {
        std::string text;
        std::optional<gfx::Font> font;
        std::optional<gfx::Color> color;
    };
    std::vector<Run> runs;

    std::string plainText() const;
    bool empty() const { return runs.empty(); }
};

}  // namespace ui
