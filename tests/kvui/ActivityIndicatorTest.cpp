/*
 * Checks the wait indicator on a real view tree: what it shows for given options, and what hiding
 * it takes back. Each fixture puts a red screen under the indicator, so a backdrop that copies the
 * screen can be told from a transparent one by a single pixel.
 */
#include <gtest/gtest.h>

#include "Classes/ui/KVActivityIndicator.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ActivityIndicatorView.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Window.h"

namespace {

std::shared_ptr<gfx::Image> greyBox() {
    gfx::Canvas canvas({27, 27});
    canvas.setFillColor(gfx::Color::grey(0.1, 0.7));
    canvas.fillRect({0, 0, 27, 27});
    return canvas.makeImage();
}

struct Fixture {
    Fixture() : window(std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480})) {
        auto screen = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 480});
        screen->setBackgroundColor(gfx::Color::rgb(1, 0, 0));
        window->addSubview(screen);
        indicator = std::make_unique<KVActivityIndicator>(*window, box, "Please wait");
    }
    std::shared_ptr<gfx::Image> box = greyBox();
    // Declared before indicator, which is given a reference to the window and so has to be
    // destroyed first.
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<KVActivityIndicator> indicator;
};

}  // namespace

TEST(KVActivityIndicator, PlainBoxInTheMiddle) {
    Fixture f;
    f.indicator->showActIndWithOptions(0);
    // The frame comes from the layout, not from the image, which is only 27 points wide.
    EXPECT_EQ(f.indicator->imvBgndWait().frame(), (gfx::Rect{131, 211, 57, 57}));
    EXPECT_EQ(f.indicator->imvBgndWait().image(), f.box);
    EXPECT_TRUE(f.indicator->actInd().isAnimating());
    EXPECT_FALSE(f.indicator->actInd().isHidden());
    EXPECT_TRUE(f.indicator->lblWait().isHidden());
    // The spinner has to be the frontmost view, or the box would cover it.
    EXPECT_EQ(f.window->subviews().back().get(), &f.indicator->actInd());
    f.indicator->hideActIndMsg();
    EXPECT_FALSE(f.indicator->actInd().isAnimating());
    EXPECT_TRUE(f.indicator->imvBgndWait().isHidden());
    EXPECT_EQ(f.indicator->imvBgndWait().image(), f.box);  // kept for the next showing
}

TEST(KVActivityIndicator, BackdropsLiveForOneShowing) {
    struct Case {
        std::uint64_t options;
        bool text;
        bool frozen;  // the screen shows through around the box
    };
    for (const auto& c : {Case{5, true, false}, Case{2, false, true}}) {
        Fixture f;
        f.indicator->showActIndWithOptions(c.options);
        auto& backdrop = f.indicator->imvBgndWait();
        EXPECT_EQ(backdrop.frame(), (gfx::Rect{0, 0, 320, 480})) << c.options;
        EXPECT_EQ(backdrop.tag(), 1);
        EXPECT_EQ(f.indicator->lblWait().isHidden(), !c.text);
        ASSERT_NE(backdrop.image(), nullptr);
        // The middle of the window lies inside the box, whose grey has an alpha of 0.7.
        EXPECT_GT(backdrop.image()->pixel(160, 240).alpha, 0.5) << c.options;
        // A pixel well outside the box: red when the screen was copied into the backdrop, fully
        // transparent when only the box was drawn.
        const gfx::Color corner = backdrop.image()->pixel(5, 5);
        if (c.frozen) {
            EXPECT_EQ(corner, gfx::Color::rgb(1, 0, 0));
        } else {
            EXPECT_EQ(corner.alpha, 0);
        }
        f.indicator->hideActIndMsg();
        // Unlike the plain box, a backdrop is made for one showing, so hiding drops the image and
        // clears the tag that marks it.
        EXPECT_EQ(backdrop.image(), nullptr);
        EXPECT_EQ(backdrop.tag(), 0);
    }
}
