/*
 * Checks how a text field places the views at its sides, what room they leave for the text, and
 * how far its font shrinks.
 */
#include <memory>

#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"
#include "UiTest.h"

using namespace ui;
using Mode = TextField::ViewMode;

TEST_F(UiTest, SideViewsFollowTheirModesAndNarrowTheText) {
    auto field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 30});
    window->addSubview(field);
    auto unit = std::make_shared<Label>(gfx::Rect{0, 0, 30, 20});
    auto clear = std::make_shared<Label>(gfx::Rect{0, 0, 20, 20});
    field->setLeftView(unit);
    field->setLeftViewMode(Mode::Always);
    field->setRightView(clear);
    field->setRightViewMode(Mode::WhileEditing);
    driver->settle();
    // Centred in the height: (30 - 20) / 2 is 5.
    EXPECT_EQ(unit->frame(), (gfx::Rect{0, 5, 30, 20}));
    EXPECT_TRUE(clear->isHidden());
    // The hidden right view takes no room, so the text gets 200 - 30.
    EXPECT_EQ(field->textRect(), (gfx::Rect{30, 0, 170, 30}));

    ASSERT_TRUE(driver->type(*field, "5"));
    EXPECT_FALSE(clear->isHidden());
    EXPECT_EQ(clear->frame(), (gfx::Rect{180, 5, 20, 20}));
    // Both views show now, which leaves 200 - 30 - 20.
    EXPECT_EQ(field->textRect(), (gfx::Rect{30, 0, 150, 30}));
    ASSERT_TRUE(driver->endEditing());
    EXPECT_TRUE(clear->isHidden());
}

TEST_F(UiTest, FieldFontShrinksToFitButNotBelowItsMinimum) {
    auto field = std::make_shared<TextField>(gfx::Rect{0, 0, 100, 30});
    field->setFont(gfx::Font::system(20));
    // Twenty characters of half the font size each need 200 points, twice the field's width.
    field->setText(std::string(20, 'w'));
    EXPECT_EQ(field->fittedFont().size, 20);
    field->setAdjustsFontSizeToFitWidth(true);
    const double fitted = field->fittedFont().size;
    EXPECT_LT(fitted, 20);
    EXPECT_LE(measurer.width(field->text(), field->fittedFont()), 100);
    // A minimum above the fitting size wins, even though the text is then too wide.
    field->setMinimumFontSize(fitted + 2);
    EXPECT_EQ(field->fittedFont().size, fitted + 2);
}
