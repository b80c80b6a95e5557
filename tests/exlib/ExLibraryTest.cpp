/*
 * Tests how the exercise library builds, holds and drops its list of exercise headers, and how it
 * loads, creates, copies and deletes the current exercise. Library and model work on one shared
 * ExlibState: a test sets a filter or search text there, calls applyExFilter, and reads the
 * outcome through exHeaders or the state. Saving or deleting an exercise makes the held list read
 * as absent until it is built again. Tests that need a list to stay in place therefore save their
 * exercises before they apply the filter.
 */
#include "Classes/exlib/ExLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Classes/context/ExlibState.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlib/ExCustomPictures.h"
#include "Classes/exlib/ExVideoLinks.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

std::string lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // of non-ASCII names can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class ExLibraryTest : public ::testing::Test {
  protected:
    // ctx is declared before lib and so is built first, since lib is constructed from its state
    // and model. Each test then starts from reset filters with an empty list put in place.
    ExLibraryTest() : ctx(KV_BUNDLE_DIR), lib(ctx.exlibState, &ctx.model(), KV_BUNDLE_DIR) {
        lib.resetFilters();
        lib.putExHeaders({});
    }

    static std::vector<int> ids(const ExerciseHdrList& list) {
        std::vector<int> result;
        for (const auto& hdr : list) result.push_back(hdr->idn);
        return result;
    }

    // Dereferences the held list, so it may only be called while there is one, that is after
    // applyExFilter and before the next exercise is written.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : *lib.exHeaders()) out.push_back(h->name);
        return out;
    }

    // A custom exercise of that type, saved in the user file.
    int addCustom(const std::string& name, int type) {
        // Type 2 is weights and 4 is cardio, as newExercise gives them. resetLogType comes after
        // the type is set, and exSave fills in ex.idn, which callers use to find the exercise
        // again.
        Exercise ex;
        ex.name = name;
        ex.exType = type;
        ex.equipType = 1;
        ex.resetLogType();
        EXPECT_TRUE(ctx.model().exercises().exSave(ex));
        return ex.idn;
    }

    kvtest::TestScreenContext ctx;
    ExLibrary lib;
};

TEST_F(ExLibraryTest, ResetFiltersListsEachTypeWithEverythingElse) {
    auto& st = ctx.exlibState;
    // Moves two fields off their starting values to show what a reset touches: maxDif goes back to
    // 3, while the chosen muscle, 200, stays. The current filter also returns from cardio to
    // weights.
    st.exCarFilter.maxDif = 1;
    st.exCarFilter.msIdn = 200;
    lib.exSelectCardioFilter();
    lib.resetFilters();
    EXPECT_EQ(st.exCurFilter, &st.exWgtFilter);
    EXPECT_TRUE(st.exCarFilter.exCar && !st.exCarFilter.exWgt && st.exCarFilter.eqM &&
                st.exCarFilter.isoIso && st.exCarFilter.isoCmp);
    EXPECT_EQ(st.exCarFilter.maxDif, 3);
    EXPECT_EQ(st.exCarFilter.msIdn, 200);
    EXPECT_TRUE(st.exPlyoFilter.exPlyo && !st.exPlyoFilter.exStr);
}

TEST_F(ExLibraryTest, NameSearchKeepsNamesHoldingEveryWordInAnyCase) {
    ctx.exlibState.exNameSearched = "";
    lib.applyExFilter();
    // The full list is kept as the yardstick for the search results. It has to be long enough for
    // a search to have something to leave out.
    const auto all = names();
    ASSERT_GT(all.size(), 20u);
    // With sameAs null the names found are checked word by word. Otherwise both texts must list
    // the same names in the same order: a repeated word, a word inside another ("bar" in
    // "barbell") and quotes change nothing.
    struct Case {
        const char* text;
        const char* sameAs;  // lists what this text lists
    } cases[] = {
        {"BARBELL press", nullptr},
        {"press press barbell", "barbell press"},
        {"barbell bar", "barbell"},
        {"\"bench\" press", "bench press"},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        ctx.exlibState.exNameSearched = c.text;
        lib.applyExFilter();
        // Copied before the comparison search below replaces the held list.
        const auto got = names();
        if (c.sameAs) {
            ctx.exlibState.exNameSearched = c.sameAs;
            lib.applyExFilter();
            EXPECT_EQ(got, names()) << c.text;
            continue;
        }
        ASSERT_FALSE(got.empty()) << c.text;
        for (const auto& n : got)
            EXPECT_TRUE(lower(n).find("barbell") != std::string::npos &&
                        lower(n).find("press") != std::string::npos)
                << n;
        // The loop above shows only that no wrong name got in. Counting the matches in the full
        // list shows that none was left out.
        size_t expected = 0;
        for (const auto& n : all)
            if (lower(n).find("barbell") != std::string::npos &&
                lower(n).find("press") != std::string::npos)
                ++expected;
        EXPECT_EQ(got.size(), expected);
    }
}

TEST_F(ExLibraryTest, CardioListsCustomThenPicturedThenTheRestUntilRebuiltPlain) {
    // A resource folder where only two built-in cardio exercises have small pictures.
    kvtest::TempDir res;
    lib.exSelectCardioFilter();
    ExerciseHdrList plain;
    // Reads the cardio exercises straight from the store, in query order, as the baseline for both
    // orders checked below.
    ctx.model().exercises().exHdrListFiltered(ctx.exlibState.exCarFilter, std::nullopt, plain);
    ASSERT_GE(plain.size(), 4u);
    // The third and fourth are taken because they have to overtake the first two to be noticed:
    // with a, b, c, d in query order, the list must start custom, c, d, a.
    const int pictured[] = {plain[2]->idn, plain[3]->idn};
    for (int id : pictured)
        std::filesystem::copy_file(
            std::filesystem::path(KV_BUNDLE_DIR) / ("ex" + std::to_string(id) + "s.jpg"),
            res / ("ex" + std::to_string(id) + "s.jpg"));
    // Saved after plain was read, so the library's list is one longer than plain. It has to come
    // first although its name starts with Zz.
    const int custom = addCustom("Zz rowing", 4);

    // A second library on the same state and model that differs only in its resource folder. The
    // list it builds is therefore visible through lib as well.
    ExLibrary withFewPictures(ctx.exlibState, &ctx.model(), res.path());
    withFewPictures.applyExFilter();
    const auto& list = *lib.exHeaders();
    ASSERT_EQ(list.size(), plain.size() + 1);
    EXPECT_EQ(list[0]->idn, custom);
    EXPECT_EQ(list[1]->idn, pictured[0]);
    EXPECT_EQ(list[2]->idn, pictured[1]);
    EXPECT_EQ(list[3]->idn, plain[0]->idn);

    // Dropping the list through one library drops it for the other too. The first reload builds it
    // and returns true, and the second finds it in place and returns false. The rebuilt list is in
    // plain query order, so the custom exercise no longer leads.
    withFewPictures.invalidateExHeaders();
    EXPECT_FALSE(lib.exHeaders());
    EXPECT_TRUE(withFewPictures.reloadExHeadersIfNeeded());
    EXPECT_FALSE(withFewPictures.reloadExHeadersIfNeeded());
    EXPECT_EQ((*lib.exHeaders())[0]->idn, plain[0]->idn);
    // A name search keeps the query order too.
    ctx.exlibState.exNameSearched = "";
    withFewPictures.applyExFilter();
    EXPECT_EQ((*lib.exHeaders())[0]->idn, plain[0]->idn);
}

TEST_F(ExLibraryTest, TheListFollowsTheExercisesChangesAndItsFilter) {
    // The Zq prefix sets these names apart from the built-in exercises, so the searches below can
    // expect exact lists of ids.
    const int bench1 = addCustom("Zq bench one", 2);
    const int bench2 = addCustom("Zq bench two", 2);
    const int curl = addCustom("Zq curl", 2);
    auto& st = ctx.exlibState;
    st.exNameSearched = "zq bench";
    lib.applyExFilter();
    ASSERT_TRUE(lib.exHeaders());
    EXPECT_EQ(ids(*lib.exHeaders()), (std::vector<int>{bench1, bench2}));
    // The same filter and name: the held list, not read again.
    const auto first = lib.exHeaders()->front();
    lib.applyExFilter();
    // Compares shared pointers, so it holds only if the very same header object is still in the
    // list. A list read again would hold new objects.
    EXPECT_EQ(lib.exHeaders()->front(), first);
    st.exNameSearched = "zq curl";
    lib.applyExFilter();
    EXPECT_EQ(ids(*lib.exHeaders()), (std::vector<int>{curl}));
    // Another kind of record written, or only what hangs on an exercise (a goal, a picture):
    // still held, so that a details page keeps walking the list it came from.
    const std::string id = std::to_string(curl);
    for (const std::string& sql :
         {std::string("INSERT INTO exfavgrp (name, ordno) VALUES ('Mine', 1)"),
          "INSERT INTO exgoal (ex, msr, startval) VALUES (" + id + ", 1, 10)",
          "INSERT INTO expic (ex, pic, ord) VALUES (" + id + ", 7, 0)",
          "DELETE FROM expic WHERE ex = " + id})
        ASSERT_TRUE(ctx.model().sqlExecStatement(sql)) << sql;
    ASSERT_TRUE(lib.exHeaders());
    EXPECT_EQ(ids(*lib.exHeaders()), (std::vector<int>{curl}));

    // An exercise written elsewhere: the list, built or put in place, reads as absent, and the
    // next one built holds the new exercise.
    struct Case {
        const char* what;
        // Brings a list into being in one of two ways, since both kinds must go stale when an
        // exercise is written.
        void (*hold)(ExLibrary&);
        const char* written;
    } cases[] = {
        {"built", [](ExLibrary& l) { l.applyExFilter(); }, "Zq curl reverse"},
        {"put in place", [](ExLibrary& l) { l.putExHeaders({}); }, "Zq curl wide"},
    };
    // Grows by one exercise in each pass, because the search is still "zq curl" and both new names
    // match it. They also sort after the earlier names, so appending gives the listed order.
    std::vector<int> expected{curl};
    for (const auto& c : cases) {
        c.hold(lib);
        ASSERT_TRUE(lib.exHeaders()) << c.what;
        expected.push_back(addCustom(c.written, 2));
        EXPECT_FALSE(lib.exHeaders()) << c.what;
        lib.applyExFilter();
        ASSERT_TRUE(lib.exHeaders()) << c.what;
        EXPECT_EQ(ids(*lib.exHeaders()), expected) << c.what;
    }
    lib.invalidateExHeaders();
    EXPECT_FALSE(lib.exHeaders());
}

// What a page walking a stale list gets back: another screen's list keeps its exercises that
// still exist, in its order, under their names now; the library's own list is built again.
TEST_F(ExLibraryTest, AStaleListPutInPlaceKeepsTheExercisesThatStillExist) {
    const int gone = addCustom("Zq alpha", 2);
    const int renamed = addCustom("Zq beta", 2);
    const int kept = addCustom("Zq gamma", 2);
    auto& st = ctx.exlibState;
    st.exNameSearched = "zq";
    lib.applyExFilter();
    // A list that is still current is not refreshed, and the call says so with false.
    EXPECT_FALSE(lib.refreshStaleExHeaders());
    // Putting the library's own list back makes it count as put in place, so the refresh below
    // keeps its exercises and does not run the search again.
    lib.putExHeaders(*lib.exHeaders());
    ASSERT_EQ(ids(*lib.exHeaders()), (std::vector<int>{gone, renamed, kept}));
    // Loaded at index 2. Once the deleted exercise is dropped from the front, the same exercise
    // stands at index 1, which is what exHeaderInd must then say.
    lib.exLoadIdn(kept, 0);
    ASSERT_TRUE(ctx.model().exercises().exDelete(gone));
    // Changes the name behind the store's back. The refreshed header has to show the new name, so
    // headers are read again and not just filtered.
    ASSERT_TRUE(ctx.model().sqlExecStatement("UPDATE exercise SET name = 'Zq renamed' WHERE id = " +
                                             std::to_string(renamed)));
    EXPECT_FALSE(lib.exHeaders());
    ASSERT_TRUE(lib.refreshStaleExHeaders());
    ASSERT_TRUE(lib.exHeaders());
    EXPECT_EQ(ids(*lib.exHeaders()), (std::vector<int>{renamed, kept}));
    EXPECT_EQ(lib.exHeaders()->front()->name, "Zq renamed");
    // The current exercise keeps its place in the list.
    EXPECT_EQ(st.exHeaderInd, 1);

    // Makes the list the library's own again. Refreshing it repeats the search and so picks up the
    // new exercise: renamed, gamma and delta make 3. A list put in place would not have gained
    // delta.
    lib.applyExFilter();
    addCustom("Zq delta", 2);
    ASSERT_TRUE(lib.refreshStaleExHeaders());
    ASSERT_TRUE(lib.exHeaders());
    EXPECT_EQ(lib.exHeaders()->size(), 3u);
}

TEST_F(ExLibraryTest, NewExerciseTakesItsShapeFromTheFilterInUse) {
    auto& st = ctx.exlibState;
    // On the weights filter, machines only gives equipment 4, all four kinds give 2, and no kind
    // at all falls back to 1. Cardio gives 1 even with all four on. isoCmp decides iso: 1 when on,
    // 0 when off. The logged values are bits: 7 is 1 + 2 + 4, and 944 is 512 + 256 + 128 + 32 +
    // 16.
    struct Case {
        const char* name;
        int filter;  // 0 weights, 1 cardio
        bool eqZ, eqW, eqM, eqP, isoCmp;
        // 0 means that no muscle is chosen, and the new exercise then has none.
        int msIdn;
        int type, equip, iso, muscles, logvals;
    } cases[] = {
        {"cardio", 1, true, true, true, true, true, 0, 4, 1, 1, 0, 944},
        {"weights, machines only", 0, false, false, true, false, true, 0, 2, 4, 1, 0, 7},
        {"weights, free weights first", 0, true, true, true, true, false, 15, 2, 2, 0, 1, 7},
        {"weights, nothing", 0, false, false, false, false, false, 0, 2, 1, 0, 0, 7},
    };
    for (const auto& c : cases) {
        lib.resetFilters();
        if (c.filter == 1) lib.exSelectCardioFilter();
        // Taken only after the filter is selected, because selecting one changes which filter
        // exCurFilter points to.
        KVExFilter& f = *st.exCurFilter;
        f.eqZ = c.eqZ, f.eqW = c.eqW, f.eqM = c.eqM, f.eqP = c.eqP, f.isoCmp = c.isoCmp;
        // Has to be set in every pass, as resetFilters keeps msIdn: the 15 of the third case would
        // otherwise give the fourth a muscle.
        f.msIdn = c.msIdn;
        auto ex = lib.newExercise("New");
        EXPECT_EQ(ex->name, "New") << c.name;
        EXPECT_EQ(ex->idn, 0) << c.name;
        EXPECT_EQ(ex->exType, c.type) << c.name;
        EXPECT_EQ(ex->equipType, c.equip) << c.name;
        EXPECT_EQ(ex->isoType, c.iso) << c.name;
        EXPECT_EQ(ex->dif, 0) << c.name;
        EXPECT_EQ(ex->logvals, c.logvals) << c.name;
        ASSERT_EQ(ex->muscles.size(), static_cast<size_t>(c.muscles)) << c.name;
        if (c.muscles) {
            EXPECT_EQ(ex->muscles[0]->ms->idn, c.msIdn);
            EXPECT_EQ(ex->muscles[0]->lvl, 0);
            EXPECT_EQ(ex->muscles[0]->opt, 1);
        }
        if (c.type == 4) {
            ASSERT_TRUE(ex->metItems && !ex->metItems->empty()) << c.name;
            EXPECT_EQ((*ex->metItems)[0]->code, 3015);
            EXPECT_FALSE((*ex->metItems)[0]->name.empty());
        }
    }
}

TEST_F(ExLibraryTest, HistoryGrowsByDepthAndKnowsWhetherOlderMovesExist) {
    auto ex = ctx.model().exercises().exByIdn(1, false);
    ASSERT_TRUE(ex);
    const double today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    // Five days with one move each, from yesterday back to five days ago, so the moves are written
    // newest first.
    for (int d = 1; d <= 5; ++d) {
        const double day = today - d * 86400.0;
        ctx.model().sqlExecStatement("INSERT INTO wklog (dt) VALUES (" +
                                     std::to_string(static_cast<long long>(toDbTime(day))) + ")");
        auto move = std::make_shared<WMove>(day, 1, ex);
        // sets starts out without a value and has to be given an empty list before a set can be
        // added.
        move->sets.emplace();
        move->sets->push_back(std::make_shared<WSet>());
        move->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
        ASSERT_TRUE(ctx.model().log().exlogELMovesInsert({move}));
    }
    auto& st = ctx.exlibState;
    // Depth 2 takes two of the five moves. Three older ones remain, so exHistMore is true.
    lib.exLoadIdn(1, 2);
    ASSERT_TRUE(st.exercise && st.exHistory);
    EXPECT_EQ(st.exHistory->size(), 2u);
    EXPECT_EQ(st.exHistDepth, 2);
    EXPECT_TRUE(st.exHistMore);

    // The depth goes up by 2 while older moves remain: 4 finds four moves, and 6 finds all five
    // and clears exHistMore. The last step asks again with nothing left, and the depth stays at 6
    // instead of going to 8.
    struct Step {
        size_t size;
        std::int64_t depth;
        bool more;
    } steps[] = {{4, 4, true}, {5, 6, false}, {5, 6, false}};
    for (const auto& s : steps) {
        lib.exHistoryAddDepth(2);
        EXPECT_EQ(st.exHistory->size(), s.size);
        EXPECT_EQ(st.exHistDepth, s.depth);
        EXPECT_EQ(st.exHistMore, s.more);
    }
    // The newest move comes first.
    EXPECT_GT((*st.exHistory)[0]->date, st.exHistory->back()->date);

    // Id 0 names no exercise. Loading it must clear what the last one left behind, history and
    // depth included.
    lib.exLoadIdn(0, 2);
    EXPECT_FALSE(st.exercise);
    EXPECT_FALSE(st.exHistory);
    EXPECT_EQ(st.exHistDepth, 0);
}

TEST_F(ExLibraryTest, ListIndexOutsideTheListLeavesNoExercise) {
    lib.applyExFilter();
    auto& st = ctx.exlibState;
    ASSERT_GT(lib.exHeaders()->size(), 1u);
    lib.exLoadListInd(1, 0);
    ASSERT_TRUE(st.exercise);
    EXPECT_EQ(st.exercise->idn, (*lib.exHeaders())[1]->idn);
    // One past the last index, and one before the first. Both leave no exercise loaded, yet
    // exHeaderInd still records the index that was asked for.
    for (std::int64_t ind :
         {static_cast<std::int64_t>(lib.exHeaders()->size()), std::int64_t{-1}}) {
        lib.exLoadListInd(ind, 0);
        EXPECT_FALSE(st.exercise);
        EXPECT_EQ(st.exHeaderInd, ind);
    }
}

TEST_F(ExLibraryTest, CopyAndDeleteOfTheCurrentExercise) {
    auto& st = ctx.exlibState;
    lib.exLoadIdn(1, 0);
    // Copied first, because makeCopyOfExercise puts the copy in the place of the exercise the name
    // is read from.
    const std::string name = st.exercise->name;
    EXPECT_EQ(lib.makeCopyOfExercise("Keep your back flat."), 1);
    // The copy has no identity of its own yet: idn and uid are 0, as for an exercise that was
    // never stored.
    EXPECT_EQ(st.exercise->idn, 0);
    EXPECT_EQ(st.exercise->uid, 0);
    EXPECT_EQ(st.exercise->name, name + " 1");
    EXPECT_EQ(st.exercise->descr, "Keep your back flat.");

    const int custom = addCustom("Mine", 2);
    // Applied after the save, so that a list is in place before the deletion. Without this the
    // absent list checked below could be the work of addCustom.
    lib.applyExFilter();
    lib.exLoadIdn(custom, 0);
    ASSERT_TRUE(lib.deleteExercise());
    EXPECT_FALSE(st.exercise);
    EXPECT_FALSE(lib.exHeaders());
    EXPECT_FALSE(ctx.model().exercises().exByIdn(custom, false));
    // The first deletion left no current exercise, so there is nothing to delete and the call
    // returns false.
    EXPECT_FALSE(lib.deleteExercise());
}

// Deleting a custom exercise that a routine and a log use takes every row that names it, and its
// picture files, and nothing of another exercise.
TEST_F(ExLibraryTest, DeletingACustomExerciseTakesAllItsRowsAndPictureFiles) {
    ctx.logInvariantsWaived = "the log's rows are written raw, without totals, for their deletion";
    auto& model = ctx.model();
    // The muscles have to be loaded before muscleByIdn can find the one that withMuscle attaches.
    model.loadMuscles();
    // Does what addCustom does and adds a muscle, so that each exercise also has a row in exms for
    // the deletion to take or leave.
    const auto withMuscle = [&](const std::string& name) {
        Exercise ex;
        ex.name = name;
        ex.exType = 2;
        ex.equipType = 1;
        ex.resetLogType();
        ex.muscles.push_back(std::make_shared<ExMs>(model.muscles().muscleByIdn(30), 0, 1));
        EXPECT_TRUE(model.exercises().exSave(ex));
        return ex.idn;
    };
    const int keep = withMuscle("Kept");
    const int gone = withMuscle("Gone");
    ExCustomPictures pictures(model, 1, false);
    gfx::Canvas canvas({40, 60});
    canvas.fillRect({0, 0, 40, 60});
    // Both exercises get the same kinds of rows and files, so a deletion that reaches too far
    // shows up on the kept one.
    for (int id : {gone, keep}) {
        // The 1 returned for the first picture is the number the file paths below are asked for.
        ASSERT_EQ(pictures.addStill(id, *canvas.makeImage()), 1);
        ASSERT_TRUE(ExVideoLinks::add(model, id, "https://youtu.be/clip" + std::to_string(id)));
    }
    // A routine day and a logged day that use both exercises, each with one set.
    for (const auto& [id, num] : {std::pair{gone, 101}, std::pair{keep, 102}}) {
        const std::string i = std::to_string(id), n = std::to_string(num);
        ASSERT_TRUE(model.sqlExecStatement(
            "INSERT INTO wmove (wk, daynum, num, ex) VALUES (2, 1, " + n + ", " + i + ")"));
        ASSERT_TRUE(model.sqlExecStatement(
            "INSERT INTO wset (wk, daynum, movenum, setnum) VALUES (2, 1, " + n + ", 1)"));
        ASSERT_TRUE(model.sqlExecStatement(
            "INSERT INTO exlog (dt, movenum, ex) VALUES (800000000, " + n + ", " + i + ")"));
        ASSERT_TRUE(model.sqlExecStatement(
            "INSERT INTO exlogset (dt, movenum, setnum, reps) VALUES (800000000, " + n +
            ", 1, 5)"));
    }
    const std::vector<std::string> files = {model.exercises().exCustPicFile(gone, 1),
                                            model.exercises().exCustPicFileSml(gone, 1)};
    // The files must be there beforehand, or their absence after the deletion would prove nothing.
    for (const auto& file : files) ASSERT_TRUE(std::filesystem::exists(file)) << file;

    lib.applyExFilter();
    // deleteExercise works on the current exercise, so the one to go has to be loaded first.
    lib.exLoadIdn(gone, 0);
    ASSERT_TRUE(lib.deleteExercise());

    const std::string db = model.fileInfo()->pathDb();
    const std::string g = std::to_string(gone), k = std::to_string(keep);
    // Each table, with what selects the deleted exercise's rows and the kept one's.
    const struct {
        const char* table;
        std::string goneRows, keptRows;
    } rows[] = {
        {"exercise", "id = " + g, "id = " + k}, {"exms", "ex = " + g, "ex = " + k},
        {"expic", "ex = " + g, "ex = " + k},    {"exmvi", "ex = " + g, "ex = " + k},
        {"exlog", "ex = " + g, "ex = " + k},    {"exlogset", "movenum = 101", "movenum = 102"},
        {"wmove", "ex = " + g, "ex = " + k},    {"wset", "movenum = 101", "movenum = 102"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.table);
        const std::string count = std::string("SELECT COUNT(*) FROM ") + r.table + " WHERE ";
        EXPECT_EQ(kvtest::storedText(db, count + r.goneRows), "0");
        // Any count above zero will do, as the point is that the kept exercise still has rows in
        // each of these tables.
        EXPECT_NE(kvtest::storedText(db, count + r.keptRows), "0");
    }
    for (const auto& file : files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(model.exercises().exCustPicFile(keep, 1)));
}

}  // namespace
