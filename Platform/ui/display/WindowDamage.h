#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/graphics/Point.h"
#include "Platform/graphics/Rect.h"

namespace gfx {
class FingerprintCanvas;
}

namespace ui {

class View;
class Window;

// Which squares of the window's picture its views changed since it was last asked. Each view's
// own drawing (View::drawOwn, as the picture draws it) is summed up step by step without
// painting a pixel, with its place and what its superviews draw it in, and compared with the
// last sum; a view whose sum changed, came or went damages its old and new boxes, and where the
// order of a view's subviews changed, every subview from the first that moved on damages its
// boxes too. Nothing has to remember to say what it changed, so nothing can be left stale: a
// property no setter reports, a window resized, a theme's colours all show in the sums. A view
// that stays where it was, in the same context, damages only the boxes of its drawing's steps
// from the first whose sum changed on (a letter typed: the line it joins, not the text's whole
// box). Views are known by their ids. Main thread only.
class WindowDamage {
  public:
    WindowDamage();
    ~WindowDamage();
    WindowDamage(const WindowDamage&) = delete;
    WindowDamage& operator=(const WindowDamage&) = delete;

    // The damaged squares (rows of `columns`), each `tile` pixels at `scale` pixels a point;
    // every square when the grid differs from the last call's or after forget().
    std::vector<char> collect(Window& window, int columns, int rows, int tile, double scale);
    // The next collect damages everything (its picture was lost).
    void forget();

  private:
    // A painting step of a view's drawing: the sum of the drawing up to it and its box, in
    // window points, clipped as the view's box.
    struct Step {
        std::uint64_t print = 0;
        gfx::Rect box;
    };
    struct Record {
        std::uint64_t print = 0;
        // The sum of where and in what the view is drawn, which its steps' sums leave out.
        std::uint64_t place = 0;
        gfx::Rect box;  // in window points, clipped by the views above it
        std::vector<std::uint64_t> subviews;
        std::vector<Step> steps;
    };
    struct Place {
        gfx::Point origin;  // of the superview's content, in window points
        gfx::Rect clip;     // in window points
        // The sums of the superviews' drawings, which the view is drawn in.
        std::uint64_t context = 0;
        bool moved = false;  // reordered: damaged whatever its sum says
    };

    void visit(View& view, const Place& place, bool root);
    void damage(const gfx::Rect& box);
    // Damages the boxes of the steps of both drawings from the first whose sums differ.
    void damageSteps(const std::vector<Step>& before, const std::vector<Step>& now);

    std::unique_ptr<gfx::FingerprintCanvas> printer_;
    std::unordered_map<std::uint64_t, Record> records_;
    std::unordered_map<std::uint64_t, Record> seen_;
    std::uint64_t keyboard_ = 0;
    std::vector<char> damaged_;
    int columns_ = 0, rows_ = 0, tile_ = 0;
    double scale_ = 0;
    bool whole_ = true;
};

}  // namespace ui
