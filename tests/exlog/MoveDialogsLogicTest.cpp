/*
 * Checks the logic behind the log's move settings, activity picker, superset units, superset
 * settings and typed calories without opening a screen. Each test builds moves in memory, hands
 * them to a logic object, drives it as a user would and reads back its texts, its result and the
 * changed move. Some choices reach the move at once, while units wait for apply(). The fixture's
 * context supplies the localized strings and the activity dictionary.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExCaloriesLogic.h"
#include "Classes/exlog/ExLogMoveSettingsLogic.h"
#include "Classes/exlog/SSetSettingsLogic.h"
#include "Classes/exlog/SupsetUnitsLogic.h"
#include "Classes/exlog/WkCaloriesLogic.h"
#include "Platform/foundation/Bundle.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// An arbitrary day in seconds; earlier logs are placed by subtracting multiples of 86400.
constexpr double kDialogsDay = 800000000;

// The bundle's strings and MET dictionary.
class MoveDialogsLogicTest : public ::testing::Test {
  protected:
    MoveDialogsLogicTest() : ctx(KV_BUNDLE_DIR) {}

    // Builds a weights move whose exercise has number 11, the key a history map must use to be
    // found. The unit is 1 for kg and 0 for lb, but orm stays in kg for both.
    static std::shared_ptr<WMove> weightsMove(double orm, double date, int32_t wgtunit = 1,
                                              int32_t num = 1) {
        auto ex = std::make_shared<Exercise>();
        ex->idn = 11;
        ex->exType = 2;
        ex->logvals = 3;
        ex->name = "Bench";
        auto m = std::make_shared<WMove>(date, num, ex);
        m->wgtunit = wgtunit;
        m->actLogVals = 3;
        m->orm = orm;
        return m;
    }
    // A log with one set of one repetition, so that its estimated maximum is the weight itself. It
    // takes the exercise of the move under test, so both belong to the same one.
    static std::shared_ptr<WMove> loggedSet(std::shared_ptr<KVEx> ex, double date, double weight) {
        auto m = std::make_shared<WMove>(date, 1, std::move(ex));
        m->wgtunit = 1;
        m->sets = WMove::SetList{std::make_shared<WSet>()};
        m->sets->front()->weight = weight;
        m->sets->front()->reps = 1;
        return m;
    }

    kvtest::TestScreenContext ctx;
};

// ---------------------------------------------------------------- move settings

TEST_F(MoveDialogsLogicTest, SectionsOfASingleMoveACardioMoveAndAWorkout) {
    auto m = weightsMove(100, kDialogsDay);
    ExLogMoveSettingsLogic single(nullptr, m, {}, {}, nullptr, kOrmMaxRepsDefault, false);
    ASSERT_EQ(single.sectionCount(), 1);
    EXPECT_EQ(single.rowCount(0), 2);
    EXPECT_EQ(single.headerText(0), "Estimated 1RM");

    auto cardio = weightsMove(0, kDialogsDay);
    // Type 4 leaves nothing to estimate, so no section remains and closing reports 1, the result
    // of a dialog in which nothing was chosen.
    std::static_pointer_cast<Exercise>(cardio->ex)->exType = 4;
    ExLogMoveSettingsLogic none(nullptr, cardio, {}, {}, nullptr, kOrmMaxRepsDefault, false);
    EXPECT_EQ(none.sectionCount(), 0);
    EXPECT_EQ(none.closeResult(), 1);

    // The last argument puts a workout section ahead of the move's own section, which makes two.
    ExLogMoveSettingsLogic wk(nullptr, m, {}, {}, nullptr, kOrmMaxRepsDefault, true);
    ASSERT_EQ(wk.sectionCount(), 2);
    EXPECT_EQ(wk.sectionType(0), ExLogMoveSettingsLogic::kWorkout);
    // Choosing a workout row records its code and turns the close result from 1 to 0.
    wk.chooseWorkoutRow(2);
    EXPECT_EQ(wk.code(), ExLogMoveSettingsLogic::kFinish);
    EXPECT_EQ(wk.closeResult(), 0);
}

TEST_F(MoveDialogsLogicTest, TheSupersetSwitchAndItsSectionsPerMove) {
    CDay day;
    day.moves.emplace();
    // Two moves with the same supset number and consecutive entry numbers form the superset.
    for (int i = 0; i < 2; ++i) {
        auto m = weightsMove(80, kDialogsDay, 1, i + 1);
        m->supset = 1;
        day.moves->push_back(m);
    }
    auto shared = std::make_shared<CDay>(day);
    // Taken from the shared day and not from the local one, because the logic works on the shared
    // day and the checks below compare pointers.
    auto first = (*shared->moves)[0];
    ExLogMoveSettingsLogic logic(shared.get(), first, {}, {}, nullptr, kOrmMaxRepsDefault, true);
    // The workout section, the superset switch and one section for each of the two moves. A move's
    // section is therefore its index plus 2, and section 3 is the second move.
    ASSERT_EQ(logic.sectionCount(), 4);
    // The header has to end with the exercise name, whose five letters start at size minus 5.
    EXPECT_EQ(logic.headerText(2).find("Bench"), logic.headerText(2).size() - 5);
    EXPECT_EQ(logic.moveForSection(3), (*shared->moves)[1]);
    EXPECT_DOUBLE_EQ(logic.headerHeight(3), 42);
    // The switch writes supsetOpt straight into the move. Setting it back still closes with 0,
    // because a touched switch counts as a change, while the code stays 0 as no command was
    // chosen.
    logic.setRest(true);
    EXPECT_EQ(first->supsetOpt, 1);
    logic.setRest(false);
    EXPECT_EQ(first->supsetOpt, 0);
    EXPECT_EQ(logic.closeResult(), 0);
    EXPECT_EQ(logic.code(), 0);
}

TEST_F(MoveDialogsLogicTest, MaximumTexts) {
    // The value is shown whole, split into a share and the rest (100 with a share of 40 is 40+60),
    // or halved for a doubled exercise (50 is 25×2). One decimal is kept, so 220.46 reads 220.5.
    struct Case {
        double value;
        bool x2;
        double share;
        std::string text;
    } cases[] = {
        {100, false, 40, "40+60 kg"}, {50, true, 0, "25×2 kg"}, {220.46, false, 0, "220.5 kg"}};
    for (const auto& c : cases)
        EXPECT_EQ(ExLogMoveSettingsLogic::show1RM(c.value, c.x2, c.share, "kg"), c.text);

    // A move not performed: the best earlier estimate with its date and the unit of that log.
    auto m = weightsMove(0, 0, 0);
    m->num = 0;
    auto older = loggedSet(m->ex, kDialogsDay - 86400 * 9, 80);
    auto newer = loggedSet(m->ex, kDialogsDay - 86400 * 2, 90);
    // Keyed by exercise number, with the newest log first. The result is 90 because it is the
    // higher of the two estimates, and here it is also the newer.
    std::map<int, ExLogMoveSettingsLogic::MoveList> history{{11, {newer, older}}};
    ExLogMoveSettingsLogic logic(nullptr, m, history, {}, nullptr, kOrmMaxRepsDefault, false);
    auto estim = logic.estimTexts(0);
    EXPECT_EQ(estim.today, "-");
    EXPECT_EQ(estim.dateVal, "90 kg");
    EXPECT_FALSE(estim.date.empty());

    // A pound move's maximum of 100 kg.
    auto pounds = weightsMove(100, kDialogsDay, 0);
    // The stored 100 kg is converted only for display: 100 / 0.45359237 is 220.46, shown as 220.5.
    ExLogMoveSettingsLogic lb(nullptr, pounds, {}, {}, nullptr, kOrmMaxRepsDefault, false);
    EXPECT_EQ(lb.estimTexts(0).today, "220.5 lb");
    EXPECT_TRUE(lb.estimTexts(0).todayRed);

    // The actual maximum needs a logged history.
    EXPECT_FALSE(lb.chooseActual(0));
    // The refused choice must leave no trace, so the dialog still closes as if nothing was chosen.
    EXPECT_EQ(lb.closeResult(), 1);
    EXPECT_TRUE(logic.chooseActual(0));
    EXPECT_EQ(logic.code(), ExLogMoveSettingsLogic::kActual);

    // Half of an 80 kg body weight: the share and the rest.
    auto share = weightsMove(100, kDialogsDay);
    std::static_pointer_cast<Exercise>(share->ex)->bdyPcnt = 50;
    DatedVals act;
    act.date = kDialogsDay;
    // The first value of a DatedVals is the maximum in kg.
    act.getVals()[0] = 20;
    ExLogMoveSettingsLogic withShare(
        nullptr, share, {}, {act}, [](double) { return 80.0; }, kOrmMaxRepsDefault, false);
    // The estimate includes the body weight share: 50% of 80 is 40, and 100 - 40 leaves 60. The
    // actual maximum is stored without the share, so its 20 stands unchanged beside the 40.
    EXPECT_EQ(withShare.estimTexts(0).today, "40+60 kg");
    EXPECT_EQ(withShare.actTexts(0).val, "40+20 kg");
}

// ---------------------------------------------------------------- MET activities

TEST_F(MoveDialogsLogicTest, TheMetPickerChoosesOneActivityAndItsSpeedVariant) {
    // Code 0 matches no activity, so there is neither a selection nor a text.
    ExCaloriesLogic unknown(&ctx.model(), nullptr, 0, 80, 180, 30, 0, 0);
    EXPECT_EQ(unknown.selectedMet(), nullptr);
    EXPECT_TRUE(unknown.dataTexts().line1.empty());

    // An item with speed variants: speed 0 keeps the item itself.
    ExCaloriesLogic probe(&ctx.model(), nullptr, 0, 80, 180, 30, 0, 0);
    // With the filter off and no search text, the search page is used to find an activity whose
    // first variant has a speed. The test thus depends on no particular code of the dictionary.
    probe.setOnlyFit(false);
    probe.setPage(ExCaloriesLogic::kSearch);
    const MetItem* withKids = nullptr;
    for (size_t r = 0; r < probe.rowCount() && !withKids; ++r) {
        const MetItem* item = probe.itemAt(r);
        if (!item->children().empty() && item->children().front()->speed > 0) withKids = item;
    }
    ASSERT_TRUE(withKids);
    ExCaloriesLogic slow(&ctx.model(), nullptr, withKids->code, 80, 180, 30, 0, 0);
    ASSERT_TRUE(slow.selectedMet());
    EXPECT_EQ(slow.actMet(), slow.selectedMet());
    EXPECT_TRUE(slow.dataTexts().line2.empty());
    // A speed makes actMet() a variant while selectedMet() stays the parent. The second text line
    // appears only then, and the marks tell the two apart: 2 for the parent, 1 for the variant in
    // use.
    ExCaloriesLogic fast(&ctx.model(), nullptr, withKids->code, 80, 180, 30, 0, 1000);
    EXPECT_NE(fast.actMet(), fast.selectedMet());
    EXPECT_FALSE(fast.dataTexts().line2.empty());
    EXPECT_EQ(fast.itemMark(*fast.selectedMet()), 2);
    EXPECT_EQ(fast.itemMark(*fast.actMet()), 1);
}

TEST_F(MoveDialogsLogicTest, TheExercisesPageIgnoresTheSwitchAndMinorsNeverSeeGroup14) {
    auto ex = std::make_shared<Exercise>();
    // The exercise gets its own short list of activities, which the exercise page shows.
    ex->metItems = ctx.model().exercises().exMetItemsForCodes("02050,02052", false);
    ASSERT_TRUE(ex->metItems && !ex->metItems->empty());
    // An age of 0 is held to the same rule as 17, so a missing age does not open group 14.
    for (int64_t age : {17, 0}) {
        ExCaloriesLogic logic(&ctx.model(), ex, 0, 80, 180, age, 0, 0);
        logic.setPage(ExCaloriesLogic::kExercise);
        // Counted before the switch is turned off, as the exercise's own list must have the same
        // length either way.
        const size_t own = logic.rowCount();
        logic.setOnlyFit(false);
        EXPECT_EQ(logic.rowCount(), own);
        EXPECT_FALSE(logic.itemAt(0)->name.empty());  // the names come from the dictionary
        logic.setPage(ExCaloriesLogic::kSearch);
        for (size_t r = 0; r < logic.rowCount(); ++r) EXPECT_NE(logic.itemAt(r)->getGrpCode(), 14);
        logic.setPage(ExCaloriesLogic::kCategories);
        ASSERT_TRUE(logic.rowIsGroup());
        for (size_t r = 0; r < logic.rowCount(); ++r) EXPECT_NE(logic.groupAt(r)->idn, 14);
        // A category lists its activities; choosing one makes it the activity.
        ASSERT_TRUE(logic.selectRow(0));
        ASSERT_FALSE(logic.rowIsGroup());
        ASSERT_GT(logic.rowCount(), 0u);
        ASSERT_TRUE(logic.selectRow(0));
        EXPECT_EQ(logic.selectedMet(), logic.itemAt(0));
        // selectRow means two things on this page: on a group it opens the group, on an activity
        // it selects it. back() returns from the activities to the groups.
        logic.back();
        EXPECT_TRUE(logic.rowIsGroup());
    }
    ExCaloriesLogic logic(&ctx.model(), nullptr, 0, 80, 180, 30, 0, 0);
    logic.setPage(ExCaloriesLogic::kSearch);
    // A lone quote between blanks must give an empty result, not an error or the full list.
    logic.setSearchText(" \" ");
    EXPECT_EQ(logic.rowCount(), 0u);
}

// ---------------------------------------------------------------- superset and calories dialogs

TEST_F(MoveDialogsLogicTest, UnitsChangeOnlyOnApplyAndKeepTheWeights) {
    // Two pound moves, the first without sets, and one move without an exercise, whose name falls
    // back to a dash.
    std::vector<std::shared_ptr<WMove>> moves{weightsMove(0, 0, 0), weightsMove(0, 0, 0),
                                              std::make_shared<WMove>()};
    moves[1]->sets = WMove::SetList{std::make_shared<WSet>()};
    moves[1]->sets->front()->weight = 100;
    SupsetUnitsLogic units(moves);
    EXPECT_EQ(units.name(2), "-");
    // The new unit is held in the logic until apply(). Applying changes only the unit: 100 lb
    // becomes 100 kg, as the typed number is kept and not converted.
    units.switchUnit(1, 1);
    EXPECT_EQ(moves[1]->wgtunit, 0);  // Cancel would leave this
    units.apply();
    EXPECT_EQ(moves[0]->wgtunit, 0);
    EXPECT_EQ(moves[1]->wgtunit, 1);
    EXPECT_EQ(moves[1]->sets->front()->weight, 100);
}

TEST_F(MoveDialogsLogicTest, SupersetSettingsAndTypedCalories) {
    WMove sset;
    // Works on the caller's move directly, so setRest shows in sset at once and the dialog closes
    // with 0.
    SSetSettingsLogic rest(sset, true);
    EXPECT_EQ(rest.noteButtonTitle(), "+");
    rest.setRest(true);
    EXPECT_EQ(sset.supsetOpt, 1);
    EXPECT_EQ(rest.closeResult(), 0);
    SSetSettingsLogic note(sset, false);
    // Blanks are kept as a note and shown as the button's title. Setting a note leaves the close
    // result at 1, unlike the rest switch.
    note.setNote("  ");
    EXPECT_TRUE(note.hasNote());
    EXPECT_EQ(note.noteButtonTitle(), "  ");
    EXPECT_EQ(note.closeResult(), 1);
    EXPECT_EQ(note.noteCaptionKey(), "wkNote");

    // The fraction is cut off, not rounded: 312.7 starts as 312. Six characters are accepted and
    // seven are refused.
    EXPECT_EQ(WkCaloriesLogic::initialValue(312.7), 312);
    EXPECT_TRUE(WkCaloriesLogic::acceptsEdit("123456", false));
    EXPECT_FALSE(WkCaloriesLogic::acceptsEdit("1234567", false));
    EXPECT_FALSE(WkCaloriesLogic::acceptsEdit("12345678901", false));
}

// The typed calories are read as typed or refused with the field's reason, never as the digits
// left after dropping what could not be read.
TEST_F(MoveDialogsLogicTest, TypedCaloriesAreReadAsTypedOrRefusedWithTheReason) {
    const std::string name = fnd::localized("exCalWkNonCarMan") + ": ";
    // Each case gives either a value or a refusal. An empty field is a valid 0, and digits of
    // other scripts are read as numbers. A fraction is refused instead of being cut, so 59.9 never
    // turns into 59 or 599.
    const struct {
        const char* typed;
        std::optional<double> value;
        std::string refusal;
    } cases[] = {
        {"", 0, ""},
        {"250", 250, ""},
        {"٣٠٠", 300, ""},
        {"250kcal", std::nullopt, name + fnd::localized("kbdWholeNumbersOnly")},
        {"59.9", std::nullopt, name + fnd::localized("kbdWholeNumbersOnly")},
        {"1e4", std::nullopt, name + fnd::localized("kbdWholeNumbersOnly")},
        {"-5", std::nullopt, name + fnd::localized("kbdNoNegativeValues")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto reading = WkCaloriesLogic::read(c.typed);
        EXPECT_EQ(reading.value, c.value);
        // An accepted text has no refusal at all, which value_or turns into the empty string of
        // the table.
        EXPECT_EQ(reading.refusal.value_or(""), c.refusal);
    }
}

}  // namespace
