/*
 * Checks how KVPickerBarLayout::layout turns the design frames of a picker bar into frames for a
 * given window. Each test fills a Request, passes it with a window size, a keyboard height and a
 * hidden flag, and compares the frames that come back, so no window or view has to exist. The
 * tests go from window height to width scaling, the hidden position, a control without a place,
 * and the width Cancel takes for its title.
 */
#include <gtest/gtest.h>

#include "Classes/ui/KVPickerBarLayout.h"

namespace {

// A design row of Cancel, Now and OK at y 230, the type control under it.
KVPickerBarLayout::Request designRow(int inputType) {
    // The frames go in as Cancel, OK, Now and type control, so OK at x 220 comes before Now at x
    // 115 although Now stands between the two on screen.
    return {
        inputType, {10, 230, 90, 30}, {220, 230, 90, 30}, {115, 230, 90, 30}, {10, 268, 300, 30}};
}

}  // namespace

TEST(KVPickerBarLayout, PlacesTheBarByWindowHeight) {
    struct Case {
        gfx::Size window;
        gfx::Rect cancel, ok, type;
        gfx::Rect backing;
    };
    // The backing starts 10 points above the buttons. In the 568-high window it also reaches the
    // lower edge: 311 - 10 = 301, and 301 + 267 = 568.
    const Case cases[] = {
        // 568 high: OK's lower edge at 568 - 216 - 11 = 341.
        {{320, 568}, {10, 311, 90, 30}, {220, 311, 90, 30}, {10, 349, 300, 30}, {0, 301, 320, 267}},
        // 480 high: the design frames unchanged.
        {{320, 480}, {10, 230, 90, 30}, {220, 230, 90, 30}, {10, 268, 300, 30}, {2, 220, 316, 52}},
        // 320 high: everything 160 points up, nothing scaled.
        {{480, 320}, {10, 70, 90, 30}, {220, 70, 90, 30}, {10, 108, 300, 30}, {2, 60, 316, 52}},
    };
    for (const auto& c : cases) {
        auto f = KVPickerBarLayout::layout(designRow(2), c.window, 0, false);
        EXPECT_EQ(f.cancel, c.cancel) << c.window.height;
        EXPECT_EQ(f.ok, c.ok) << c.window.height;
        EXPECT_EQ(f.type, c.type) << c.window.height;
        EXPECT_EQ(f.backing, c.backing) << c.window.height;
        EXPECT_EQ(f.okY, int(c.ok.y));
        EXPECT_EQ(f.backingY, int(c.backing.y));
    }
}

TEST(KVPickerBarLayout, ScalesWideWindowsAndFollowsTheKeyboard) {
    auto f = KVPickerBarLayout::layout(designRow(1), {375, 667}, 260, false);
    // Only x and width grow with the window: 10 becomes 11.71875 and 90 becomes 105.46875, while
    // the height stays 30.
    EXPECT_DOUBLE_EQ(f.cancel.x, 10 * 375.0 / 320);
    EXPECT_DOUBLE_EQ(f.cancel.width, 90 * 375.0 / 320);
    EXPECT_EQ(f.cancel.height, 30);
    // Input type 1 rests on the 260-point keyboard instead of the 216-point picker, so OK's lower
    // edge is at 396.
    EXPECT_EQ(f.ok.y + f.ok.height, 667 - 260 - 11);
}

TEST(KVPickerBarLayout, HiddenBarWaitsBelowTheWindow) {
    auto f = KVPickerBarLayout::layout(designRow(2), {320, 568}, 0, true);
    EXPECT_EQ(f.backing.y, 568);
    // The bar moves down by the backing's height of 267, which brings the backing's top from 301
    // to the window's edge. okY still gives 311, the place OK has when shown.
    EXPECT_EQ(f.ok.y, 311 + 267);
    EXPECT_EQ(f.okY, 311);
}

TEST(KVPickerBarLayout, ControlsOutsideTheDesignAreNotMoved) {
    auto request = designRow(2);
    request.frmNow = {0, 0, 0, 0};
    auto f = KVPickerBarLayout::layout(request, {414, 736}, 0, false);
    EXPECT_EQ(f.now, (gfx::Rect{0, 0, 0, 0}));
}

TEST(KVPickerBarLayout, CancelWidensToItsTitleUpToTheNextControlShown) {
    struct Case {
        const char* name;
        double wants;
        bool nowShown, typeShown;
        double width;
    };
    // Cancel 60 wide at 5, a type control from 120 and Now from 70 (under the type control's
    // row when both show), OK at 250.
    const Case cases[] = {
        {"a title that fits keeps the design's width", 50, false, false, 60},
        {"a longer title widens Cancel", 90, false, false, 90},
        {"a very long title stops short of OK", 400, false, false, 240},
        {"the type control shown stops it", 400, false, true, 110},
        {"Now shown beside it leaves no room", 90, true, true, 60},
    };
    for (const auto& c : cases) {
        KVPickerBarLayout::Request request{
            2, {5, 215, 60, 37}, {250, 215, 65, 37}, {70, 215, 40, 37}, {120, 215, 120, 37}};
        // Cancel ends 5 points before the next control shown. From x 5, OK at 250 leaves 240, the
        // type control at 120 leaves 110, and Now at 70 leaves 60, which is already the design's
        // width.
        request.cancelWants = c.wants;
        request.nowShown = c.nowShown;
        request.typeShown = c.typeShown;
        const auto f = KVPickerBarLayout::layout(request, {320, 480}, 0, false);
        EXPECT_EQ(f.cancel.width, c.width) << c.name;
        EXPECT_EQ(f.cancel.x, 5) << c.name;
    }
}
