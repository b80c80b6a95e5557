#include "Classes/ui/PopPicController.h"

#include <gtest/gtest.h>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

// On the phone too, the picture shows in a popover a point larger all round, pointing up at its
// button; a tap outside closes it.
TEST(PopPicController, ShowsThePictureInAnUpPointingPopover) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    auto host = std::make_shared<ui::ViewController>();
    ctx.show(host);
    auto anchor = std::make_shared<ui::Button>(gfx::Rect{250, 40, 30, 30});
    host->view().addSubview(anchor);
    std::weak_ptr<PopPicController> shown;
    {
        auto pic = std::make_shared<PopPicController>(gfx::Image::blank(100, 60));
        shown = pic;
        PopPicController::popupInView(pic, host->view(), *anchor);
    }
    ctx.driver().settle();
    auto pic = shown.lock();
    ASSERT_TRUE(pic);  // the popover keeps it
    const auto* popover = pic->popover().popover();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverContentSize(), (gfx::Size{102, 62}));
    EXPECT_EQ(popover->popoverView()->arrowDirection(), ui::PopoverView::ArrowUp);
    EXPECT_EQ(pic->supportedInterfaceOrientations(), 6u);
    pic.reset();
    ASSERT_TRUE(ctx.driver().tapAt(gfx::Point{20, 400}));
    ctx.driver().settle();
    EXPECT_TRUE(shown.expired());
}
