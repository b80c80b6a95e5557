/*
 * Tests the dialog that picks the day and session for a new log, once through its logic object
 * alone and then as a shown screen. The fixture holds a screen context with its model and takes
 * the model's current day as the base for the expected times. The screen tests show the dialog
 * first, look its controls up by name and act on them, then read the outcome back from the dialog.
 */
#include "Classes/exlog/ExLogOptionsController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/ui/PopTextController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExLogOptionsTest : public ::testing::Test {
  protected:
    ExLogOptionsTest() : ctx(KV_BUNDLE_DIR) { today = ctx.model().tdDate(); }

    kvtest::TestScreenContext ctx;
    double today = 0;
};

TEST_F(ExLogOptionsTest, SessionKeysAndTheWarningForALoggedSession) {
    // Sessions of one day are kept apart by whole hours after midnight: session 1 lies on the
    // start of the day and session 4 at 3 * 3600 = 10800 seconds after it.
    ExLogOptionsLogic logic(&ctx.model(), today, 0, 0);
    EXPECT_EQ(logic.sessionNum(), 1);
    EXPECT_EQ(logic.tmLog(), fnd::Calendar::current().startOfDay(today));
    logic.setSessionNum(4);
    EXPECT_EQ(logic.tmLog(), fnd::Calendar::current().startOfDay(today) + 3 * 3600);
    EXPECT_EQ(logic.statusKey(), "NewLog");

    ELDay day;
    day.setDateTimeForDate(today, 4);
    day.moves.emplace();
    std::shared_ptr<Exercise> ex;
    // Takes the first exercise found under the numbers 1 to 99, so the test does not depend on a
    // particular one.
    for (int idn = 1; idn < 100 && !ex; ++idn) ex = ctx.model().exercises().exByIdn(idn, true);
    ASSERT_TRUE(ex);
    day.moves->push_back(std::make_shared<WMove>(day.date, 1, ex));
    day.setDate(day.date);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    // The log was stored after the logic had been set up, so the date is set again before the
    // status is asked; session 4 is still chosen and now meets the stored log.
    logic.setDate(today);
    EXPECT_TRUE(logic.isDuplicateDate());
    EXPECT_EQ(logic.statusKey(), "WarnOverLog");
}

TEST_F(ExLogOptionsTest, WithoutScheduleOnlyTodayIsOfferedAndLogClosesWithTheKey) {
    auto dlg = std::make_shared<ExLogOptionsController>(ctx.context(), nullptr, 0, 3);
    ctx.show(dlg);
    auto* sch = ctx.driver().find<ui::Button>("btnSchDate");
    auto* todayBtn = ctx.driver().find<ui::Button>("btnToday");
    ASSERT_TRUE(sch && todayBtn);
    EXPECT_TRUE(sch->isHidden());
    EXPECT_EQ(todayBtn->frame().x, sch->frame().x);
    auto* sgm = ctx.driver().find<ui::SegmentedControl>("sgmSes");
    ASSERT_TRUE(sgm);
    EXPECT_EQ(sgm->selectedSegmentIndex(), 2);
    ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnTbLog")))
        << ctx.driver().lastError();
    EXPECT_EQ(dlg->messageResult(), 0);
    EXPECT_EQ(dlg->tmLog(), ELDay::dateTimeForDate(today, 3));
}

// The session title follows the chosen session, and the ℹ pops up what the sessions of a day
// are, in every interface language.
TEST_F(ExLogOptionsTest, TheSessionTitleCarriesItsNumberAndTheInfoButtonExplainsSessions) {
    auto dlg = std::make_shared<ExLogOptionsController>(ctx.context(), nullptr, 0, 2);
    ctx.show(dlg);
    auto* title = ctx.driver().find<ui::Label>("lblSesTitle");
    auto* sgm = ctx.driver().find<ui::SegmentedControl>("sgmSes");
    ASSERT_TRUE(title && sgm);
    EXPECT_EQ(title->text(), fnd::localized("wkSesNum") + "2");
    // Segments count from 0, so index 3 is session 4. The test sends the change event itself, as a
    // user's tap would.
    sgm->setSelectedSegmentIndex(3);
    sgm->sendActions(ui::ValueChanged);
    EXPECT_EQ(title->text(), fnd::localized("wkSesNum") + "4");

    for (const char* language : fnd::Bundle::kLanguages) {
        SCOPED_TRACE(language);
        fnd::Bundle::main().setLanguage(language);
        ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnInfo")))
            << ctx.driver().lastError();
        ASSERT_NE(dlg->infoBalloon(), nullptr);
        ASSERT_NE(dlg->infoBalloon()->label(), nullptr);
        const std::string shown = dlg->infoBalloon()->label()->text();
        for (const char* key : {"wkSesInfoTtl", "wkSesInfoMsg"}) {
            // A text that differs from its key shows that the language really has a translation.
            EXPECT_NE(fnd::localized(key), key);
            EXPECT_NE(shown.find(fnd::localized(key).substr(0, 6)), std::string::npos) << shown;
        }
        // A tap outside the balloon closes it.
        ASSERT_TRUE(ctx.driver().tapAt({2, 470})) << ctx.driver().lastError();
        ctx.driver().settle();
        // The balloon has to be gone before the next language, or the next tap would not prove
        // that it opens anew.
        EXPECT_EQ(dlg->infoBalloon(), nullptr);
    }
    // The language is set on the shared main bundle, so English is put back for the tests that
    // follow.
    fnd::Bundle::main().setLanguage("en");
}

}  // namespace
