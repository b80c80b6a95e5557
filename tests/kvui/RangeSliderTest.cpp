/*
 * Checks a two-handled range slider: its default layout, the rules for its two values, and how
 * touches, accessibility actions and layout files change them. The fixture places a 320-point
 * slider in the window and counts its value-changed events, while a recording delegate notes what
 * it hears in order. Tests that drag use the fixture's slider, since touches go through the
 * window; some checks of rules and labels build a slider of their own. Positions are worked out
 * from values along the 288-point line, and drags aim 8 points further right.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/KVRangeSlider.h"
#include "Classes/ui/KVRangeSliderDelegate.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/AccessibilityElement.h"
#include "Platform/ui/Finger.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/ViewController.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTest.h"

namespace {

// Notes the delegate calls as text, so one comparison covers both their order and their values.
// Values are cut to whole numbers, not rounded: 69.9 would be noted as 69.
struct RecordingSliderOwner : KVRangeSliderDelegate {
    std::vector<std::string> heard;
    void rangeSliderDidChange(KVRangeSlider&, float mn, float mx) override {
        heard.push_back("change " + std::to_string(int(mn)) + " " + std::to_string(int(mx)));
    }
    void didStartTouchesInRangeSlider(KVRangeSlider&) override { heard.push_back("start"); }
    void didEndTouchesInRangeSlider(KVRangeSlider&) override { heard.push_back("end"); }
};

// A 320-point slider on a phone: its line runs from x 16 to 304 at y 32.5 (in the slider).
class RangeSliderTest : public UiTest {
  protected:
    void SetUp() override {
        saved = fnd::Locale::current();
        // Label texts are compared letter for letter, so the number format must not depend on the
        // machine's locale.
        fnd::Locale::setCurrent("en_US");
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        slider = std::make_shared<KVRangeSlider>(gfx::Rect{0, 100, 320, 65});
        // Counts programmatic changes as well as drags, so a test that needs exact counts sets the
        // counter to 0 first.
        slider->addTarget(this, ui::ValueChanged, [this](ui::Control&) { ++valueChanges; });
        root->view().addSubview(slider);
        driver->settle();
    }
    void TearDown() override { fnd::Locale::setCurrent(saved); }

    // Where a value's handle centre lies, in the slider.
    gfx::Point at(float value) const {
        // With the range 0 to 100, value 10 lies at 16 + 28.8 = 44.8 and value 90 at 275.2. The
        // limits are read from the slider at each call, so the result follows a changed range.
        return {
            16 + 288.0 * (value - slider->minValue()) / (slider->maxValue() - slider->minValue()),
            32.5};
    }
    // The point a drag of the left or right handle must reach to give the value.
    gfx::Point dragTarget(float value) const { return {at(value).x + 8, 32.5}; }

    std::string saved;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<KVRangeSlider> slider;
    int valueChanges = 0;
};

}  // namespace

TEST_F(RangeSliderTest, DefaultsShowTheHandlesAtTenAndNinetyWithLabelsAbove) {
    EXPECT_EQ(slider->minValue(), 0);
    EXPECT_EQ(slider->maxValue(), 100);
    EXPECT_EQ(slider->selectedMinimum(), 10);
    EXPECT_EQ(slider->selectedMaximum(), 90);
    EXPECT_EQ(slider->minDistance(), -1);
    EXPECT_EQ(slider->maxDistance(), -1);
    EXPECT_FLOAT_EQ(slider->step(), 0.1f);
    EXPECT_EQ(slider->handleDiameter(), 16);
    EXPECT_EQ(slider->selectedHandleDiameterMultiplier(), 1.7);
    EXPECT_EQ(slider->labelPadding(), 8);
    EXPECT_EQ(slider->intrinsicContentSize().height, 65);
    // The line leaves 16 points free at each end, 320 - 32 = 288, and lies at half the height of
    // 65.
    EXPECT_EQ(slider->sliderLine().frame(), (gfx::Rect{16, 32.5, 288, 1}));
    EXPECT_EQ(slider->leftHandle().frame().size(), (gfx::Size{16, 16}));
    EXPECT_NEAR(slider->leftHandle().center().x, at(10).x, 1e-3);
    EXPECT_NEAR(slider->rightHandle().center().x, at(90).x, 1e-3);
    EXPECT_NEAR(slider->sliderLineBetweenHandles().frame().width, at(90).x - at(10).x, 1e-3);
    EXPECT_EQ(slider->minLabel().text(), "10");
    EXPECT_EQ(slider->maxLabel().text(), "90");
    // Above: the label's centre lies half its height, the padding and half the handle higher.
    const double handleY = slider->leftHandle().center().y;
    // 7.2 + 8 + 8 = 23.2 points above the handle's centre; 14.4 is the height of one 12-point
    // line.
    EXPECT_NEAR(slider->minLabel().center().y, handleY - (14.4 / 2 + 8 + 8), 1e-3);
    EXPECT_NEAR(slider->minLabel().center().x, at(10).x, 1e-3);
    EXPECT_EQ(slider->minLabel().textColor(), slider->tintColor());
    EXPECT_EQ(slider->minLabelAccessibilityLabel(), "Left Handle");
    EXPECT_EQ(slider->maxLabelAccessibilityHint(), "Maximum value in slider");
    EXPECT_FALSE(slider->isAccessibilityElement());
}

// Every row starts from a fresh slider at 10 and 90, so a setting from one row can't leak into the
// next. The sliders are never put in a window: the values and texts must be right after the
// setters or a refresh alone.
TEST_F(RangeSliderTest, StepDistanceAndLabelRulesApplyOnEveryRefresh) {
    struct Case {
        const char* name;
        std::function<void(KVRangeSlider&)> set;
        float min, max;
        const char *minText, *maxText;
    };
    const Case cases[] = {
        {"minDistance pushes the maximum up",
         [](KVRangeSlider& s) {
             // 40 and 50 are only 10 apart, so the maximum moves to 40 + 20 = 60 and the minimum
             // stays.
             s.setMinDistance(20);
             s.setSelectedMinimum(40);
             s.setSelectedMaximum(50);
         },
         40, 60, "40", "60"},
        {"maxDistance waits for a drag",
         [](KVRangeSlider& s) {
             // 10 and 90 are 80 apart, far over the limit of 20, yet a refresh leaves them alone.
             s.setMaxDistance(20);
             s.refresh();
         },
         10, 90, "10", "90"},
        {"step rounds down",
         [](KVRangeSlider& s) {
             // 42.4 / 5 = 8.48 goes to 8 steps, which is 40. The maximum of 90 is already a
             // multiple of 5.
             s.setEnableStep(true);
             s.setStep(5);
             s.setSelectedMinimum(42.4f);
         },
         40, 90, "40", "90"},
        {"step rounds halves up",
         [](KVRangeSlider& s) {
             // 42.5 / 5 = 8.5 goes up to 9 steps, which is 45.
             s.setEnableStep(true);
             s.setStep(5);
             s.setSelectedMinimum(42.5f);
         },
         45, 90, "45", "90"},
        {"step 0 rounds nothing",
         [](KVRangeSlider& s) {
             // A step of 0 can't be divided by, so the value stays at 42.4 even with stepping on;
             // only the label shows it as 42.
             s.setEnableStep(true);
             s.setStep(0);
             s.setSelectedMinimum(42.4f);
         },
         42.4f, 90, "42", "90"},
        {"selection clamped to the range",
         [](KVRangeSlider& s) {
             s.setSelectedMinimum(-5);
             s.setSelectedMaximum(120);
         },
         0, 100, "0", "100"},
        {"null formatter empties the labels",
         [](KVRangeSlider& s) { s.setNumberFormatterOverride(KVRangeSlider::nullFormatter()); }, 10,
         90, "", ""},
        {"hidden labels",
         [](KVRangeSlider& s) {
             // Hiding empties the texts too, while the values stay as they were.
             s.setHideLabels(true);
             s.refresh();
         },
         10, 90, "", ""},
    };
    for (const auto& c : cases) {
        KVRangeSlider s({0, 0, 320, 65});
        s.layoutIfNeeded();
        c.set(s);
        EXPECT_FLOAT_EQ(s.selectedMinimum(), c.min) << c.name;
        EXPECT_FLOAT_EQ(s.selectedMaximum(), c.max) << c.name;
        EXPECT_EQ(s.minLabel().text(), c.minText) << c.name;
        EXPECT_EQ(s.maxLabel().text(), c.maxText) << c.name;
    }
}

TEST_F(RangeSliderTest, DistanceLimitsFollowTheDraggedHandle) {
    slider->setSelectedMinimum(20);
    slider->setSelectedMaximum(50);
    slider->setMinDistance(20);
    // The drag asks for 40, but the maximum of 50 less the distance of 20 stops the left handle at
    // 30. Here the dragged handle gives way; setting values in code moves the maximum instead.
    ASSERT_TRUE(driver->drag(*slider, at(20), dragTarget(40)));
    EXPECT_FLOAT_EQ(slider->selectedMinimum(), 30);
    EXPECT_FLOAT_EQ(slider->selectedMaximum(), 50);

    // Back to the default, so that only the maximum distance is at work in the second half.
    slider->setMinDistance(-1);
    slider->setSelectedMinimum(10);
    slider->setSelectedMaximum(90);
    slider->setMaxDistance(20);
    // The drag asks for 85, but 10 + 20 = 30 is the furthest the right handle may stand from the
    // left one. The handle at rest doesn't follow.
    ASSERT_TRUE(driver->drag(*slider, at(90), dragTarget(85)));
    EXPECT_FLOAT_EQ(slider->selectedMinimum(), 10);
    EXPECT_FLOAT_EQ(slider->selectedMaximum(), 30);
}

// Each drag starts at a chosen point, and the value that changed tells which handle was taken.
TEST_F(RangeSliderTest, ATouchTakesTheNearerHandleWithinThirtyPoints) {
    struct Case {
        const char* name;
        float min, max;
        gfx::Point from;
        gfx::Point to;
        float expectMin, expectMax;
    };
    // In the first row x 160 is 115.2 points from both handles, so neither is taken. In the second
    // the finger is 27.5 points above the left one. With 45 and 55 the handles lie at 145.6 and
    // 174.4, each 14.4 away. With both at 100 the right one could not go below the left, so the
    // left must be taken for the drag to do anything.
    const Case cases[] = {
        {"outside both grown handles", 10, 90, {160, 32.5}, {200, 32.5}, 10, 90},
        {"above the left handle, within 30 points",
         10,
         90,
         {44.8, 5},
         {dragTarget(30).x, 5},
         30,
         90},
        {"equally near: the right one", 45, 55, {160, 32.5}, {dragTarget(70).x, 32.5}, 45, 70},
        {"stacked at the maximum: the left one",
         100,
         100,
         {304, 32.5},
         {dragTarget(60).x, 32.5},
         60,
         100},
    };
    for (const auto& c : cases) {
        // The rows share one slider, so each starts from the values the last one left. Setting the
        // maximum first keeps the two in order: going from 45 and 70 to 100 and 100, the minimum
        // would otherwise have to pass the maximum.
        slider->setSelectedMaximum(c.max);
        slider->setSelectedMinimum(c.min);
        RecordingSliderOwner owner;
        slider->setDelegate(&owner);
        ASSERT_TRUE(driver->drag(*slider, c.from, c.to)) << c.name << driver->lastError();
        EXPECT_NEAR(slider->selectedMinimum(), c.expectMin, 1e-3) << c.name;
        EXPECT_NEAR(slider->selectedMaximum(), c.expectMax, 1e-3) << c.name;
        // The delegate hears nothing at all, not even a start, when no handle was taken.
        EXPECT_EQ(owner.heard.empty(), c.expectMin == c.min && c.expectMax == c.max) << c.name;
        EXPECT_FALSE(slider->leftHandleSelected() || slider->rightHandleSelected()) << c.name;
        // The owner lives for one round only while the slider goes on, so it is taken off before
        // it is destroyed.
        slider->setDelegate(nullptr);
    }
}

TEST_F(RangeSliderTest, TheDraggedHandleGrowsAndItsLabelMovesOut) {
    // The second multiplier differs from the default of 1.7, which shows that the setter is
    // obeyed.
    for (double multiplier : {1.7, 1.5}) {
        slider->setSelectedHandleDiameterMultiplier(multiplier);
        const double labelY = slider->maxLabel().center().y;
        ui::Finger finger;
        ASSERT_TRUE(finger.down(*window, slider->convertPointTo(at(90), nullptr)));
        EXPECT_TRUE(slider->rightHandleSelected());
        EXPECT_NEAR(slider->rightHandle().frame().width, 16 * multiplier, 1e-9);
        EXPECT_NEAR(slider->rightHandle().center().x, at(90).x, 1e-3);
        // The handle grows evenly about its centre, so its top rises by half the growth, and the
        // label with it: (27.2 - 16) / 2 = 5.6 points for 1.7 and 4 for 1.5.
        EXPECT_NEAR(slider->maxLabel().center().y, labelY - (16 * multiplier - 16) / 2, 1e-3);
        EXPECT_EQ(slider->leftHandle().frame().width, 16);
        ASSERT_TRUE(finger.up(slider->convertPointTo(at(90), nullptr)));
        EXPECT_EQ(slider->rightHandle().frame().width, 16);
        EXPECT_NEAR(slider->maxLabel().center().y, labelY, 1e-3);
    }
}

// On a 100-point slider the line is only 68 long, so 49 and 50 lie 0.68 points apart and their
// labels would overlap. They are pushed apart evenly about the middle between the handles until
// their centres are 12 + 8 = 20 points apart. With a single handle there is nothing to avoid, so
// the label stays above it.
TEST_F(RangeSliderTest, CloseLabelsStandEightPointsApartUnlessOneHandleIsShown) {
    for (bool single : {false, true}) {
        KVRangeSlider s({0, 0, 100, 65});
        s.layoutIfNeeded();
        s.setDisableRange(single);
        s.setSelectedMinimum(49);
        s.setSelectedMaximum(50);
        // "49" and "50" at 12 points measure 12 points each.
        const double gap = (s.maxLabel().center().x - 6) - (s.minLabel().center().x + 6);
        if (single) {
            EXPECT_NEAR(s.maxLabel().center().x, s.rightHandle().center().x, 1e-3);
            EXPECT_TRUE(s.leftHandle().isHidden());
            EXPECT_TRUE(s.minLabel().isHidden());
        } else {
            EXPECT_NEAR(gap, 8, 1e-3);
            const double middle = (s.leftHandle().center().x + s.rightHandle().center().x) / 2;
            EXPECT_NEAR((s.minLabel().center().x + s.maxLabel().center().x) / 2, middle, 1e-3);
        }
    }
}

TEST_F(RangeSliderTest, TheDelegateHearsDragsOnlyAndValueChangedEveryChange) {
    RecordingSliderOwner owner;
    slider->setDelegate(&owner);
    valueChanges = 0;
    slider->setSelectedMinimum(20);
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_EQ(valueChanges, 1);

    // Starting 8 points right of the handle makes the touch itself read as 90, and the two moves
    // then give exactly 80 and 70. These two changes and the one made in code above add up to 3
    // events.
    ASSERT_TRUE(driver->drag(*slider, dragTarget(90), dragTarget(70), 2));
    const std::vector<std::string> expected{"start", "change 20 80", "change 20 70", "end"};
    EXPECT_EQ(owner.heard, expected);
    EXPECT_EQ(valueChanges, 3);
}

// An adjustment adds or takes away the plain step, even though stepping was never turned on. With
// a step of 5 the value goes from 10.1 to 15.1, not to 15; only the spoken value is rounded, so
// 94.9 is read as 95.
TEST_F(RangeSliderTest, AccessibilityElementsAdjustByStepWithoutRounding) {
    ASSERT_EQ(slider->accessibilityElementCount(), 2);
    ui::AccessibilityElement* left = slider->accessibilityElementAtIndex(0);
    ui::AccessibilityElement* right = slider->accessibilityElementAtIndex(1);
    EXPECT_EQ(slider->indexOfAccessibilityElement(right), 1);
    // An index past the last element gives null.
    EXPECT_EQ(slider->accessibilityElementAtIndex(2), nullptr);
    EXPECT_EQ(left->accessibilityLabel(), "Left Handle");
    EXPECT_EQ(left->accessibilityHint(), "Minimum value in slider");
    EXPECT_EQ(left->accessibilityValue(), "10");
    EXPECT_TRUE(left->isAdjustable());
    EXPECT_EQ(right->accessibilityFrame(),
              slider->convertRectTo(slider->rightHandle().frame(), nullptr));

    left->accessibilityIncrement();
    EXPECT_FLOAT_EQ(slider->selectedMinimum(), 10.1f);
    right->accessibilityDecrement();
    EXPECT_FLOAT_EQ(slider->selectedMaximum(), 89.9f);
    slider->setStep(5);
    left->accessibilityIncrement();
    EXPECT_FLOAT_EQ(slider->selectedMinimum(), 15.1f);
    EXPECT_EQ(left->accessibilityValue(), "15");
    right->accessibilityIncrement();
    EXPECT_FLOAT_EQ(slider->selectedMaximum(), 94.9f);
    EXPECT_EQ(right->accessibilityValue(), "95");
}

TEST_F(RangeSliderTest, LayoutFilesMakeTheSliderWithItsNumbers) {
    // The type has to be registered before the file is loaded, as the loader finds it by the name
    // in the file.
    KVRangeSlider::registerLayoutType();
    kvtest::TempDir dir;
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before it is loaded.
    std::ofstream(dir / "Track.json") << R"({"root": {"type": "View", "subviews": [
        {"type": "KVRangeSlider", "name": "slider", "frame": [0, 0, 320, 65],
         "props": {"minValue": 0, "maxValue": 50, "selectedMaximum": 40, "handleDiameter": 24}}]}})";
    std::shared_ptr<ui::View> made;
    auto layout = ui::LayoutLoader::loadFile((dir / "Track.json").string(), {});
    ASSERT_TRUE(layout);
    // A plain pointer into the layout, which must stay in scope while the slider is used.
    auto* s = dynamic_cast<KVRangeSlider*>(layout->named.at("slider").get());
    ASSERT_TRUE(s);
    s->layoutIfNeeded();
    EXPECT_EQ(s->maxValue(), 50);
    EXPECT_EQ(s->selectedMaximum(), 40);
    EXPECT_EQ(s->maxLabel().text(), "40");
    EXPECT_EQ(s->rightHandle().frame().size(), (gfx::Size{24, 24}));
    // 40 of 50 is 0.8 of the line, so the centre lies at 246.4. The larger handle doesn't shift
    // the line's start at 16.
    EXPECT_NEAR(s->rightHandle().center().x, 16 + 288 * 0.8, 1e-3);
}
