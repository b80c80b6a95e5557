/*
 * Sends taps, presses and drags through the driver and checks which view hears them, in which
 * phases and at which point. TouchLog writes down the touches it gets as a plain view, and Knob
 * does so through a control's tracking calls. Positions are read in the receiver's own
 * coordinates, which is how the tests tell a touch passed up to a parent from one handled where it
 * landed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/Button.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ScrollView.h"
#include "UiTest.h"

using namespace ui;

namespace {

std::string phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    // Reached only by a value outside the four phases; without a default case, compilers can warn
    // when a phase is added and not named here.
    return "?";
}

// A view that handles every phase, as a chart does, and writes down where in it each one was.
class TouchLog : public View {
  public:
    using View::View;
    struct Heard {
        std::string phase;
        gfx::Point at;
        fnd::AbsTime time;
    };
    std::vector<Heard> heard;
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.phase);
        return out;
    }
    void touchesBegan(const std::vector<Touch>& t) override { note(t); }
    void touchesMoved(const std::vector<Touch>& t) override { note(t); }
    void touchesEnded(const std::vector<Touch>& t) override { note(t); }
    void touchesCancelled(const std::vector<Touch>& t) override { note(t); }

  private:
    // Notes the first touch of the list only, and turns its position into this view's coordinates
    // at the moment it is heard.
    void note(const std::vector<Touch>& t) {
        heard.push_back(
            {phaseName(t.front().phase), t.front().locationIn(*this), t.front().timestamp});
    }
};

// A control that follows the finger, as a slider does.
class Knob : public Control {
  public:
    using Control::Control;
    std::vector<double> xs;
    bool ended = false;

  protected:
    bool beginTracking(const Touch& t) override {
        xs.push_back(t.locationIn(*this).x);
        // Returning true asks for the moves that follow; false would end the tracking.
        return true;
    }
    bool continueTracking(const Touch& t) override {
        xs.push_back(t.locationIn(*this).x);
        return true;
    }
    void endTracking(const Touch&) override { ended = true; }
};

}  // namespace

class TouchTest : public UiTest {};

TEST_F(TouchTest, DragArrivesWithItsPhasesWhereTheFingerWas) {
    auto chart = std::make_shared<TouchLog>(gfx::Rect{20, 100, 200, 100});
    window->addSubview(chart);
    ASSERT_TRUE(driver->drag(*chart, {10, 50}, {110, 30}, 4)) << driver->lastError();
    EXPECT_EQ(chart->phases(),
              (std::vector<std::string>{"began", "moved", "moved", "moved", "moved", "ended"}));
    EXPECT_EQ(chart->heard.front().at, (gfx::Point{10, 50}));
    // Entry 2 is the second of four moves, so the finger is halfway: 10 + 100 / 2 is 60 and 50 -
    // 20 / 2 is 40.
    EXPECT_EQ(chart->heard[2].at, (gfx::Point{60, 40}));
    EXPECT_EQ(chart->heard.back().at, (gfx::Point{110, 30}));

    chart->heard.clear();
    ASSERT_TRUE(driver->longPress(*chart, {5, 5}, 0.8));
    // A finger held still sends no moves, so entries 0 and 1 are the start and the end, and their
    // times differ by the length of the press.
    ASSERT_EQ(chart->phases(), (std::vector<std::string>{"began", "ended"}));
    EXPECT_DOUBLE_EQ(chart->heard[1].time - chart->heard[0].time, 0.8);
}

TEST_F(TouchTest, TouchAViewDoesNotHandleGoesToItsParent) {
    auto card = std::make_shared<TouchLog>(gfx::Rect{20, 100, 200, 100});
    auto badge = std::make_shared<View>(gfx::Rect{10, 10, 100, 20});
    card->addSubview(badge);
    window->addSubview(card);
    ASSERT_TRUE(driver->tapAt(*badge, {5, 5})) << driver->lastError();
    EXPECT_EQ(card->phases(), (std::vector<std::string>{"began", "ended"}));
    // The badge sits at 10, 10 in the card, so its point 5, 5 is the card's 15, 15.
    EXPECT_EQ(card->heard.front().at, (gfx::Point{15, 15}));  // in the parent's coordinates
}

TEST_F(TouchTest, TrackingControlFollowsTheFingerAndAButtonLetsADragScroll) {
    auto knob = std::make_shared<Knob>(gfx::Rect{0, 0, 300, 40});
    window->addSubview(knob);
    ASSERT_TRUE(driver->drag(*knob, {10, 20}, {250, 20}, 2));
    // The start and two steps of 120 points each.
    EXPECT_EQ(knob->xs, (std::vector<double>{10, 130, 250}));
    EXPECT_TRUE(knob->ended);

    auto list = std::make_shared<ScrollView>(gfx::Rect{0, 100, 320, 200});
    list->setContentSize({320, 1000});
    auto button = std::make_shared<Button>(gfx::Rect{10, 10, 300, 60});
    int taps = 0;
    button->addTarget(this, TouchUpInside, [&taps](Control&) { ++taps; });
    list->addSubview(button);
    window->addSubview(list);
    // The finger ends at y 10, still within the button's 60 points of height, so it is the
    // scrolling that keeps the release from counting as a tap. The list moves by the finger's
    // whole way, 50 - 10.
    ASSERT_TRUE(driver->drag(*button, {150, 50}, {150, 10}, 4));
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(list->contentOffset().y, 40);
    // A drag taken over by the list must not leave the button unable to answer the next tap.
    ASSERT_TRUE(driver->tap(*button));
    EXPECT_EQ(taps, 1);
}
