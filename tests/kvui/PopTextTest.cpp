#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/ui/PopTextController.h"
#include "Platform/ui/Label.h"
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
    EXPECT_EQ(label.frame(), (gfx::Rect{20, 20, 300, 18 * 1.2}));
    EXPECT_EQ(pop->view().bounds(), (gfx::Rect{0, 0, 340, 18 * 1.2 + 40}));
    EXPECT_EQ(pop->view().backgroundColor(), gfx::Color::white());
}

TEST_F(PopTextTest, TitleAndTextAreWrappedAtTheWidthBelowABlankLine) {
    auto pop = std::make_shared<PopTextController>(screen, "Title", "aaaa bbbb cccc");
    pop->setWidth(80);
    pop->setTitleColor(gfx::Color::black());
    pop->view();
    const auto& runs = pop->label()->attributedText().runs;
    ASSERT_EQ(runs.size(), 2u);
    // 16 points: 8 a character, so two words (72 points) fit in 80.
    EXPECT_EQ(runs[1].text, "\n\naaaa bbbb\ncccc");
    EXPECT_EQ(runs[1].font, gfx::Font::system(16));
    EXPECT_EQ(runs[0].color, gfx::Color::black());
    EXPECT_DOUBLE_EQ(pop->label()->frame().height, 18 * 1.2 + 3 * 16 * 1.2);
}

TEST_F(PopTextTest, WithoutViewOrControlItPointsAtTheTopCentreOfTheRootScreen) {
    auto pop =
        std::make_shared<PopTextController>(std::weak_ptr<ui::ViewController>(), "Title", "Text");
    pop->popupInView(nullptr, nullptr);
    driver->settle();
    EXPECT_EQ(screen->presentedViewController(), pop.get());
    EXPECT_EQ(pop->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
    EXPECT_EQ(pop->popoverPresentation().sourceView, &screen->view());
    EXPECT_EQ(pop->popoverPresentation().sourceRect, (gfx::Rect{160, 0, 1, 1}));
}
