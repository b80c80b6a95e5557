#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/graphics/Point.h"
#include "Platform/graphics/Rect.h"

namespace gfx {
class FingerprintCanvas;
}

namespace ui {

class View;
class Window;

// Which squares of the window's picture its views changed between two times: since it was last
// asked, or since any picture drawn before whose sums were kept. Each view's own drawing
// (View::drawOwn, as the picture draws it) is summed up step by step without painting a pixel,
// with its place and what its superviews draw it in, and compared with the sum before; a view whose
// sum changed, came or went damages its old and new boxes, and where the order of a view's subviews
// changed, every subview from the first that moved on damages its boxes too. Nothing has to
// remember to say what it changed, so nothing can be left stale: a property no setter reports, a
// window resized, a theme's colours all show in the sums. A view that stays where it was, in the
// same context, damages only the boxes of its drawing's steps from the first whose sum changed on
// (a letter typed: the line it joins, not the text's whole box). Views are known by their ids. Main
// thread only.
class WindowDamage {
  public:
    // What the window's views drew at one time, summed up on a grid of squares: the damage
    // between two of them (not only one and the next) is where their pictures may differ.
    class Sums;

    WindowDamage();
    ~WindowDamage();
    WindowDamage(const WindowDamage&) = delete;
    WindowDamage& operator=(const WindowDamage&) = delete;

    // What the window's views draw now, on the grid of squares (rows of `columns`), each
    // `tile` pixels at `scale` pixels a point.
    std::shared_ptr<const Sums> take(Window& window, int columns, int rows, int tile, double scale);
    // The squares where the picture of `now` may differ from that of `before`: every square
    // when there is none before or its grid differs.
    static std::vector<char> between(const Sums* before, const Sums& now);
    // The damaged squares since the last call: every square the first time or when the grid
    // differs from the last call's.
    std::vector<char> collect(Window& window, int columns, int rows, int tile, double scale);

  private:
    void visit(View& view, const std::uint64_t context, const gfx::Point& origin,
               const gfx::Rect& clip, bool root, Sums& sums);

    std::unique_ptr<gfx::FingerprintCanvas> printer_;
    std::shared_ptr<const Sums> last_;
};

}  // namespace ui
