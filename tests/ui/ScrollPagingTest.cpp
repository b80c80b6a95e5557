#include <string>
#include <vector>

#include "Platform/ui/ScrollView.h"
#include "Platform/ui/ScrollViewDelegate.h"
#include "UiTest.h"

using namespace ui;

namespace {

class Events : public ScrollViewDelegate {
  public:
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        seen.push_back(decelerate ? "end drag, glides" : "end drag");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { seen.push_back("glide"); }
    void scrollViewDidEndDecelerating(ScrollView& s) override {
        seen.push_back("stop at " + std::to_string(static_cast<int>(s.contentOffset().x)));
    }
    std::vector<std::string> seen;
};

}  // namespace

class ScrollPagingTest : public UiTest {
  protected:
    void SetUp() override {
        // Four pages of pictures side by side.
        scroll = std::make_shared<ScrollView>(gfx::Rect{0, 0, 300, 200});
        scroll->setContentSize({1200, 200});
        scroll->setPagingEnabled(true);
        scroll->setDelegate(&events);
        window->addSubview(scroll);
    }

    // A finger drags across the view so that the content moves by dx (the content follows the
    // finger; the driver settles the run loop after lifting it).
    bool dragContentBy(double dx) {
        const double x = scroll->contentOffset().x + (dx > 0 ? 280 : 20);
        return driver->drag(*scroll, {x, 100}, {x - dx, 100});
    }

    std::shared_ptr<ScrollView> scroll;
    Events events;
};

TEST_F(ScrollPagingTest, FingerDragEndsOnAPageAfterGlidingOnTheRunLoop) {
    struct Case {
        double from, dx, page;
    } cases[] = {
        {0, 100, 300},    // a third of a page: on to the next
        {300, 40, 300},   // less than a fifth: back
        {300, -90, 0},    // back a page
        {900, 250, 900},  // past the last page: stays on it
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({c.from, 0});
        events.seen.clear();
        ASSERT_TRUE(dragContentBy(c.dx)) << driver->lastError();
        EXPECT_EQ(scroll->contentOffset().x, c.page) << c.from << " by " << c.dx;
        EXPECT_FALSE(scroll->isDecelerating());
    }
    scroll->setContentOffset({0, 0});
    events.seen.clear();
    ASSERT_TRUE(dragContentBy(100)) << driver->lastError();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"end drag, glides", "glide", "stop at 300"}));
}

TEST_F(ScrollPagingTest, WithoutPagingADragStopsWhereItEnds) {
    scroll->setPagingEnabled(false);
    ASSERT_TRUE(dragContentBy(100)) << driver->lastError();
    EXPECT_EQ(scroll->contentOffset().x, 100);
    EXPECT_EQ(events.seen, std::vector<std::string>{"end drag"});
}
