/*
 * Checks the behaviour shared by controls and the looks of buttons and segments. Actions are
 * registered under a target and a set of events, then fired either directly by the test or by the
 * driver acting as the user. The driver refuses what a user could not touch and leaves the reason
 * in its last error. Changes made by code are told apart from changes made by the user, as only
 * the latter run the actions. The last test reads pixels from a snapshot to see that a title can
 * be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Switch.h"
#include "UiTest.h"

using namespace ui;

class ControlTest : public UiTest {};

TEST_F(ControlTest, RemovingATargetKeepsOtherTargetsAndEvents) {
    Button button;
    std::vector<std::string> calls;
    // Only the addresses of these two matter: they serve as the identities under which actions are
    // added and removed.
    int a = 0, b = 0;
    button.addTarget(&a, TouchUpInside, [&](Control&) { calls.push_back("a-up"); });
    button.addTarget(&a, ValueChanged, [&](Control&) { calls.push_back("a-value"); });
    button.addTarget(&b, TouchUpInside | ValueChanged, [&](Control&) { calls.push_back("b"); });

    button.removeTarget(&a, TouchUpInside);
    button.sendActions(TouchUpInside);
    button.sendActions(ValueChanged);
    // The touch reaches only b, whose single registration covers both events; the value change
    // then reaches a, whose other action was left alone, and b again.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a-value", "b"}));

    // A null target stands for all targets, so this clears both events for a and b at once.
    button.removeTarget(nullptr, ValueChanged | TouchUpInside);
    EXPECT_EQ(button.actionCount(ValueChanged | TouchUpInside), 0u);
}

TEST_F(ControlTest, AnActionMayRemoveItselfWhileRunning) {
    Button button;
    int runs = 0;
    button.addTarget(&runs, TouchUpInside, [&](Control& c) {
        ++runs;
        // The control has to cope with its list of actions changing while it is running one of
        // them. The second send finds nothing left to run.
        c.removeTarget(&runs, TouchUpInside);
    });
    button.sendActions(TouchUpInside);
    button.sendActions(TouchUpInside);
    EXPECT_EQ(runs, 1);
}

TEST_F(ControlTest, ButtonLooksFallBackToSelectedThenNormal) {
    Button button;
    auto normal = gfx::Image::blank(2, 2), selected = gfx::Image::blank(2, 2);
    button.setTitle("Normal", StateNormal);
    button.setTitle("Selected", StateSelected);
    button.setBackgroundImage(normal, StateNormal);
    button.setBackgroundImage(selected, StateSelected);
    button.setHighlighted(true);
    // No look was set for the highlighted state, so the normal one is used. Once the button is
    // also selected, the selected look wins although the highlight is still on.
    EXPECT_EQ(button.currentTitle(), "Normal");
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "Selected");
    EXPECT_EQ(button.currentBackgroundImage(), selected);
    // Setting no value takes the look away, which brings the fallback to normal back.
    button.setTitle(std::nullopt, StateSelected);
    EXPECT_EQ(button.currentTitle(), "Normal");
}

TEST_F(ControlTest, TapIsRefusedForHiddenDisabledOrDetachedButtons) {
    auto button = std::make_shared<Button>(gfx::Rect{10, 10, 100, 40});
    int taps = 0;
    button->addTarget(&taps, TouchUpInside, [&](Control&) { ++taps; });
    // Each refusal below has a single cause, and that cause is lifted before the next is tried, so
    // the final tap can succeed.
    EXPECT_FALSE(driver->tap(*button));
    EXPECT_NE(driver->lastError().find("not in the window"), std::string::npos);

    window->addSubview(button);
    button->setEnabled(false);
    EXPECT_FALSE(driver->tap(*button));
    button->setEnabled(true);
    button->setHidden(true);
    EXPECT_FALSE(driver->tap(*button));
    button->setHidden(false);

    // Added after the button, so it lies on top, and its 320 x 100 points hide the whole button.
    auto cover = std::make_shared<View>(gfx::Rect{0, 0, 320, 100});
    window->addSubview(cover);
    EXPECT_FALSE(driver->tap(*button));
    EXPECT_NE(driver->lastError().find("covered"), std::string::npos);
    cover->removeFromSuperview();

    EXPECT_TRUE(driver->tap(*button)) << driver->lastError();
    // One tap in total shows that the refused attempts never ran the action.
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlTest, SegmentsAndSwitchReportUserChangesOnly) {
    auto segments = std::make_shared<SegmentedControl>(gfx::Rect{0, 0, 300, 30},
                                                       std::vector<std::string>{"A", "B", "C"});
    auto toggle = std::make_shared<Switch>(gfx::Rect{0, 50, 0, 0});
    window->addSubview(segments);
    window->addSubview(toggle);
    int changes = 0;
    segments->addTarget(this, ValueChanged, [&](Control&) { ++changes; });
    toggle->addTarget(this, ValueChanged, [&](Control&) { ++changes; });

    // Setting values from code must stay silent, or an action that updates its own control would
    // set itself off again.
    segments->setSelectedSegmentIndex(1);
    toggle->setOn(true);
    EXPECT_EQ(changes, 0);

    ASSERT_TRUE(driver->tapSegment(*segments, 2));
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    ASSERT_TRUE(driver->tapSegment(*segments, 2));  // already chosen: not reported again
    EXPECT_EQ(changes, 1);

    // Turns off segment 0 alone, not the whole control.
    segments->setEnabled(false, 0);
    EXPECT_FALSE(driver->tapSegment(*segments, 0));

    ASSERT_TRUE(driver->toggle(*toggle));
    // The switch was turned on by code above, so the user's toggle turns it off.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 2);
}

// Tables of the screens' headers tint their segments white over a dark header.
TEST_F(ControlTest, TheSelectedSegmentsTitleStandsOutFromItsFillWhateverTheTint) {
    struct Case {
        gfx::Color tint;
        bool darkTitle;
    };
    for (const Case& c : {Case{gfx::Color::white(), true}, Case{gfx::Color::grey(0.9), true},
                          Case{gfx::Color::rgb(0, 0.48, 1), false}}) {
        auto header = std::make_shared<View>(gfx::Rect{0, 0, 300, 30});
        header->setBackgroundColor(gfx::Color::grey(0.3));
        auto segments = std::make_shared<SegmentedControl>(
            gfx::Rect{0, 0, 300, 30}, std::vector<std::string>{"All", "Mine", "Other"});
        segments->setTintColor(c.tint);
        segments->setSelectedSegmentIndex(0);
        header->addSubview(segments);

        // The fill of segment 0 is the tint; its title's pixels differ from it.
        auto picture = snapshot(*header);
        ASSERT_TRUE(picture);
        int inked = 0;
        // The sampled area lies inside segment 0, which is 100 points wide, and keeps clear of its
        // borders.
        for (int y = 5; y < 25; ++y) {
            for (int x = 20; x < 80; ++x) {
                const gfx::Color p = picture->pixel(x, y);
                const double shade = (p.red + p.green + p.blue) / 3;
                const double fill = (c.tint.red + c.tint.green + c.tint.blue) / 3;
                // The blue tint averages (0 + 0.48 + 1) / 3 = 0.49, so a white title differs by
                // 0.51 and counts, while the header's grey of 0.3 differs by only 0.19 and does
                // not.
                if (std::abs(shade - fill) > 0.3) ++inked;
            }
        }
        EXPECT_GT(inked, 10) << "tint " << c.tint.red << " " << c.tint.green;
        const gfx::Color ink = segments->titleColor(StateSelected);
        // Pale tints need a dark title and the blue one a light title; the red part alone is
        // enough to tell them apart.
        EXPECT_EQ(ink.red < 0.5, c.darkTitle);
    }
}
