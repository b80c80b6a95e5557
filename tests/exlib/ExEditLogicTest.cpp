/*
 * Exercises the editor's logic without its screen: saving, type changes, visibility, pickers,
 * favourites and the user's values. Most tests put an exercise into the shared exlibState, build
 * an ExEditLogic over the context and then compare three places: the logic's pending values, the
 * exercise in memory and what the store returns. Calls that would leave the editor are recorded by
 * the test context, and the tests read them back by name and arguments. The exercise must be in
 * exlibState before the logic is built, because the constructor isn't given one.
 */
#include "Classes/exlib/ExEditLogic.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/ExFav.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/ViewController.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Dates in these tests are counted in seconds, so a day is added to or taken from them directly.
constexpr double kDay = 24 * 3600;

class ExEditLogicTest : public ::testing::Test {
  protected:
    ExEditLogicTest() : ctx(KV_BUNDLE_DIR) {
        ctx.model().loadMuscles();
        today = ctx.model().tdDate();
    }

    // A new weights exercise as the list's add button makes it, with one target muscle.
    std::shared_ptr<Exercise> newExercise(int type = 2) {
        // The exercise is left unsaved, so a test that needs a stored one calls save first. The
        // logic works on this same object: changes a test makes through the returned pointer are
        // seen by the logic, and the number given by a save appears in it.
        auto ex = std::make_shared<Exercise>();
        ex->name = fnd::Bundle::main().localizedString("exNewName");
        ex->exType = type;
        ex->equipType = 1;
        if (type == 2) ex->muscles.push_back(std::make_shared<ExMs>(muscle(30), 0, 1));
        ex->resetLogType();
        ctx.exlibState.exercise = ex;
        return ex;
    }
    Muscle* muscle(int idn) { return ctx.model().muscles().muscleByIdn(idn); }
    // Reads the links back from the store, so the result can differ from the list in memory, which
    // ids() reads. Cardio is such a case.
    std::vector<int> storedMuscles(int exIdn) {
        std::vector<int> ids;
        const auto stored = ctx.model().exercises().exByIdn(exIdn, false);
        for (const auto& link : stored->muscles) ids.push_back(link->ms->idn);
        return ids;
    }
    static std::vector<int> ids(const ExEditLogic::MsList& list) {
        std::vector<int> out;
        for (const auto& link : list) out.push_back(link->ms->idn);
        return out;
    }
    // Logs the exercise as one move dated yesterday. A failed assertion here leaves just this
    // helper, not the test that called it.
    void logOnce(const std::shared_ptr<Exercise>& ex) {
        ELDay day;
        day.setDateTimeForDate(today - kDay, 1);
        // The list of moves is optional and has to be created before anything can be pushed into
        // it.
        day.moves.emplace();
        day.moves->push_back(std::make_shared<WMove>(day.date, 1, ex));
        day.setDate(day.date);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    }

    kvtest::TestScreenContext ctx;
    double today = 0;
};

TEST_F(ExEditLogicTest, BlankNameSavesAsNewNameWithANegativeIdAndASecondSaveUpdatesIt) {
    newExercise();
    ctx.putExHeaders({});
    ExEditLogic logic(ctx.context(), false, false);
    EXPECT_TRUE(logic.isNew());
    auto& favourites = ctx.model().favourites();
    // Reading the headers once before taking the count means that a later rise comes from the save
    // having made them out of date, not from a first read.
    favourites.exFavHdrs();
    const auto favReads = favourites.exFavHdrsReads();
    // A name of spaces and line breaks counts as blank and becomes the localized new name; the
    // description loses its outer spaces and line breaks.
    logic.save("  \n ", " Keep the back straight.\n");
    const int idn = logic.ex().idn;
    EXPECT_LT(idn, 0);
    auto stored = ctx.model().exercises().exByIdn(idn, false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, fnd::Bundle::main().localizedString("exNewName"));
    EXPECT_EQ(stored->descr, "Keep the back straight.");
    // The exercise list is stale after the save: nothing drops it.
    EXPECT_FALSE(ctx.exHeaders());
    EXPECT_EQ(ctx.names(), std::vector<std::string>{});
    // The favourite exercises are read again, as after every change of exercises.
    favourites.exFavHdrs();
    EXPECT_GT(favourites.exFavHdrsReads(), favReads);

    // An unchanged count together with the same number shows that the second save wrote over the
    // first record instead of adding one.
    const int custom = ctx.model().exercises().exCountCustom();
    logic.save(" Bench dips ", "");
    EXPECT_EQ(logic.ex().idn, idn);
    EXPECT_EQ(ctx.model().exercises().exCountCustom(), custom);
    EXPECT_EQ(ctx.model().exercises().exByIdn(idn, false)->name, "Bench dips");
}

TEST_F(ExEditLogicTest, TypeChangesKeepEachTypesMusclesAndSaveTheTypesFixedValues) {
    newExercise();
    ExEditLogic logic(ctx.context(), false, false);
    // The pending choices for weights. Other types store fixed values in their place, but these
    // must survive, as the table expects 2, 1, 4 each time weights returns.
    logic.tmpDif = 2, logic.tmpIsoType = 1, logic.tmpEquipType = 4;
    logic.save("Row", "");
    const int idn = logic.ex().idn;
    struct Step {
        int segment;
        int type, dif, iso, equip;
        std::vector<int> muscles;  // stored
        int logvals;
    };
    // The steps run on one logic object and depend on their order: each starts from the state the
    // one before it left. Segments don't match type numbers: 0, 1, 2 and 3 choose types 2, 4, 3
    // and 5.
    const Step steps[] = {
        {2, 3, 0, 0, 1, {101}, 34},  // stretching starts with its default muscle
        {0, 2, 2, 1, 4, {30}, 7},    // weights brings its muscles back
        {1, 4, 0, 0, 1, {}, 944},    // cardio stores none
        {0, 2, 2, 1, 4, {30}, 7},    // and weights has them again
        {3, 5, 0, 1, 1, {304}, 50},  // plyometrics
    };
    for (const Step& s : steps) {
        // False means no question is needed, as nothing is logged, so the new type is already
        // stored when the call returns.
        EXPECT_FALSE(logic.chooseType(s.segment, "Row", "")) << s.segment;
        auto stored = ctx.model().exercises().exByIdn(idn, false);
        EXPECT_EQ(stored->exType, s.type) << s.segment;
        EXPECT_EQ(stored->dif, s.dif) << s.segment;
        EXPECT_EQ(stored->isoType, s.iso) << s.segment;
        EXPECT_EQ(stored->equipType, s.equip) << s.segment;
        EXPECT_EQ(storedMuscles(idn), s.muscles) << s.segment;
        EXPECT_EQ(stored->logvals, s.logvals) << s.segment;
    }
    // Cardio kept its list in memory while storing none.
    logic.chooseType(1, "Row", "");
    // The loop ended on plyometrics with muscle 304, so that is the list cardio still holds in
    // memory.
    EXPECT_EQ(ids(logic.ex().muscles), (std::vector<int>{304}));
}

TEST_F(ExEditLogicTest, ALoggedExerciseAsksFirstAndNoPutsThePendingValuesBack) {
    auto ex = newExercise();
    ExEditLogic logic(ctx.context(), false, false);
    logic.save("Curl", "");
    // Logged after the logic was built, so isLogged has to notice entries made during the editor's
    // life.
    logOnce(ex);
    EXPECT_TRUE(logic.isLogged());
    // True means an answer is awaited: the pending type is already 4 while the store still holds
    // 2. Refusing puts 2 back, and accepting stores 4.
    EXPECT_TRUE(logic.chooseType(1, "Curl", ""));
    EXPECT_EQ(logic.tmpExType, 4);
    EXPECT_EQ(ctx.model().exercises().exByIdn(ex->idn, false)->exType, 2);
    logic.confirmTypeChange(false, "Curl", "");
    EXPECT_EQ(logic.tmpExType, 2);
    EXPECT_EQ(ExEditLogic::typePicture(logic.tmpExType), "SPicWeights.png");

    EXPECT_TRUE(logic.chooseType(1, "Curl", ""));
    logic.confirmTypeChange(true, "Curl", "");
    EXPECT_EQ(ctx.model().exercises().exByIdn(ex->idn, false)->exType, 4);
}

TEST_F(ExEditLogicTest, VisibilityByTypeAndGroupState) {
    // The three flags stand for groups that are hidden as a whole. In the last row top alone is
    // set: the first six views vanish, while the info segments and the instruction text stay.
    struct Case {
        int type;
        bool top, middle, instr;
        int segment;
        // sgmExType, btnMuscle, lblMuscleTag, lblMuscle, dif, isoEquip, sgmInfo, frame, text,
        // web, table
        std::array<bool, 11> hidden;
    };
    // 1 means hidden. With no group hidden, segment 0 shows the text, 1 the web pictures, and 2
    // and 3 the table, which is in editing mode for 3 alone.
    const Case cases[] = {
        {2, false, false, false, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1}},
        {3, false, false, false, 1, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1}},
        {4, false, false, false, 2, {0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0}},
        {5, false, false, false, 3, {0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0}},
        {2, true, true, true, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {4, true, false, false, 0, {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const auto v = ExEditLogic::visibility(c.type, c.top, c.middle, c.instr, c.segment);
        // The order must match the list in Case, since the two arrays are compared by position.
        const std::array<bool, 11> got{v.sgmExType, v.btnMuscle, v.lblMuscleTag, v.lblMuscle,
                                       v.dif,       v.isoEquip,  v.sgmInfo,      v.lblInstrFrame,
                                       v.txtInstr,  v.webPics,   v.tbl1};
        EXPECT_EQ(got, c.hidden) << c.type << " " << c.top << c.middle << c.instr << " "
                                 << c.segment;
        EXPECT_EQ(v.tblEditing, c.segment == 3);
    }
}

TEST_F(ExEditLogicTest, PickerRowsAndSelections) {
    newExercise();
    ExEditLogic logic(ctx.context(), false, false);
    using F = ExEditLogic::Field;
    const auto equip = logic.pickerRows(F::Equip);
    ASSERT_EQ(equip.size(), 4u);
    // Equipment values have gaps, so a row isn't its value: row 2 stands for 4 and row 3 for 6.
    // The loop checks both the row's text and the way back from value to row.
    const int values[] = {1, 2, 4, 6};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(equip[static_cast<size_t>(r)],
                  fnd::Bundle::main().localizedString("ExEquip" + std::to_string(values[r])));
        logic.tmpEquipType = values[r];
        EXPECT_EQ(logic.pickerRow(F::Equip), r);
    }
    logic.pickerSelect(F::Equip, 1);
    EXPECT_EQ(logic.tmpEquipType, 2);
    EXPECT_EQ(logic.pickerRows(F::Dif).size(), 4u);
    EXPECT_EQ(logic.pickerRows(F::Iso).size(), 2u);

    // The stretching muscle: the children of muscle 100, one target link.
    logic.chooseType(2, "Stretch", "");
    const auto rows = logic.pickerRows(F::Muscle);
    // Held by reference because the later checks compare addresses: the link must point at the
    // model's own Muscle, not at a copy.
    const auto& children = muscle(100)->children();
    ASSERT_EQ(rows.size(), children.size());
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(logic.pickerRow(F::Muscle), 0);
    logic.pickerSelect(F::Muscle, 1);
    ASSERT_EQ(logic.pendingMuscles().size(), 1u);
    EXPECT_EQ(logic.pendingMuscles()[0]->ms, children[1].get());
    EXPECT_EQ(logic.pendingMuscles()[0]->opt, 1);
    // One past the last row. The selection must be ignored, leaving the muscle chosen before.
    logic.pickerSelect(F::Muscle, static_cast<int>(rows.size()));
    EXPECT_EQ(logic.pendingMuscles()[0]->ms, children[1].get());
    EXPECT_EQ(logic.musclesTitle(), children[1]->nicOrName());
}

TEST_F(ExEditLogicTest, DoneWhilePickingSavesANewExerciseFirstAndHandsItOverTheSecondTime) {
    newExercise();
    ui::ViewController asking;
    ctx.addingExTo = &asking;
    ExEditLogic logic(ctx.context(), true, false);
    // A new exercise has no number to hand over yet, so the first call just saves it and gives it
    // a negative one. The second call passes that number on.
    logic.done("Squat jump", "");
    EXPECT_LT(logic.ex().idn, 0);
    EXPECT_FALSE(ctx.called("addExToController"));
    logic.done("Squat jump", "");
    const auto handed = ctx.callsNamed("addExToController");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].args, (std::vector<std::string>{std::to_string(logic.ex().idn), "1"}));
}

TEST_F(ExEditLogicTest, FavouritesPictureAndTheFirstTapJoiningGroupZero) {
    auto ex = newExercise();
    ExEditLogic logic(ctx.context(), false, false);
    struct Case {
        bool inGroup, inRoutine;
        int number;
    };
    // The picture number is a sum: 1 for being in a favourite group and 2 for being in a routine,
    // so both give 3.
    for (const Case c :
         {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 3}}) {
        ex->favs.clear();
        if (c.inGroup) ex->favs.push_back(std::make_shared<ExFav>());
        ex->inCustWk = c.inRoutine;
        EXPECT_EQ(logic.favPictureNumber(), c.number);
        EXPECT_EQ(logic.favPicture(),
                  ctx.theme().themedImName("NPicExFavs" + std::to_string(c.number) + ".png"));
    }
    ex->favs.clear();
    ex->inCustWk = false;
    // In neither a group nor a routine, the exercise is first added to group 0 and then its
    // favourites are shown. Being in a routine is enough to skip the adding, as the second tap
    // shows.
    logic.changeFav();
    EXPECT_EQ(ctx.names(), (std::vector<std::string>{"addExerciseToFavGrp", "showExerciseFavs"}));
    EXPECT_EQ(ctx.calls()[0].args, std::vector<std::string>{"0"});
    // Without this the second check would also see the two calls of the first tap.
    ctx.clearCalls();
    ex->inCustWk = true;
    logic.changeFav();
    EXPECT_EQ(ctx.names(), std::vector<std::string>{"showExerciseFavs"});
}

TEST_F(ExEditLogicTest, UserValuesFromTheLastMeasurementsBeforeTodayAndTheProfile) {
    auto save = [&](int idn, double date, double val) {
        Msr m;
        m.idn = idn, m.date = date, m.val = val, m.units = 1;
        ASSERT_TRUE(ctx.model().measurements().msrSave(m));
    };
    // Of the three weights the latest one before today wins: yesterday's 82 replaces the older 80,
    // and tomorrow's 90 is ignored.
    save(0, today - 3 * kDay, 80);
    save(0, today - kDay, 82);
    save(0, today + kDay, 90);
    save(15, today - 2 * kDay, 181);
    ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
    ctx.userInfos[0]->age = 33;
    ctx.userInfos[0]->gender = 2;
    save(1001, 1.0, 1);
    newExercise();
    {
        // The values are filled in by the constructor, so the changed records further down need a
        // second logic to be seen.
        ExEditLogic logic(ctx.context(), false, false);
        EXPECT_EQ(logic.bodyWeightKg, 82);
        EXPECT_EQ(logic.heightCm, 181);
        EXPECT_EQ(logic.age, 33);
        // Gender follows the profile: 2 there gives 1 here, and 0 gives 0 below, although record
        // 1001 holds 1 both times.
        EXPECT_EQ(logic.gender, 1);
    }
    // Forty calendar years and one day ago, so the fortieth birthday was yesterday and the age is
    // 40. The calendar does the step because years differ in length.
    const double birthday =
        fnd::Calendar::current().adding(today, fnd::Calendar::Unit::Year, -40) - kDay;
    // Once a birthday is stored under 1000, the age comes from it and the profile's 33 no longer
    // counts.
    save(1000, 1.0, birthday);
    ctx.userInfos[0]->gender = 0;
    ExEditLogic logic(ctx.context(), false, false);
    EXPECT_EQ(logic.age, 40);
    EXPECT_EQ(logic.gender, 0);
}

}  // namespace
