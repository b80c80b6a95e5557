// The log screen's bars: the navigation bar's information and day-page buttons, the name bar's
// settings, the superset units button, the calories field's third button, the automatic marks
// and a set row's distance unit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/exlog/ExCaloriesController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogMoveSettingsController.h"
#include "Classes/exlog/ExLogPickerData.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/SupsetUnitsController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/MessageController.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Runs the log screen on a real model. The constructor picks exercises from the database, logDay()
// stores a finished day, openPast() shows it, and the tests then press the bars' buttons and look
// at what is presented or stored.
class ExLogBarsTest : public ::testing::Test {
  protected:
    ExLogBarsTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        // Stops as soon as two weight exercises and one cardio exercise with activity codes are
        // found. The numbers may have gaps, and the search may end without finding all of them, so
        // the tests check what they need before using it.
        for (int idn = 1; idn < 400 && (weights.size() < 2 || !cardio); ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (!ex) continue;
            if (ex->getExType() == 2 && !ex->getWgtx2() && weights.size() < 2)
                weights.push_back(ex);
            if (ex->getExType() == 4 && !ex->metCodes.empty() && !cardio) cardio = ex;
        }
        // Both days derive from the run loop's clock, which the tests advance by hand, and not
        // from the system time.
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        past = today - 86400 * 3;
    }
    ~ExLogBarsTest() override { screen.reset(); }

    // A logged day three days ago: one move per exercise, in a superset when `supset`; each
    // with three sets of 60 kg and, when `dst` is not 0, that distance in metres; the session
    // `ttltm` seconds long.
    void logDay(const std::vector<std::shared_ptr<Exercise>>& exs, int32_t supset, double dst,
                double date = 0, double ttltm = 3600) {
        ELDay day;
        // A date of 0 stands for the past day, since a default argument that is a constant cannot
        // name the member.
        day.setDateTimeForDate(date != 0 ? date : past, 1);
        day.tmStart = day.date;
        day.tmEnd = day.date + 3600;
        day.ttltm = ttltm;
        // The list of moves is optional and has to be created before anything is added, as do the
        // sets of each move below.
        day.moves.emplace();
        int32_t num = 1;
        for (const auto& ex : exs) {
            auto m = std::make_shared<WMove>(day.date, num++, ex);
            m->supset = supset;
            m->wgtunit = 1;
            m->dstunit = 5;
            m->sets.emplace();
            for (int i = 0; i < 3; ++i) {
                auto set = std::make_shared<WSet>();
                set->weight = 60;
                set->reps = 5;
                set->dst = dst;
                m->sets->push_back(set);
            }
            day.moves->push_back(m);
        }
        day.setDate(day.date);
        // Done once all sets are in and before the day is stored, so that its sums agree with
        // them.
        kvtest::LogInvariants::sumSets(day);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    }
    void openPast() {
        screen = std::make_shared<ExLogMoveController>(
            ctx.context(), past, 1, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
    }
    ui::testing::Driver& d() { return ctx.driver(); }
    template <class T>
    T* presented() {
        // Gives null both when nothing is presented and when the presented screen is of another
        // type, so one check covers both.
        return dynamic_cast<T*>(ctx.navController()->presentedViewController());
    }
    // Null if the row is not a set row with weight fields.
    ExLogWgtSetCell* cell(int row) {
        return dynamic_cast<ExLogWgtSetCell*>(
            d().cellAt(*d().find<ui::TableView>("tbl"), {0, row}));
    }

    kvtest::TestScreenContext ctx;
    std::vector<std::shared_ptr<Exercise>> weights;
    std::shared_ptr<Exercise> cardio;
    double today = 0, past = 0;
    std::shared_ptr<ExLogMoveController> screen;
};

TEST_F(ExLogBarsTest, InformationShowsTheExerciseWithTheValuesOfTheLoggedDay) {
    ASSERT_EQ(weights.size(), 2u);
    logDay({weights[0]}, 0, 0);
    openPast();
    // Deliberately not the logged exercise: the load recorded below can only name the right one if
    // the button goes by the move on screen.
    ctx.exlibState.exercise = weights[1];
    auto* info = d().find<ui::Button>("btnInfo");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->image(ui::StateNormal));  // the themed picture, not a text
    ASSERT_TRUE(d().tap(*info)) << d().lastError();
    // The shown exercise is made current, with some history.
    const auto loads = ctx.callsNamed("exLoadIdn");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].args, (std::vector<std::string>{std::to_string(weights[0]->getIdn()), "6"}));
    auto* page = presented<ExDetailsController>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->popedUp());
    EXPECT_TRUE(page->closeHeard());
    // The details read their values for the logged day, so its date is left in the model as whole
    // seconds.
    EXPECT_EQ(ctx.model().dbPropRead("exvalsdrtdt").value_or(""),
              std::to_string(static_cast<long long>(screen->session().elDay()->date)));
}

TEST_F(ExLogBarsTest, TheDetailsOfACustomExerciseOpenItsEditorOverTheLog) {
    // A custom exercise, unlike those of the database, can be edited. Saving it gives it a number
    // below 1, which the test makes sure of before logging it.
    auto ex = std::make_shared<Exercise>();
    ex->name = "Cable row";
    ex->exType = 2;
    ex->equipType = 1;
    ex->resetLogType();
    ASSERT_TRUE(ctx.model().exercises().exSave(*ex));
    ASSERT_LT(ex->getIdn(), 1);
    logDay({ex}, 0, 0);
    openPast();
    ctx.exlibState.exercise = ex;
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnInfo"))) << d().lastError();
    auto* page = presented<ExDetailsController>();
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->editButton()->isHidden());
    ASSERT_TRUE(d().tap(*page->editButton())) << d().lastError();
    // The editor does not open within the tap itself. The screen has to settle, a short timer has
    // to run, and the screen has to settle again before the editor is there.
    d().settle();
    ctx.loop().advance(0.05);
    d().settle();
    EXPECT_TRUE(presented<ExEditController>());
}

TEST_F(ExLogBarsTest, OnASupersetInformationAsksForWhichExercise) {
    ASSERT_EQ(weights.size(), 2u);
    logDay(weights, 1, 0);
    openPast();
    ASSERT_TRUE(screen->session().isSupset());
    ctx.exlibState.exercise = weights[0];
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnInfo"))) << d().lastError();
    ASSERT_TRUE(d().alert());
    // Nothing may open until the question has been answered.
    EXPECT_FALSE(presented<ExDetailsController>());
    // The second exercise; Cancel (last) shows nothing.
    ASSERT_TRUE(d().answerAlert(1)) << d().lastError();
    ASSERT_TRUE(presented<ExDetailsController>());
    const auto loads = ctx.callsNamed("exLoadIdn");
    ASSERT_FALSE(loads.empty());
    // The current exercise was the first one, so this load shows that the answer decided and not
    // the current state.
    EXPECT_EQ(loads.back().args.front(), std::to_string(weights[1]->getIdn()));
}

TEST_F(ExLogBarsTest, TheWorkoutTimeOpensTheDaysLogPage) {
    ASSERT_EQ(weights.size(), 2u);
    ctx.exlibState.exercise = weights[0];
    // Asks for more detail, which arrives as the level "2" in the sixth argument checked below;
    // without it the level is "1".
    ctx.prefs.wkHistDayMore = true;
    // Opened for today with nothing logged, the screen is in a running workout.
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_TRUE(screen->session().inWorkout());
    // Set after the screen is up, so the page can only show it if it reads the title at the moment
    // of the tap.
    screen->session().wkHeader().title = "Legs";
    auto* time = d().find<ui::Button>("btnWkTtl");
    ASSERT_TRUE(time);
    ASSERT_TRUE(d().tap(*time)) << d().lastError();
    auto* page = presented<MessageController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "Legs");
    EXPECT_FALSE(page->titleHidden);
    // On screen, interactive, with pictures, performed moves, one day, more detail, no title,
    // the workout's time.
    const auto calls = ctx.callsNamed("makeWkDayLogHtml");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"1", "1", "1", "1", "1", "2", "0", "1"}));
    EXPECT_NE(page->msgHtml.value_or("").find("<!--day Legs:"), std::string::npos);
}

// The bar's clock of a stopped workout reads as it did while it ran: a minute and 16 seconds as
// "1:16", not as the hours and minutes "0:01".
TEST_F(ExLogBarsTest, TheStoppedWorkoutsClockReadsAsARunningOne) {
    ASSERT_EQ(weights.size(), 2u);
    // The length is 76 s, 1 × 60 + 16, while the day's start and end lie an hour apart. The clock
    // therefore has to come from the stored length.
    logDay(weights, 0, 0, today, 76);
    ctx.exlibState.exercise = weights[0];
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_TRUE(screen->session().inWorkout());
    // Makes sure the stopped case is tested; a running clock would follow the time instead.
    ASSERT_FALSE(screen->session().wkHeader().clockRuns());
    auto* clock = d().find<ui::Button>("btnWkTtl");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->currentTitle(), "1:16");
}

// The day's page redraws itself at the detail level its link asks for, and its exercise link
// goes to that move once the page has closed; links without their number do nothing.
TEST_F(ExLogBarsTest, TheDaysPageLinksSwitchTheDetailAndGoToAMove) {
    ASSERT_EQ(weights.size(), 2u);
    logDay(weights, 0, 0, today);
    ctx.exlibState.exercise = weights[0];
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_TRUE(screen->session().inWorkout());
    // A workout opens on its end page.
    ASSERT_EQ(screen->session().moveInd(), 2);
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnWkTtl"))) << d().lastError();
    auto* page = presented<MessageController>();
    ASSERT_TRUE(page && page->webView());
    // Collects the detail level, the sixth argument, of each time the page was built. The length
    // of the list therefore also shows how often that happened.
    const auto levels = [&] {
        std::vector<std::string> out;
        for (const auto& call : ctx.callsNamed("makeWkDayLogHtml")) out.push_back(call.args[5]);
        return out;
    };
    ASSERT_EQ(levels(), (std::vector<std::string>{"1"}));
    // The second link lacks its number and must not build the page again, so three links add only
    // two levels. The reload follows a moment after the click, hence the wait.
    for (const char* link : {"reload:dtllvl:2", "reload:dtllvl", "reload:dtllvl:1"}) {
        ASSERT_TRUE(d().clickLink(*page->webView(), link)) << d().lastError();
        ctx.loop().advance(0.2);
    }
    EXPECT_EQ(levels(), (std::vector<std::string>{"1", "2", "1"}));
    // The level chosen last is kept as the preference: level 1 means no extra detail.
    EXPECT_FALSE(ctx.prefs.wkHistDayMore);
    // The page is redrawn in place; a second one must not be presented over it.
    EXPECT_EQ(presented<MessageController>(), page);

    ASSERT_TRUE(d().clickLink(*page->webView(), "end:mv:1:" + std::to_string(weights[1]->idn)))
        << d().lastError();
    // The page closes first and only then does the log go to the move, so enough time is given for
    // both.
    ctx.loop().advance(1);
    EXPECT_FALSE(presented<MessageController>());
    EXPECT_EQ(screen->session().moveInd(), 1);
}

TEST_F(ExLogBarsTest, TheNameBarsGearOpensTheMoveSettings) {
    ASSERT_EQ(weights.size(), 2u);
    logDay({weights[0]}, 0, 0);
    openPast();
    auto* gear = d().find<ui::Button>("btnSettings");
    ASSERT_TRUE(gear);
    EXPECT_FALSE(gear->isHidden());
    ASSERT_TRUE(d().tap(*gear)) << d().lastError();
    EXPECT_TRUE(presented<ExLogMoveSettingsController>());
}

TEST_F(ExLogBarsTest, TheSupersetsUnitsButtonOpensTheUnitsOfItsExercises) {
    ASSERT_EQ(weights.size(), 2u);
    // Logged as a superset, because this button belongs to supersets and is checked to be visible.
    logDay(weights, 1, 0);
    openPast();
    auto* units = d().find<ui::Button>("btnWgtUnits");
    ASSERT_TRUE(units);
    EXPECT_FALSE(units->isHidden());
    ASSERT_TRUE(d().tap(*units)) << d().lastError();
    EXPECT_TRUE(presented<SupsetUnitsController>());
}

TEST_F(ExLogBarsTest, AutomaticCaloriesCarryTheirMarkAndTheThirdButtonChoosesTheActivity) {
    ASSERT_TRUE(cardio);
    // Built by hand, because this move has no sets as logDay() would give it, only a duration of
    // 1800 s, half an hour, and automatic calories.
    ELDay day;
    day.setDateTimeForDate(past, 1);
    day.moves.emplace();
    auto m = std::make_shared<WMove>(day.date, 1, cardio);
    m->ttltm = 1800;
    m->caltype = 1;
    day.moves->push_back(m);
    day.setDate(day.date);
    kvtest::LogInvariants::sumSets(day);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    openPast();
    auto* cal = d().find<ui::TextField>("edtCal");
    ASSERT_TRUE(cal);
    // The automatic mark is a picture in the field's left view; the cast gives null if there is
    // none.
    auto* mark = dynamic_cast<ui::ImageView*>(cal->leftView().get());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->identifier(), "EPicAuto.png");
    EXPECT_TRUE(mark->image());
    // The calories field has to be entered first: its third button is part of the picker bar that
    // comes up with it.
    ASSERT_TRUE(d().tap(*cal)) << d().lastError();
    // The bar stands above the keyboard, which this window does not draw: its button is
    // pressed directly.
    ctx.pickers().btnPickerNow().sendActions(ui::TouchUpInside);
    EXPECT_TRUE(presented<ExCaloriesController>());
}

TEST_F(ExLogBarsTest, AUnitChosenInOneRowIsShownByTheMovesOtherRows) {
    ASSERT_EQ(weights.size(), 2u);
    logDay({weights[0]}, 0, 100);
    openPast();
    // The middle one of the three rows, so that there is a row above and one below to follow it.
    ASSERT_TRUE(cell(1) && cell(1)->distUnitField());
    auto* unit = cell(1)->distUnitField().get();
    EXPECT_EQ(unit->text(), WsTexts::getLengthShortName(5));
    ASSERT_TRUE(d().tap(*unit)) << d().lastError();
    auto& pcr = ctx.pickers().pcr();
    // Kilometres: the second row of the unit picker.
    ASSERT_EQ(ExLogPickerData::distUnitAtRow(1), 1);
    ASSERT_TRUE(d().pickRow(pcr, 1, 0)) << d().lastError();
    // While the picker is open only the edited row shows the choice; the others still have the old
    // unit.
    EXPECT_EQ(unit->text(), WsTexts::getLengthShortName(1));
    EXPECT_EQ(cell(0)->distUnitField()->text(), WsTexts::getLengthShortName(5));
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerOK())) << d().lastError();
    // Stored with the move; the other rows follow 0.01 s later.
    EXPECT_EQ(ctx.model().log().exlogELDay(past, nullptr)->moves->front()->dstunit, 1);
    ctx.loop().advance(0.01);
    for (int r : {0, 2})
        EXPECT_EQ(cell(r)->distUnitField()->text(), WsTexts::getLengthShortName(1)) << r;
}

// Leaving the unit for another field without pressing OK has to count as accepting it, so the
// stored unit becomes 1 instead of 5.
TEST_F(ExLogBarsTest, TypingInAnotherFieldKeepsTheChosenUnit) {
    ASSERT_EQ(weights.size(), 2u);
    logDay({weights[0]}, 0, 100);
    openPast();
    ASSERT_TRUE(cell(0) && cell(0)->distUnitField());
    ASSERT_TRUE(d().tap(*cell(0)->distUnitField())) << d().lastError();
    ASSERT_TRUE(d().pickRow(ctx.pickers().pcr(), 1, 0)) << d().lastError();
    ASSERT_TRUE(d().tap(*cell(0)->field(2))) << d().lastError();
    EXPECT_EQ(ctx.model().log().exlogELDay(past, nullptr)->moves->front()->dstunit, 1);
    ctx.loop().advance(0.5);  // the picker slides away
    EXPECT_TRUE(ctx.pickers().pcr().isHidden());
}

TEST_F(ExLogBarsTest, CancelLeavesTheRowsUnit) {
    ASSERT_EQ(weights.size(), 2u);
    logDay({weights[0]}, 0, 100);
    openPast();
    ASSERT_TRUE(cell(0) && cell(0)->distUnitField());
    auto* unit = cell(0)->distUnitField().get();
    ASSERT_TRUE(d().tap(*unit)) << d().lastError();
    ASSERT_TRUE(d().pickRow(ctx.pickers().pcr(), 1, 0)) << d().lastError();
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerCancel())) << d().lastError();
    // The picked unit was already shown in the row, so Cancel has to put the old one back there.
    EXPECT_EQ(unit->text(), WsTexts::getLengthShortName(5));
    // Saving afterwards shows that the cancelled unit did not stay behind in the session either:
    // the stored move still has 5.
    screen->session().saveOrCancel();
    EXPECT_EQ(ctx.model().log().exlogELDay(past, nullptr)->moves->front()->dstunit, 5);
}

}  // namespace

namespace {

// The tablet's profile for one test; the phone's again after it.
struct ExLogBarsTablet {
    // The profile belongs to the whole process. Tying it to an object brings the phone back even
    // when a failed assertion ends the test early.
    ExLogBarsTablet() { ui::Device::setProfile(ui::DeviceProfile::tablet768x1024()); }
    ~ExLogBarsTablet() { ui::Device::setProfile(ui::DeviceProfile::phone320x480()); }
};

TEST(ExLogBarsTabletTest, TheMoveSettingsShowInAPopoverThatGoesWhenTheyClose) {
    // Declared before the context, so the context is both built and destroyed while the tablet's
    // profile is set.
    ExLogBarsTablet tablet;
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    KVLayoutTypes::registerAll();
    // Takes the first exercise of type 2 and stops there; the current exercise itself ends the
    // loop.
    for (int idn = 1; idn < 400 && !ctx.exlibState.exercise; ++idn)
        if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
            ctx.exlibState.exercise = ex;
    ASSERT_TRUE(ctx.exlibState.exercise);
    const double today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto& d = ctx.driver();
    ASSERT_TRUE(d.tap(*d.find<ui::Button>("btnSettings"))) << d.lastError();
    // On the phone the settings are presented over the log. Here nothing may be presented, as they
    // stand in a popover.
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    // The button is part of the settings, so finding it shows that they are open, and no longer
    // finding it after the tap shows that the popover went with them.
    auto* close = d.find<ui::Button>("btnSave");
    ASSERT_TRUE(close);
    ASSERT_TRUE(d.tap(*close)) << d.lastError();
    ctx.loop().advance(0.1);
    EXPECT_FALSE(d.find<ui::Button>("btnSave"));
    screen.reset();
}

}  // namespace
