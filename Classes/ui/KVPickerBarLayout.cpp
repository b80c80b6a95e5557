/*
 * Turns frames designed for a 320 by 480 window into the bar's frames for the real window. The
 * buttons are first moved and scaled, then Cancel is widened, and the backing is drawn around the
 * result. Resting positions are recorded before the optional shift below the window, so a slide
 * can return to them.
 */
#include "Classes/ui/KVPickerBarLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Room kept between Cancel and the control after it, and the window's side.
constexpr double kGap = 5;

}  // namespace

KVPickerBarLayout::Frames KVPickerBarLayout::layout(const Request& request, gfx::Size window,
                                                    std::int32_t kbdHeight, bool hide) {
    const double W = std::trunc(window.width);
    const double H = std::trunc(window.height);
    const double cover = request.inputType == 1 ? kbdHeight : kPickerHeight;
    gfx::Rect C = request.frmCancel, O = request.frmOK, N = request.frmNow, T = request.frmType;

    if (H <= 320) {
        for (gfx::Rect* r : {&C, &O, &N, &T}) r->y += H - 480;
    } else {
        double offset = H - 480;
        // The lower of Cancel and OK is the reference. With H 568, cover 216 and OK at y 223,
        // height 30, the offset is 341 - 30 - 223 = 88, so OK ends at 341.
        if (H >= 481) {
            const double top = std::trunc(O.x <= 0 || (C.x > 0 && C.y > O.y) ? C.y : O.y);
            // OK's lower edge ends 11 points above the keyboard or picker.
            offset = (H - cover - 11) - O.height - top;
        }
        for (gfx::Rect* r : {&C, &O, &N, &T}) {
            if (r->x <= 0) continue;
            r->x *= W / 320;
            r->width *= W / 320;
            r->y += offset;
        }
    }

    if (C.x > 0 && request.cancelWants > C.width) {
        double limit = W - kGap;
        for (const auto& [next, shown] : {std::pair{O, true}, std::pair{N, request.nowShown},
                                          std::pair{T, request.typeShown}}) {
            // Only a control sharing Cancel's height range and starting at its right edge limits
            // it; half a point absorbs rounding from scaling.
            const bool beside = next.y < C.maxY() && next.maxY() > C.y;
            if (shown && next.x > 0 && beside && next.x >= C.maxX() - 0.5)
                limit = std::min(limit, next.x - kGap);
        }
        // Never narrower than designed: 150 wanted at x 10, with Now shown at 115, gives min(150,
        // 110 - 10) = 100.
        C.width = std::max(C.width, std::min(request.cancelWants, limit - C.x));
    }

    const double leftC = std::max(C.x, 0.0);
    double left, right;
    if (O.x <= 0 || O.x >= leftC) {
        left = leftC;
        right = O.x + O.width;
    } else {
        left = O.x;
        right = C.x + C.width;
    }
    double top = C.x > 0 ? C.y : O.y;
    double bottom;
    if (O.y >= top) {
        bottom = O.y + O.height;
    } else {
        top = O.y;
        bottom = C.y + C.height;
    }

    Frames f;
    f.backing = H <= 480 ? gfx::Rect{left - 8, top - 10, right - left + 16, bottom - top + 22}
                         : gfx::Rect{0, top - 10, W, H - (top - 10)};
    f.backingY = int(std::trunc(top - 10));
    f.cancelY = int(std::trunc(C.y));
    f.okY = int(std::trunc(O.y));
    f.nowY = int(std::trunc(N.y));
    f.typeY = int(std::trunc(T.y));
    // One shift for all keeps their spacing.
    const double d = hide ? std::trunc(window.height - f.backing.y) : 0;
    f.backing.y += d;
    f.cancel = {C.x, C.y + d, C.width, C.height};
    f.ok = {O.x, O.y + d, O.width, O.height};
    f.now = {N.x, N.y + d, N.width, N.height};
    f.type = {T.x, T.y + d, T.width, T.height};
    return f;
}
