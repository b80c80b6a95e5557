/*
 * Computes the indicator's frames from the option bits and the sizes alone, touching no view.
 * Positions are cut to whole pixels: in a 320 x 480 window the small box lands at 131, 211.
 */
#include "Classes/ui/KVActIndLayout.h"

#include <cmath>

KVActIndLayout::Frames KVActIndLayout::layout(std::uint64_t options, const gfx::Rect& window,
                                              gfx::Size spinner) {
    Frames f;
    f.showsText = (options & WithText) != 0;
    const double bw = f.showsText ? 200 : 57;
    const double bh = f.showsText ? 120 : 57;
    f.box = {std::trunc((window.width - bw) / 2), std::trunc((window.height - bh) / 2), bw, bh};
    f.backdrop = (options & (FrozenBackdrop | WindowBackdrop)) != 0;
    f.boxView = f.backdrop ? window : f.box;
    const double sw = std::trunc(spinner.width);
    const double sh = std::trunc(spinner.height);
    f.spinner = {std::trunc((window.width - sw) / 2),
                 std::trunc((window.height - sh) / 2) + (f.showsText ? 25 : 0), sw, sh};
    // Follows the picture view, so with a backdrop the text area spans the window's width and not
    // just the box's.
    f.waitText = {f.boxView.x, f.boxView.y, f.boxView.width, f.boxView.height - 30};
    return f;
}
