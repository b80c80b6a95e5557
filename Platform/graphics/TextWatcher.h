#pragma once

#include <string>
#include <vector>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Rect.h"

namespace gfx {

// One line of text as a canvas is about to draw it, in the canvas's points.
struct DrawnText {
    std::string text;
    Font font;
    Color color;
    Rect box;   // where the line goes: its width by its line height
    Rect clip;  // the extents of the clip it is drawn under, within the canvas
    // What is already painted in the part of the box the clip shows: opaque colours, one a
    // pixel of a grid of at most 16 x 4 (a transparent pixel counts as black, the screen).
    std::vector<Color> under;
};

// Hears of every line of text drawn on any canvas, before it is drawn: checks of a window see
// where its texts land and what lies behind them.
class TextWatcher {
  public:
    virtual ~TextWatcher() = default;
    virtual void willDrawText(const DrawnText& text) = 0;
};

// Installs the watcher (kept by the caller; nullptr: none). Main thread only.
void setTextWatcher(TextWatcher* watcher);

}  // namespace gfx
