/*
 * Checks how the routine details table lays out days and moves: sections, rows, header heights,
 * row kinds, superset marks, notes and drag targets. The plain tests put a table over an in-memory
 * routine and may switch the logic's editing state underneath it, so the table has to answer from
 * the current state at each call. The drag tests use a fixture that commits a routine, opens it
 * and begins an edit session first, because moving and deleting rows must change both the routine
 * in memory and its edit copy in the database.
 */
#include "Classes/routines/WkDetailsTable.h"

#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkEditSession.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using ui::IndexPath;

TEST(WkDetailsTable, SectionsRowsAndHeaderHeights) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    const struct {
        std::string name;
        int idn;
        // Each inner list is a day and each number in it stands for one move, so {{1}, {1, 1}} has
        // two days with one and two moves.
        std::vector<std::vector<int>> days;
        bool editing;
        WkDetailsLogic::Mode mode;
        bool pickingMulti;
        int sections;
        // Editing adds one row to each day of an own routine and a last section without rows:
        // {{1}, {1, 1}} gives {2, 3, 0}. Routine 2 is built in and gets neither, so its two days
        // stay at {1, 1}.
        std::vector<int> rows;
        std::vector<double> heights;
    } cases[] = {
        {"one day", -1, {{1, 1}}, false, {}, false, 1, {2}, {0}},
        {"one day editing", -1, {{1, 1}}, true, {}, false, 2, {3, 0}, {0, 40}},
        {"no days", -1, {}, false, {}, false, 1, {0}, {60}},
        {"no days editing", -1, {}, true, {}, false, 1, {0}, {40}},
        {"two days editing", -1, {{1}, {1, 1}}, true, {}, false, 3, {2, 3, 0}, {78, 78, 40}},
        {"built-in editing", 2, {{1}, {1}}, true, {}, false, 2, {1, 1}, {60, 60}},
        {"one-day view", -1, {{1}, {1, 1, 1}}, false, {.showOnlyDayNum = 2}, false, 1, {3}, {60}},
        {"picking several", 2, {{1}, {1}}, false, {.combined = true}, true, 2, {2, 2}, {60, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WkDetailsLogic logic(ctx.context(), routineInMemory(c.idn, c.days), c.mode);
        logic.setEditing(c.editing);
        WkDetailsTable table(ctx.context(), logic);
        table.setPickingMulti(c.pickingMulti);
        // A wrong section count has to stop the test here, because the loop uses the expected
        // count to index both vectors.
        ASSERT_EQ(table.numberOfSections(), c.sections);
        for (int s = 0; s < c.sections; ++s) {
            EXPECT_EQ(table.numberOfRows(s), c.rows[static_cast<size_t>(s)]) << s;
            EXPECT_EQ(table.headerHeight(s), c.heights[static_cast<size_t>(s)]) << s;
        }
    }
}

TEST(WkDetailsTable, RowKindsAndFlags) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    ctx.prefs.wkShowMss = true;
    auto wk = routineInMemory(-1, {{1, 1}});
    wk->perfSchedType = 1;
    WkDetailsLogic logic(ctx.context(), wk, {});
    WkDetailsTable table(ctx.context(), logic);
    // The same kind of row is 6 when viewing and 7 when editing, so the lowest bit carries the
    // editing state. The built-in routine further down is tested on that bit alone.
    EXPECT_EQ(table.rowKind({0, 0}), 6);
    EXPECT_EQ(WkDetailsTable::reuseIdentifier(6), "wm_6");
    logic.setEditing(true);
    EXPECT_EQ(table.rowKind({0, 1}), 7);
    EXPECT_EQ(table.rowKind({0, 2}), WkDetailsTable::KindAddMove);
    EXPECT_TRUE(table.canDelete({0, 1}));
    EXPECT_FALSE(table.canDelete({0, 2}));
    EXPECT_EQ(table.fixedRowHeight({0, 2}), 50);
    // No value means the row has no fixed height, unlike the add-move row at 50 and the superset
    // header at 66.
    EXPECT_EQ(table.fixedRowHeight({0, 0}), std::nullopt);
    EXPECT_EQ(table.measuringWidth(375.6), 297);
    // A superset header is a move without an exercise and with a negative supset. Put in front, it
    // becomes row 0 and pushes the exercises down by one.
    wk->days[0]->moves->insert(wk->days[0]->moves->begin(), std::make_shared<WMove>(0, 0, nullptr));
    wk->days[0]->moves->front()->supset = -2;
    EXPECT_EQ(table.rowKind({0, 0}), WkDetailsTable::KindSupsetHdr);
    EXPECT_EQ(table.fixedRowHeight({0, 0}), 66);

    WkDetailsLogic builtIn(ctx.context(), routineInMemory(3, {{1}}), {});
    builtIn.setEditing(true);
    WkDetailsTable builtInTable(ctx.context(), builtIn);
    EXPECT_EQ(builtInTable.rowKind({0, 0}) & 1, 1);
    EXPECT_FALSE(builtInTable.canDelete({0, 0}));
    EXPECT_FALSE(builtInTable.canMove({0, 0}));
}

TEST(WkDetailsTable, SupersetModesAndNotes) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    auto wk = routineInMemory(-1, {{1, 1, 1, 1}});
    auto& moves = *wk->days[0]->moves;
    auto hdr = std::make_shared<WMove>(0, 0, nullptr);
    hdr->supset = -3;
    hdr->descr = "superset note";
    moves.insert(moves.begin(), hdr);
    moves[4]->descr = "";
    // Members are marked from the header in front of them, so this must follow the insert. A
    // header of -3 covers rows 1 to 3 and leaves row 4 outside.
    wk->applySupsetHeaders();
    WkDetailsLogic logic(ctx.context(), wk, {});
    logic.setEditing(true);
    WkDetailsTable table(ctx.context(), logic);
    // For three members the modes are 5 for the first, 4 for the middle one and 6 for the last; 0
    // means outside a superset.
    EXPECT_EQ(table.supsetMode({0, 1}), 5);
    EXPECT_EQ(table.supsetMode({0, 2}), 4);
    EXPECT_EQ(table.supsetMode({0, 3}), 6);
    EXPECT_EQ(table.supsetMode({0, 4}), 0);
    // The note stored on the header is reported for the first member's row.
    EXPECT_EQ(table.moveNote({0, 1}), std::optional<std::string>("superset note"));
    EXPECT_EQ(table.moveNote({0, 2}), std::nullopt);
    // An empty note reads as "..." during editing and as an empty string otherwise, which the last
    // check confirms.
    EXPECT_EQ(table.moveNote({0, 4}), std::optional<std::string>("..."));
    logic.setEditing(false);
    EXPECT_EQ(table.moveNote({0, 4}), std::optional<std::string>(""));
}

class WkDetailsTableDragTest : public ::testing::Test {
  protected:
    WkDetailsTableDragTest() : ctx(KV_BUNDLE_DIR) {
        ctx.model().openUDbWithOptions(KVModel::OpenWkHeaders);
    }
    // A committed routine of the user's own, opened for editing on the copy.
    void edit(const std::vector<std::vector<int>>& days) {
        auto stored = commitNewRoutine(ctx.model(), "Drag", days);
        WkDetailsLogic::openRoutine(ctx.context(), stored->idn, false);
        logic = std::make_unique<WkDetailsLogic>(ctx.context(), ctx.routinesState.workout,
                                                 WkDetailsLogic::Mode{});
        logic->setEditing(true);
        WkEditSession(ctx.context()).begin(*ctx.routinesState.workout);
        table = std::make_unique<WkDetailsTable>(ctx.context(), *logic);
    }
    // Lists the day's exercise ids from the edit copy. A superset header has no exercise and
    // appears as a multiple of 100, so supset -2 gives 200.
    std::vector<int> exsInCopy(int dayInd) {
        auto copy = ctx.model().routines().wkTmpByIdn(ctx.routinesState.workout->idn);
        std::vector<int> exs;
        for (const auto& m : *copy->days.at(static_cast<size_t>(dayInd))->moves)
            exs.push_back(m->ex ? m->ex->getIdn() : -m->supset * 100);
        return exs;
    }
    std::vector<int> exsInMemory(int dayInd) {
        std::vector<int> exs;
        for (const auto& m :
             *ctx.routinesState.workout->days.at(static_cast<size_t>(dayInd))->moves)
            exs.push_back(m->ex ? m->ex->getIdn() : -m->supset * 100);
        return exs;
    }

    kvtest::TestScreenContext ctx;
    std::unique_ptr<WkDetailsLogic> logic;
    std::unique_ptr<WkDetailsTable> table;
};

TEST_F(WkDetailsTableDragTest, DragTargets) {
    // Sections 0 and 1 are the days and section 2 is the add-day section. A refused target comes
    // back as the row's starting position.
    edit({{1, 1}, {1}});
    const struct {
        IndexPath from, proposed, expected;
    } cases[] = {
        {{0, 0}, {0, 2}, {0, 0}},  // onto its own add-move row
        {{0, 0}, {1, 1}, {1, 1}},  // after the last move of another day
        {{0, 0}, {2, 0}, {0, 0}},  // into the add-day section
        {{0, 0}, {1, 3}, {0, 0}},  // beyond another day's rows
        {{0, 1}, {0, 0}, {0, 0}},  // among its own day's moves
    };
    for (const auto& c : cases)
        EXPECT_EQ(table->targetForMove(c.from, c.proposed), c.expected)
            << c.proposed.section << "," << c.proposed.row;
}

TEST_F(WkDetailsTableDragTest, MovingToAnotherDayWritesTheCopy) {
    // Exercise ids run on through the days: 1 and 2 in the first, 3 in the second.
    edit({{1, 1}, {1}});
    ASSERT_TRUE(table->moveRow({0, 0}, {1, 1}));
    EXPECT_EQ(exsInMemory(0), (std::vector<int>{2}));
    EXPECT_EQ(exsInMemory(1), (std::vector<int>{3, 1}));
    EXPECT_EQ(exsInCopy(0), exsInMemory(0));
    EXPECT_EQ(exsInCopy(1), exsInMemory(1));
}

TEST_F(WkDetailsTableDragTest, DeletingASupersetMemberMakesTheNextMoveItsSecond) {
    edit({{1, 1, 1, 1}});
    auto& wk = *ctx.routinesState.workout;
    auto hdr = std::make_shared<WMove>(0, 0, nullptr);
    hdr->supset = -2;
    auto& moves = *wk.days[0]->moves;
    moves.insert(moves.begin(), hdr);
    // The insert shifted the moves, so their numbers are set again, starting at 1, before the day
    // is written.
    for (size_t i = 0; i < moves.size(); ++i) moves[i]->num = static_cast<int>(i) + 1;
    wk.applySupsetHeaders();
    // The header was added in memory only. Writing the day with true puts it into the edit copy
    // too, so both start equal before the delete.
    ASSERT_TRUE(ctx.model().routines().wkReplaceDayInd(wk, true, 0));
    ASSERT_TRUE(table->commitDelete({0, 2}));
    // Row 2 held exercise 2. The header keeps its count of two, so exercise 3 moves up into the
    // superset and exercise 4 stays outside.
    EXPECT_EQ(exsInMemory(0), (std::vector<int>{200, 1, 3, 4}));
    EXPECT_EQ(exsInCopy(0), exsInMemory(0));
    EXPECT_EQ(wk.days[0]->moves->at(2)->supset, 1);
    EXPECT_EQ(wk.days[0]->moves->at(3)->supset, 0);
}

}  // namespace
