/*
 * Checks the logic of the exercise list without its screen: which exercise a row shows, what a tap
 * does, the header for each filter, and when the list is rebuilt. The state in ctx.exlibState is
 * shared: it holds the filters, the current one and the listed headers. The tests change it
 * directly or through lib, as another screen would, and ExercisesLogic then has to follow or
 * correct it in willAppear. The effects of taps are read from the calls the context records.
 */
#include "Classes/exlib/ExercisesLogic.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAddsEx.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/exlib/ExEditLogic.h"
#include "Platform/ui/ViewController.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A screen that picks exercises, as a routine or a log does.
class AskingScreen : public ui::ViewController, public KVAddsEx {
  public:
    void addExIdn(std::int32_t exIdn) override { added.push_back(exIdn); }
    bool addingExMulti() override { return multi; }
    // The default of 0 means no duplicate, as long as the picked exercise has another id.
    bool isExIdnDuplicate(std::int32_t exIdn) override { return exIdn == duplicate; }

    bool multi = false;
    std::int32_t duplicate = 0;
    std::vector<std::int32_t> added;
};

class ExercisesLogicTest : public ::testing::Test {
  protected:
    ExercisesLogicTest() : ctx(KV_BUNDLE_DIR), lib(ctx.exlibState, &ctx.model(), KV_BUNDLE_DIR) {
        // Each test starts from reset filters and without a list left from the setup.
        lib.resetFilters();
        ctx.putExHeaders({});
    }

    // The first `n` exercises of the weights list.
    void listOf(size_t n) {
        lib.applyExFilter();
        // Cuts the list behind the filter's back, so rebuilding it would bring the full list back.
        // The filter must yield at least n exercises, or resize would fill up with empty entries.
        ctx.exlibState.exHeaders.resize(n);
    }

    kvtest::TestScreenContext ctx;
    ExLibrary lib;
};

TEST_F(ExercisesLogicTest, PickerListHasANewExerciseRowFirstAndLast) {
    listOf(5);
    AskingScreen asking;
    ctx.addingExTo = &asking;
    ExercisesLogic logic(ctx.context(), true, true);
    EXPECT_TRUE(logic.rowsToAddEx());
    // Five exercises and the two rows for a new one make 7. The exercises are shifted by one: row
    // 1 is list[0] and row 5 is list[4].
    ASSERT_EQ(logic.numberOfRows(), 7);
    const auto& list = *ctx.exHeaders();
    EXPECT_EQ(logic.exHdrForRow(1), list[0]);
    EXPECT_EQ(logic.exHdrForRow(5), list[4]);
    // Rows 0 and 6 are those for a new exercise; 7 and -1 lie outside the table and give null as
    // well.
    for (int row : {0, 6, 7, -1}) EXPECT_EQ(logic.exHdrForRow(row), nullptr) << row;
    for (int row : {0, 6}) {
        // Recorded calls pile up, so they are cleared before each tap to make the count of one
        // meaningful.
        ctx.clearCalls();
        EXPECT_TRUE(logic.isNewExRow(row));
        logic.tapRow(row);
        ASSERT_EQ(ctx.callsNamed("exEdit").size(), 1u);
        EXPECT_EQ(ctx.callsNamed("exEdit")[0].args[0], "0");
    }

    // Outside the picker the rows are the list.
    ExercisesLogic plain(ctx.context(), false, true);
    EXPECT_EQ(plain.numberOfRows(), 5);
    EXPECT_EQ(plain.exHdrForRow(0), list[0]);
    ctx.clearCalls();
    plain.tapRow(2);
    EXPECT_EQ(ctx.callsNamed("showExerciseDetailsForListInd")[0].args[0], "2");
    EXPECT_EQ(plain.lastDetailsRow(), 2);
}

TEST_F(ExercisesLogicTest, PickedRowsAreHandedOverWithTheHintInMultiPick) {
    listOf(3);
    AskingScreen asking;
    ctx.addingExTo = &asking;
    ExercisesLogic logic(ctx.context(), true, true);
    // Index 1 of the list is row 2 of the picker, the row tapped below.
    const auto id = (*ctx.exHeaders())[1]->idn;
    struct Case {
        bool multi;
        bool duplicate;
        std::optional<std::string> hint;
        const char* close;
    } cases[] = {
        {false, false, std::nullopt, "1"},
        {true, false, "exAdded", "0"},
        {true, true, "exAdded (wkDuplExMsgShort)", "0"},
    };
    for (const auto& c : cases) {
        asking.multi = c.multi;
        asking.duplicate = c.duplicate ? id : 0;
        ctx.clearCalls();
        const auto hint = logic.tapRow(2);
        EXPECT_EQ(hint.has_value(), c.hint.has_value());
        if (hint && c.hint) {
            // The strings table may translate the keys; the shape stays.
            EXPECT_EQ(hint->find('(') != std::string::npos, c.duplicate);
        }
        const auto calls = ctx.callsNamed("addExToController");
        // Must stop the test on failure, since the next line reads the first call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, (std::vector<std::string>{std::to_string(id), c.close}));
    }
}

TEST_F(ExercisesLogicTest, NameSearchHeaderAndHeightsByFilter) {
    // As long as exNameSearched holds a value the list is a name search; the reset further down
    // ends that before the muscle header is checked.
    ctx.exlibState.exNameSearched = "";
    ExercisesLogic search(ctx.context(), false, true);
    EXPECT_EQ(search.headerHeight(), 64);
    EXPECT_EQ(search.searchSegment(), 2);
    EXPECT_FALSE(search.rowsToAddEx());
    search.toggleExpanded();
    EXPECT_EQ(search.headerHeight(), 166);
    // The cardio filter brings the header back from 166 to 64 without another toggle.
    lib.exSelectCardioFilter();
    EXPECT_EQ(search.headerHeight(), 64);

    ctx.exlibState.exNameSearched.reset();
    lib.exSelectWeightsFilter();
    // Group 15 supplies the name that both the title and the group info must show.
    ctx.exlibState.exWgtFilter.msIdn = 15;
    ExercisesLogic muscle(ctx.context(), false, true);
    EXPECT_EQ(muscle.headerHeight(), 50);
    EXPECT_EQ(muscle.helpTopic(), 27);
    EXPECT_EQ(muscle.searchSegment(), 1);
    EXPECT_NE(muscle.title().find("Shoulders"), std::string::npos);
    EXPECT_EQ(muscle.muscleGroupInfo().first, "Shoulders");
    // With the last argument false there is no header at all.
    EXPECT_EQ(ExercisesLogic(ctx.context(), false, false).headerHeight(), 0);
}

TEST_F(ExercisesLogicTest, ClearingKeepsMuscleAndTypeAndResetsTheRest) {
    // A reference to the live filter, so the checks after clearFilter see what it did to the
    // shared state.
    auto& f = ctx.exlibState.exWgtFilter;
    f.msIdn = 17;
    f.eqZ = f.eqM = false;
    f.isoCmp = false;
    f.maxDif = 1;
    f.impactType = 2;
    ExercisesLogic logic(ctx.context(), false, true);
    logic.clearFilter();
    EXPECT_EQ(f.msIdn, 17);
    EXPECT_TRUE(f.exWgt && !f.exCar);
    EXPECT_EQ(f.impactType, 2);
    EXPECT_TRUE(f.eqZ && f.eqW && f.eqM && f.eqP && f.isoIso && f.isoCmp);
    EXPECT_EQ(f.maxDif, 3);
    // Clearing also leaves the logic's count in step with the shared list.
    EXPECT_EQ(logic.exCount(), static_cast<int>(ctx.exHeaders()->size()));
}

TEST_F(ExercisesLogicTest, FilterChangedElsewhereIsWrittenBackOnAppearance) {
    ExercisesLogic logic(ctx.context(), false, true);
    // Nothing has changed since the logic was made, so there is nothing to rebuild.
    EXPECT_TRUE(logic.willAppear() == false);
    // Another screen picks the cardio filter and narrows the weights one.
    lib.exSelectCardioFilter();
    ctx.exlibState.exWgtFilter.maxDif = 0;
    // The logic holds on to the filter it had: the weights filter becomes current again and maxDif
    // returns from 0 to 3, so changes made by the other screen don't stick here.
    EXPECT_TRUE(logic.willAppear());
    EXPECT_EQ(ctx.exlibState.exCurFilter, &ctx.exlibState.exWgtFilter);
    EXPECT_EQ(ctx.exlibState.exWgtFilter.maxDif, 3);
    ASSERT_TRUE(ctx.exHeaders());
    EXPECT_EQ(logic.exCount(), static_cast<int>(ctx.exHeaders()->size()));
    // Nothing changed since: the list stays.
    EXPECT_FALSE(logic.willAppear());
}

TEST_F(ExercisesLogicTest, AnExerciseSavedElsewhereIsListedOnAppearance) {
    // The list is built before the logic is made, so the first willAppear has no reason to rebuild
    // and a later true can only come from the save.
    lib.applyExFilter();
    ExercisesLogic logic(ctx.context(), false, true);
    EXPECT_FALSE(logic.willAppear());
    const int before = logic.exCount();
    Exercise ex;
    ex.name = "Zz floor press";
    // Type and equipment are set so that the exercise passes the weights filter; otherwise the
    // count wouldn't grow.
    ex.exType = 2;
    ex.equipType = 1;
    ex.resetLogType();
    ASSERT_TRUE(ctx.model().exercises().exSave(ex));
    EXPECT_TRUE(logic.willAppear());
    EXPECT_EQ(logic.exCount(), before + 1);
    // Rows count from 0, so the row numbered before is the first one past the old list: the new
    // exercise stands at the end.
    EXPECT_EQ(logic.exHdrForRow(before)->idn, ex.idn);
}

// A new exercise made inside a cardio group, saved and left by Back, is listed in that group.
TEST_F(ExercisesLogicTest, ANewExerciseMadeInACardioGroupIsListedThereOnReturn) {
    ctx.model().loadMuscles();
    constexpr int kOutdoors = 202;
    // The cardio filter must be selected first, because exCurFilter points to the current filter
    // and the group is written through it. The list is then rebuilt for that group.
    lib.exSelectCardioFilter();
    ctx.exlibState.exCurFilter->msIdn = kOutdoors;
    lib.applyExFilter();
    ExercisesLogic logic(ctx.context(), false, true);
    EXPECT_FALSE(logic.willAppear());
    const int before = logic.exCount();
    // No type or group is set here. They have to follow from the current filter, or the saved
    // exercise would be missing from this group's list. It must be in exlibState before
    // ExEditLogic saves it.
    ctx.exlibState.exercise = lib.newExercise("Zz trail run");
    ExEditLogic(ctx.context(), false, false).save("Zz trail run", "");
    EXPECT_TRUE(logic.willAppear());
    ASSERT_EQ(logic.exCount(), before + 1);
    std::vector<std::string> names;
    // The names are searched as a whole, so the test doesn't fix the new exercise's place in the
    // list.
    for (int row = 0; row < logic.exCount(); ++row) names.push_back(logic.exHdrForRow(row)->name);
    EXPECT_NE(std::find(names.begin(), names.end(), "Zz trail run"), names.end());
}

TEST_F(ExercisesLogicTest, TypePopupMakesThatFilterCurrentAndRebuilds) {
    ExercisesLogic logic(ctx.context(), false, true);
    const KVExFilter* expected[] = {&ctx.exlibState.exWgtFilter, &ctx.exlibState.exCarFilter,
                                    &ctx.exlibState.exStrFilter, &ctx.exlibState.exPlyoFilter};
    // The popup's order isn't that of the type numbers: its second entry is type 4 and its third
    // type 3.
    const int types[] = {2, 4, 3, 5};
    for (int i = 0; i < 4; ++i) {
        logic.selectType(i);
        logic.applyFilter();
        EXPECT_EQ(ctx.exlibState.exCurFilter, expected[i]);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_GT(logic.exCount(), 0) << i;
        for (const auto& h : *ctx.exHeaders()) EXPECT_EQ(h->exType, types[i]);
    }
}

}  // namespace
