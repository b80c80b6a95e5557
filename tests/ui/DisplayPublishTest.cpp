/*
 * Checks when a display writes its tree anew and which views it paints again for it. Changes come
 * from a timer on the test's own loop or from direct calls to publish, and the outcome is read
 * from the count of writes, the tree's version and a view that counts its paintings.
 */
#include <memory>

#include "Platform/foundation/Timer.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/FingerprintCanvas.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "UiTest.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;

namespace {

// Counts the times it is painted into a picture, and paints in a colour it does not report.
class Painted : public View {
  public:
    using View::View;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override {
        // A FingerprintCanvas gets the same drawing calls but is not counted, so the count rises
        // only for other canvases.
        if (!dynamic_cast<gfx::FingerprintCanvas*>(&canvas)) ++paints;
        canvas.setFillColor(color);
        canvas.fillRect(rect);
    }
    int paints = 0;
    // A bare field: assigning it tells no one that the view has to be drawn again.
    gfx::Color color = gfx::Color::rgb(0.2, 0.4, 0.8);
};

}  // namespace

// The tree is written when the main loop has run work, and sent only when it differs.
class DisplayPublishTest : public UiTest {
  protected:
    void SetUp() override {
        window->setRootViewController(root);
        label = std::make_shared<Label>(gfx::Rect{10, 10, 200, 20});
        label->setIdentifier("clock");
        label->setText("0");
        root->view().addSubview(label);
        driver->settle();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }

    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<Label> label;
    Display display;
    std::unique_ptr<DisplayClient> client;
};

TEST_F(DisplayPublishTest, AnIdleProgramWritesNothing) {
    // Taken after the start, so the writing done by then is not counted.
    const long long writes = display.writes();
    loop.advance(60);
    EXPECT_EQ(display.writes(), writes);
}

TEST_F(DisplayPublishTest, WorkOfTheLoopIsPublishedWhenItChangesTheTree) {
    const auto first = client->tree()["version"].get<std::uint64_t>();
    int ticks = 0;
    auto timer = loop.scheduleTimer(1, true, [&](fnd::Timer&) {
        // Every other tick changes the label.
        if (++ticks % 2 == 0) label->setText(std::to_string(ticks));
    });
    loop.advance(1);
    // The first tick ran but left the label at "0", so the tree is the same and keeps its version.
    EXPECT_EQ(client->tree()["version"], first);
    loop.advance(1);
    const auto tree = client->tree(first);
    // The second tick set the label to "2": one change, one version more.
    EXPECT_EQ(tree["version"], first + 1);
    EXPECT_EQ((*DisplayClient::named(tree, "clock"))["text"], "2");
    // The callback refers to this function's ticks, so the timer must not fire after the test
    // returns.
    timer->invalidate();
}

TEST_F(DisplayPublishTest, AWindowIsPaintedAgainOnlyWhereItsViewsChanged) {
    client->checkPictures(false);
    auto painted = std::make_shared<Painted>(gfx::Rect{10, 300, 100, 100});
    root->view().addSubview(painted);
    display.publish();
    // The first publication may paint the view more than once, so the later checks compare with
    // this count and not with 1.
    const int paints = painted->paints;
    ASSERT_GT(paints, 0);

    display.publish();
    EXPECT_EQ(painted->paints, paints) << "nothing changed";
    label->setText("5");
    display.publish();
    // The label ends at y 30 and the painted view begins at y 300.
    EXPECT_EQ(painted->paints, paints) << "a label far from it changed";
    EXPECT_EQ((*DisplayClient::named(client->tree(), "clock"))["text"], "5");
    // A change no setter reports is painted all the same.
    painted->color = gfx::Color::rgb(0.8, 0.1, 0.1);
    display.publish();
    // Exactly one painting more: the new colour was noticed from the drawing alone.
    EXPECT_EQ(painted->paints, paints + 1);
}
