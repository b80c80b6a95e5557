#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/ui/PopTextController.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ViewController.h"
#include "tests/ui/UiTest.h"

namespace {

class PopTextTest : public UiTest {
  protected:
    void SetUp() override {
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        driver->settle();
    }
    std::shared_ptr<ui::ViewController> screen;
};

}  // namespace

TEST_F(PopTextTest, ATitleAloneIsRedAtEighteenPointsCentredInAViewFortyPointsLarger) {
    auto pop = std::make_shared<PopTextController>(std::weak_ptr<ui::ViewController>(), "No sound",
                                                   std::nullopt);
    // The view is asked for before the label is read, and the label is then used by reference, so
    // the controller has to outlive it.
    const ui::Label& label = *[&] {
        pop->view();
        return pop->label();
    }();
    ASSERT_EQ(label.attributedText().runs.size(), 1u);
    const auto& run = label.attributedText().runs[0];
    EXPECT_EQ(run.text, "No sound");
    EXPECT_EQ(run.font, gfx::Font::system(18));
    EXPECT_EQ(run.color, gfx::Color::rgb(1, 0, 0));
    EXPECT_EQ(label.textAlignment(), gfx::TextAlignment::Center);
    // Without a set width the text is 300 points wide. One line of 18 points is 21.6 high, and the
    // margin of 20 on each side makes the view 340 by 61.6.
    EXPECT_EQ(label.frame(), (gfx::Rect{20, 20, 300, 18 * 1.2}));
    EXPECT_EQ(pop->view().bounds(), (gfx::Rect{0, 0, 340, 18 * 1.2 + 40}));
    EXPECT_EQ(pop->view().backgroundColor(), gfx::Color::white());
}

TEST_F(PopTextTest, TitleAndTextAreWrappedAtTheWidthBelowABlankLine) {
    auto pop = std::make_shared<PopTextController>(screen, "Title", "aaaa bbbb cccc");
    // Width and colour are set before the view is first asked for, so they are in place when the
    // label's text is read.
    pop->setWidth(80);
    pop->setTitleColor(gfx::Color::black());
    pop->view();
    const auto& runs = pop->label()->attributedText().runs;
    ASSERT_EQ(runs.size(), 2u);
    // 16 points: 8 a character, so two words (72 points) fit in 80.
    EXPECT_EQ(runs[1].text, "\n\naaaa bbbb\ncccc");
    EXPECT_EQ(runs[1].font, gfx::Font::system(16));
    EXPECT_EQ(runs[0].color, gfx::Color::black());
    // One title line of 21.6 plus three lines of 19.2, the blank one and the two of text, make
    // 79.2. The first line break only ends the title's line and adds no height.
    EXPECT_DOUBLE_EQ(pop->label()->frame().height, 18 * 1.2 + 3 * 16 * 1.2);
}

TEST_F(PopTextTest, WithoutViewOrControlItPointsUpAtTheRootScreensTopCentreAndATapOutsideCloses) {
    std::weak_ptr<PopTextController> alive;
    {
        auto pop = std::make_shared<PopTextController>(std::weak_ptr<ui::ViewController>(), "Title",
                                                       "Text");
        alive = pop;
        // With no presenter, view or control given, the popover must find the window's root screen
        // by itself. The block then drops the test's strong pointer, leaving the popover to hold
        // the controller.
        pop->popupInView(nullptr, nullptr);
    }
    driver->settle();
    // A phone shows it as a popover too.
    auto layers = driver->findAll<ui::PopoverView>();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->arrowDirection(), ui::PopoverView::ArrowUp);
    EXPECT_NEAR(layers[0]->arrowTip().x, 160.5, 1);
    ASSERT_FALSE(alive.expired());
    // The content is shown at the view's own size, neither stretched nor cut.
    EXPECT_EQ(layers[0]->contentFrame().size(), alive.lock()->view().bounds().size());

    // The popover hangs from the top of the screen, so a point this far down lies outside it.
    ASSERT_TRUE(driver->tapAt(gfx::Point{160, 450}));
    driver->settle();
    EXPECT_TRUE(driver->findAll<ui::PopoverView>().empty());
    EXPECT_TRUE(alive.expired());
}
