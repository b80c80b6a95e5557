/*
 * Drives a range slider through the display's client instead of through direct touches, and reads
 * the result back from the published view tree. Touches are posted one phase at a time, and the
 * event loop is drained after each so that the slider has dealt with it before the next arrives.
 * The test then compares the slider's own state with the label texts the client sees.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/ui/KVRangeSlider.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/ui/UiTest.h"

using nlohmann::json;

namespace {

class RangeSliderDisplayTest : public UiTest {
  protected:
    void SetUp() override {
        saved = fnd::Locale::current();
        // The labels hold formatted numbers, so the locale is fixed for the test and the saved one
        // put back afterwards.
        fnd::Locale::setCurrent("en_US");
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        slider = std::make_shared<KVRangeSlider>(gfx::Rect{0, 100, 320, 65});
        slider->setIdentifier("range");
        root->view().addSubview(slider);
        driver->settle();
        // The client is made only once the display has started. If the start fails, the setup ends
        // here and the client stays null, which the teardown copes with.
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    void TearDown() override {
        // The client refers to the display, so it goes before the display is stopped.
        client.reset();
        display.stop();
        fnd::Locale::setCurrent(saved);
    }

    void touch(const char* phase, gfx::Point p) {
        // Status 204 is a success without a body.
        EXPECT_EQ(client->post({{"type", "touch"}, {"phase", phase}, {"x", p.x}, {"y", p.y}}), 204);
        loop.runUntilIdle();
    }
    // The texts of the slider's labels in the published tree.
    std::vector<std::string> labelTexts() {
        // The tree is kept in a local because the node found in it is used until the end of the
        // method.
        const json tree = client->tree();
        const json* node = DisplayClient::named(tree, "range");
        std::vector<std::string> texts;
        // A missing slider or one without children gives an empty list, so the comparison fails
        // with a readable message instead of a null access.
        if (!node || !node->contains("children")) return texts;
        for (const auto& child : (*node)["children"]) {
            if (child["kind"] == "label") texts.push_back(child.value("text", ""));
        }
        return texts;
    }

    std::string saved;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<KVRangeSlider> slider;
    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};

}  // namespace

TEST_F(RangeSliderDisplayTest, ThePagesDragMovesTheRightHandleAndTheTreeShowsItsLabel) {
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"10", "90"}));
    // The right handle sits at 16 + 0.9 x 288 in the slider; a drag value is read 8 points
    // left of the finger.
    const gfx::Point start = slider->convertPointTo({275.2, 33}, nullptr);
    // The finger ends at 16 + 8 + 201.6 = 225.6. Read 8 points to the left that is 217.6, the
    // place of value 70, and there the handle's centre must end up.
    const gfx::Point end = slider->convertPointTo({16 + 8 + 0.7 * 288, 33}, nullptr);
    touch("began", start);
    // The halfway point makes the drag arrive in two moves, with the slider updated in between.
    touch("moved", {(start.x + end.x) / 2, start.y});
    touch("moved", end);
    touch("ended", end);
    EXPECT_NEAR(slider->selectedMaximum(), 70, 1e-3);
    EXPECT_NEAR(slider->rightHandle().center().x, 16 + 0.7 * 288, 1e-3);
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"10", "70"}));
}
