/*
 * Checks the geometry of views built by hand, with no screen around them: the captions a header
 * creates from a computed layout, and the place of a text field's right view. The layout has to be
 * computed before the header creates its controls from it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/exlog/ExValLayout.h"
#include "Classes/exlog/SetsHdrView.h"
#include "Classes/exlog/TimerTextField.h"
#include "Platform/ui/Label.h"

namespace {

TEST(SetsHdrView, CaptionsStandOverTheFirstLineOfTheLayout) {
    SetsHdrView header(gfx::Rect{0, 0, 320, 70});
    auto num = std::make_shared<ui::Label>(gfx::Rect{4, 44, 45, 22});
    // Tag -1 is how the header finds its set number label; without one it creates no captions, as
    // the next test shows.
    num->setTag(-1);
    header.addSubview(num);
    ExValLayout layout;
    // 7 is 1 + 2 + 4, the ids of the three captions.
    layout.layoutVals(7, 320, false);
    header.createControls(&layout);
    ASSERT_EQ(header.lblSetNum(), num.get());
    struct Case {
        int32_t idn;
        gfx::Rect frame;
    };
    // Weight, repetitions (with the sign before them) and rest of a single move on 320 points.
    const Case cases[] = {{1, {56, 44, 86, 22}}, {2, {142, 44, 74, 22}}, {4, {221, 44, 91, 22}}};
    for (const auto& c : cases) {
        auto* label = header.caption(c.idn);
        ASSERT_TRUE(label) << c.idn;
        EXPECT_EQ(label->frame(), c.frame) << c.idn;
    }
    EXPECT_EQ(header.caption(2048), header.lblWeight());
    EXPECT_EQ(header.caption(16), nullptr);

    // A new layout replaces the captions; hiding leaves the set number.
    layout.layoutVals(944, 320, false);
    header.createControls(&layout);
    EXPECT_EQ(header.caption(1), nullptr);
    ASSERT_TRUE(header.caption(32));
    EXPECT_EQ(header.caption(512), nullptr);  // on the second line: no caption
    header.setControlsHidden(true);
    EXPECT_TRUE(header.caption(32)->isHidden());
    EXPECT_FALSE(num->isHidden());
}

TEST(SetsHdrView, AHeaderWithoutSetNumberGetsNoCaptions) {
    SetsHdrView header(gfx::Rect{0, 0, 320, 70});
    ExValLayout layout;
    layout.layoutVals(7, 320, false);
    header.createControls(&layout);
    EXPECT_EQ(header.caption(1), nullptr);
    EXPECT_TRUE(header.subviews().empty());
}

TEST(TimerTextField, TheRestTimerButtonStandsInsideTheRightEnd) {
    TimerTextField field(gfx::Rect{0, 0, 91, 35});
    field.setRightView(std::make_shared<ui::View>(gfx::Rect{0, 0, 25, 25}));
    field.setRightViewMode(ui::TextField::ViewMode::Always);
    field.layoutSubviews();
    // The button's 25 x 25 becomes 37 x 29, which leaves 3 points above, below and at the right
    // (51 + 37 = 88 of 91). The text ends where the button begins.
    EXPECT_EQ(field.rightView()->frame(), (gfx::Rect{51, 3, 37, 29}));
    EXPECT_EQ(field.textRect().maxX(), 51);
}

}  // namespace
