#include "Classes/history/WkLogDayMoves.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using RowKind = WkLogDayMoves::Kind;

// An edited session of moves of built-in exercises, with the editor's body data.
class WkLogDayMovesTest : public ::testing::Test {
  protected:
    WkLogDayMovesTest() {
        day->date = 800000000;
        day->moves.emplace();
        ctx.loadDefVals = [](CDay& d, std::int64_t i, const std::shared_ptr<WMove>&, double,
                             double) {
            auto& m = (*d.moves)[static_cast<size_t>(i)];
            m->sets.emplace();
            m->sets->push_back(std::make_shared<WSet>());
        };
    }
    std::shared_ptr<WMove> logged(int exIdn, int num) {
        auto m =
            std::make_shared<WMove>(day->date, num, ctx.model().exercises().exByIdn(exIdn, false));
        m->sets.emplace();
        m->sets->push_back(std::make_shared<WSet>());
        m->sets->push_back(std::make_shared<WSet>());
        day->moves->push_back(m);
        return m;
    }
    std::vector<int> exIds() const {
        std::vector<int> ids;
        for (const auto& m : *day->moves) ids.push_back(m->ex ? m->ex->getIdn() : 0);
        return ids;
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    std::shared_ptr<ELDay> day = std::make_shared<ELDay>();
    WkLogDayMoves list{ctx.context(), day, [] { return 80.0; }, [] { return 180.0; }};
};

TEST_F(WkLogDayMovesTest, AnEmptySessionShowsOnlyTheAddRow) {
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.kindAt(0), RowKind::Add);
    EXPECT_FALSE(list.canEdit(0));
    EXPECT_FALSE(list.deleteRow(0));
}

TEST_F(WkLogDayMovesTest, PickedExercisesAppendInOrderAndAReplacementKeepsItsPlace) {
    logged(1, 1);
    logged(2, 2);
    list.startAdding();
    EXPECT_TRUE(list.addingExMulti());
    EXPECT_TRUE(list.isExIdnDuplicate(2));
    EXPECT_FALSE(list.isExIdnDuplicate(5));
    list.addExIdn(5);
    list.addExIdns({6, 999999, 7});
    EXPECT_EQ(exIds(), (std::vector<int>{1, 2, 5, 6, 7}));
    EXPECT_EQ(ctx.callsNamed("cdayLoadDefValsToMoveInd").size(), 3u);
    EXPECT_EQ((*day->moves)[4]->num, 0);
    EXPECT_EQ((*day->moves)[4]->setCount(), 1u);

    ASSERT_TRUE(list.startReplacing(1));
    EXPECT_FALSE(list.addingExMulti());
    EXPECT_EQ(ctx.callsNamed("exLoadIdn").at(0).args, (std::vector<std::string>{"2", "6"}));
    // Several at once add nothing while a move is being replaced; an unknown id replaces nothing.
    list.addExIdns({8});
    list.addExIdn(999999);
    EXPECT_EQ(exIds(), (std::vector<int>{1, 2, 5, 6, 7}));
    list.addExIdn(9);
    EXPECT_EQ(exIds(), (std::vector<int>{1, 9, 5, 6, 7}));
    EXPECT_EQ((*day->moves)[1]->num, 2);
    // Its logged sets went; the defaults came.
    EXPECT_EQ((*day->moves)[1]->setCount(), 1u);

    // Opening the sets numbers the added moves -1 for the exercise log.
    ASSERT_TRUE(list.prepareSetsOfRow(2));
    std::vector<int> nums;
    for (const auto& m : *day->moves) nums.push_back(m->num);
    EXPECT_EQ(nums, (std::vector<int>{1, 2, -1, -1, -1}));
    EXPECT_FALSE(list.prepareSetsOfRow(5));
}

// A move added to a stored session lies within its hours, and each further one after the moves
// already timed there, never over them: the session lasts until the last of them ends.
TEST_F(WkLogDayMovesTest, AMoveAddedToAStoredSessionLiesWithinItsHours) {
    struct Case {
        const char* name;
        double from, to;          // the times the move's defaults gave, from the day's midnight
        double wantFrom, wantTo;  // where the first added move lies, from the day's midnight
    } cases[] = {
        {"its last length, after the end", 18 * 3600, 18.5 * 3600, 7.5 * 3600, 8 * 3600},
        {"before the start", 5 * 3600, 5.25 * 3600, 7.75 * 3600, 8 * 3600},
        {"longer than the session", 9 * 3600, 11 * 3600, 7 * 3600, 9 * 3600},
        {"within the hours", 7.25 * 3600, 7.5 * 3600, 7.25 * 3600, 7.5 * 3600},
        {"without times", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A session from 07:00 to 08:00 of its day.
        day->tmStart = day->date + 7 * 3600;
        day->tmEnd = day->date + 8 * 3600;
        day->ttltm = 3600;
        ctx.loadDefVals = [&](CDay& d, std::int64_t i, const std::shared_ptr<WMove>&, double,
                              double) {
            auto& m = (*d.moves)[static_cast<size_t>(i)];
            m->tmStart = c.from == 0 ? 0 : m->date + c.from;
            m->tmEnd = c.to == 0 ? 0 : m->date + c.to;
            m->ttltm = static_cast<std::int32_t>(c.to - c.from);
        };
        day->moves->clear();
        logged(1, 1);
        list.startAdding();
        list.addExIdn(5);
        const auto first = day->moves->back();
        EXPECT_EQ(first->tmStart, c.wantFrom == 0 ? 0 : day->date + c.wantFrom);
        EXPECT_EQ(first->tmEnd, c.wantTo == 0 ? 0 : day->date + c.wantTo);
        list.addExIdns({6});
        ASSERT_TRUE(list.startReplacing(0));
        list.addExIdn(7);
        for (const auto& m : *day->moves) {
            SCOPED_TRACE(m->ex->getIdn());
            if (c.from == 0) {
                EXPECT_EQ(m->tmStart, 0);
                continue;
            }
            EXPECT_EQ(m->tmEnd - m->tmStart, c.to - c.from) << "its own length";
            EXPECT_GE(m->tmStart, day->tmStart);
            EXPECT_LE(m->tmEnd, day->tmEnd) << "within the session";
            for (const auto& other : *day->moves)
                if (other != m)
                    EXPECT_TRUE(other->tmEnd <= m->tmStart || other->tmStart >= m->tmEnd)
                        << "over move " << other->ex->getIdn();
        }
    }
}

// A timed move without a length (no history: the clock's time; a last log without a time: the
// session's start) gets an even share of the session, in whole minutes, at its end.
TEST_F(WkLogDayMovesTest, AMoveWithoutALengthAddedToAStoredSessionGetsAShareAtItsEnd) {
    // 18:30 to 19:37, with one logged move.
    day->tmStart = day->date + 18.5 * 3600;
    day->ttltm = 67 * 60;
    day->tmEnd = day->tmStart + day->ttltm;
    const double end = day->tmEnd;
    for (const double at : {16.45 * 3600, 18.5 * 3600}) {
        SCOPED_TRACE(at);
        ctx.loadDefVals = [&](CDay& d, std::int64_t i, const std::shared_ptr<WMove>&, double,
                              double) {
            auto& m = (*d.moves)[static_cast<size_t>(i)];
            m->tmStart = m->tmEnd = m->date + at;
            m->ttltm = 0;
        };
        day->moves->clear();
        logged(1, 1);
        list.startAdding();
        list.addExIdn(5);
        const auto& added = *day->moves->back();
        // Two moves share 67 minutes: 33 each.
        EXPECT_EQ(added.tmStart, end - 33 * 60);
        EXPECT_EQ(added.tmEnd, end);
        EXPECT_EQ(added.ttltm, 33 * 60);
    }
}

TEST_F(WkLogDayMovesTest, SupersetsKeepTwoToThirtyMembersAndRowsStayAboveTheAddRow) {
    logged(1, 1);
    logged(2, 2);
    logged(3, 3);
    list.addSupset();
    ASSERT_EQ(list.kindAt(3), RowKind::SupsetHeader);
    EXPECT_EQ(list.supsetCountText(3), "2");
    // A drop on the add row goes back.
    EXPECT_EQ(list.targetRow(3, 4), 3);
    EXPECT_FALSE(list.moveRow(3, 4));
    ASSERT_TRUE(list.moveRow(3, 0));
    EXPECT_EQ(list.supsetModeAt(1), 5);
    EXPECT_EQ(list.supsetModeAt(2), 6);
    EXPECT_EQ(list.supsetModeAt(3), 0);
    EXPECT_EQ(list.noteAt(2), "");
    EXPECT_EQ(list.noteAt(1), "...");

    EXPECT_FALSE(list.changeSupsetCount(0, 0));
    EXPECT_FALSE(list.changeSupsetCount(0, 1));
    ASSERT_TRUE(list.changeSupsetCount(0, 2));
    EXPECT_EQ(list.supsetModeAt(2), 4);
    EXPECT_EQ(list.supsetModeAt(3), 6);
    (*day->moves)[0]->supset = -WkLogDayMoves::kMaxSupset;
    EXPECT_FALSE(list.changeSupsetCount(0, 2));

    ASSERT_TRUE(list.deleteRow(0));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.supsetModeAt(row), 0);
}

}  // namespace
