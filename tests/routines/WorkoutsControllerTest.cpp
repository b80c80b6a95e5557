/*
 * Checks the layout of a routine row that also shows the date of its last log, with real font
 * metrics and in two locales. A routine with a long name is logged, the list is opened for each
 * locale and the row is found by the routine's id. The frames of the name and subtitle are then
 * compared with the place where the date's text begins. Last, the name has to fit its label at the
 * smallest size the label allows.
 */
#include "Classes/routines/WorkoutsController.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/entities/Workout.h"
#include "Classes/ui/KVCellFactory.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class WorkoutsControllerTest : public ::testing::Test {
  protected:
    // The measurer is installed before any screen lays out text. The locale in force is
    // remembered, because the test changes a setting shared by the whole process.
    WorkoutsControllerTest() : ctx(KV_BUNDLE_DIR), savedLocale(fnd::Locale::current()) {
        gfx::setTextMeasurer(&cairo);
        ctx.model().openUDbWithOptions(KVModel::OpenWkHeaders);
        ctx.routinesState.wkFilter = KVWkFilter{.split = -1, .equip = -1, .dif = -1};
    }
    // Runs after a failed assertion too, so language and locale are restored however the test
    // ends.
    ~WorkoutsControllerTest() override {
        fnd::Bundle::main().setLanguage("en");
        fnd::Locale::setCurrent(savedLocale);
    }

    // Declared before ctx and therefore destroyed after it, so the measurer is still there while
    // the screens are taken down.
    gfx::CairoTextMeasurer cairo;
    kvtest::TestScreenContext ctx;
    std::string savedLocale;
};

// The drawn width of a label's longest line.
double textWidth(const ui::Label& label) {
    ui::TextStyle style;
    style.font = label.font();
    // 0 lifts the limit on lines, so the whole text is measured as it wraps within the label's
    // width.
    style.lines = 0;
    return ui::measureText(label.text(), style, label.frame().width).width;
}

TEST_F(WorkoutsControllerTest, ARoutineLoggedTodayGivesItsDateOnlyTheRoomTheDateTakes) {
    auto wk = commitNewRoutine(ctx.model(), "Drücken, Ziehen, Beine", {{1}});
    // Written straight into the log table, and before the lists are made, so that both locales
    // show the same entry.
    ASSERT_TRUE(ctx.model().sqlExecStatement(
        "INSERT INTO wklog (dt, wduid) VALUES (" +
        std::to_string(static_cast<long long>(ctx.model().tdDate() + 3600)) + ", " +
        std::to_string(wk->days[0]->uid) + ")"));
    for (const char* locale : {"de_DE", "en_US"}) {
        SCOPED_TRACE(locale);
        fnd::Locale::setCurrent(locale);
        ASSERT_TRUE(fnd::Bundle::main().setLanguage(fnd::Locale::languageOf(locale)));
        // A new list for each locale, made after the switch, so that its texts and date are
        // produced in that language.
        auto list = std::make_shared<WorkoutsController>(ctx.context(), false, 0, false, true);
        ctx.show(list);
        int row = 0;
        while (row < list->logic().rowCount() && list->logic().routineAt(row).idn != wk->idn) ++row;
        // The search stops at the row count when the routine is not listed, and that fails here
        // instead of at a missing cell.
        ASSERT_LT(row, list->logic().rowCount());
        // Brings the row into view and lets the layout finish before its cell and frames are
        // examined.
        list->table()->scrollToRow({0, row}, ui::TableView::ScrollPosition::Middle, false);
        ctx.driver().settle();
        ui::TableViewCell* cell = list->table()->cellForRow({0, row});
        ASSERT_TRUE(cell);
        ui::View& content = cell->contentView();
        // The label the list adds for the date of the last log.
        auto* date = dynamic_cast<ui::Label*>(content.viewWithTag(110));
        ASSERT_TRUE(date && !date->text().empty());
        // The text can be narrower than its label. If a centred label starts at 250, is 60 wide
        // and holds 40 of text, the date begins at 260.
        const double dateTextWidth = textWidth(*date);
        // Where the date's text begins, as its label draws it.
        const double dateLeft = date->textAlignment() == gfx::TextAlignment::Center
                                    ? date->frame().x + (date->frame().width - dateTextWidth) / 2
                                    : date->frame().x;
        for (int tag : {KVCellFactory::TagWkHdrTitle, KVCellFactory::TagWkHdrSubtitle}) {
            const ui::View* text = content.viewWithTag(tag);
            ASSERT_TRUE(text);
            // Together the two bounds leave a gap of 2 to 8 points before the date. With the date
            // at 260 the right edge has to lie between 252 and 258: less would waste room, more
            // would crowd the date.
            EXPECT_GE(text->frame().maxX(), dateLeft - 8) << tag;
            EXPECT_LE(text->frame().maxX(), dateLeft - 2) << tag;
        }
        // The name, as long as the German row makes it, shrinks to fit rather than being cut.
        auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagWkHdrTitle));
        ASSERT_TRUE(name);
        // A label that does not shrink its text is measured at full size, hence the factor of 1.
        const double scale = name->adjustsFontSizeToFitWidth() ? name->minimumScaleFactor() : 1;
        ui::TextStyle least;
        least.font = name->font().withSize(name->font().size * scale);
        // The width of 1000 keeps the label's own width out of the measurement, so the result is
        // what the name needs at its smallest size.
        EXPECT_LE(ui::measureText(name->text(), least, 1000).width, name->frame().width);
    }
}

}  // namespace
