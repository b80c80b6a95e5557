/*
 * Checks how a position in a day's log is moved and what it then reports. One table of cases jumps
 * to an index and reads back the current move, its neighbours and the name bar counts; another
 * opens the log by move number from a place left earlier. Two plain tests cover a kept position
 * and the lookup of a move in its routine day. The days are built in memory by small helpers, and
 * a position gets its day before it is placed in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogPosition.h"

namespace {

// An `exType` of 0 or less leaves the exercise null, which is how the tests make a move without an
// exercise. In the opening cases a `num` of 0 stands for a move not logged yet.
std::shared_ptr<WMove> moveOfType(int32_t exType, int32_t supset = 0, int32_t num = 1) {
    std::shared_ptr<Exercise> ex;
    if (exType > 0) {
        ex = std::make_shared<Exercise>();
        ex->setExType(exType);
    }
    auto m = std::make_shared<WMove>(0, num, ex);
    m->supset = supset;
    return m;
}

std::shared_ptr<CDay> dayWithMoves(std::vector<std::shared_ptr<WMove>> moves) {
    auto day = std::make_shared<CDay>();
    day->moves.emplace(std::move(moves));
    return day;
}

// A weights move, a superset of two, a move without an exercise and a cardio move.
std::shared_ptr<CDay> dayOfMixedMoves() {
    return dayWithMoves(
        {moveOfType(2), moveOfType(2, 1), moveOfType(2, 1), moveOfType(0), moveOfType(4)});
}

// Index -1 is the page before the first move, and the index equal to the move count is the page
// after the last.
struct GoToCase {
    int64_t goTo;
    int64_t moveInd;
    bool current, supset, sets;
    int64_t prevInd, nextInd;
    // The entry is 1-based and is 0 on the start and end pages. The five mixed moves make three
    // entries: going to index 2 lands on 1, the superset, which is entry 2 with one before and one
    // after.
    int64_t entry, entriesBefore, entriesAfter;
};

class ExLogPositionGoTo : public ::testing::TestWithParam<GoToCase> {};

TEST_P(ExLogPositionGoTo, StandsOnTheEntryOfTheMoveWithItsNeighbours) {
    const auto& c = GetParam();
    ExLogPosition pos;
    pos.setDay(dayOfMixedMoves());
    pos.setInWorkout(true);
    pos.goTo(c.goTo);
    EXPECT_EQ(pos.moveInd(), c.moveInd);
    EXPECT_EQ(pos.setInd(), 0);
    EXPECT_EQ(pos.wmove() != nullptr, c.current);
    EXPECT_EQ(pos.isSupset(), c.supset);
    // Only a current move can say whether it has sets, so the flag of the other cases is not
    // compared.
    if (c.current) EXPECT_EQ(pos.isSets(), c.sets);
    EXPECT_EQ(pos.atEndPosition(), c.moveInd == pos.moveCount());
    EXPECT_EQ(pos.prevInd(), c.prevInd);
    // Neighbours step over a whole superset but not over a move without an exercise: from index 1
    // the next is 3, though 3 is no entry of the name bar.
    EXPECT_EQ(pos.nextInd(), c.nextInd);
    const auto e = pos.nameBarEntries();
    EXPECT_EQ(e.number, c.entry);
    EXPECT_EQ(e.prev, c.entriesBefore);
    EXPECT_EQ(e.next, c.entriesAfter);
    EXPECT_EQ(pos.shownMoves().size(), c.supset ? 2u : c.current ? 1u : 0u);
}

// The second member of a superset stands on its first; the move without an exercise is no
// entry of the name bar.
INSTANTIATE_TEST_SUITE_P(Moves, ExLogPositionGoTo,
                         ::testing::Values(GoToCase{0, 0, true, false, true, -1, 1, 1, 0, 2},
                                           GoToCase{2, 1, true, true, true, 0, 3, 2, 1, 1},
                                           GoToCase{4, 4, true, false, false, 3, 5, 3, 2, 0},
                                           GoToCase{5, 5, false, false, false, 4, 6, 0, 3, 0},
                                           GoToCase{-1, -1, false, false, false, -2, 0, 0, 0, 3}));

struct OpenAtCase {
    const char* name;
    bool inWorkout;
    std::vector<int32_t> nums;
    // Where the opening's merge left the log: a move index with no current move, or none.
    int64_t placed;
    int64_t moveNum;
    bool isRoutineMoveNum;
    int64_t moveInd;
    bool current;
};

class ExLogPositionOpenAt : public ::testing::TestWithParam<OpenAtCase> {};

TEST_P(ExLogPositionOpenAt, OpensWhereTheLogWasLeft) {
    const auto& c = GetParam();
    std::vector<std::shared_ptr<WMove>> moves;
    for (int32_t num : c.nums) moves.push_back(moveOfType(2, 0, num));
    ExLogPosition pos;
    pos.setDay(dayWithMoves(moves));
    pos.setInWorkout(c.inWorkout);
    // The earlier place has to be set before the opening, because a log left on the end page stays
    // there.
    pos.placeAt(c.placed, -1, false);
    pos.openAt(c.moveNum, c.isRoutineMoveNum);
    EXPECT_EQ(pos.moveInd(), c.moveInd);
    EXPECT_EQ(pos.wmove() != nullptr, c.current);
    // Compares pointers, so the position must hold the day's own move and not an equal copy.
    if (c.current) EXPECT_EQ(pos.wmove(), moves[static_cast<size_t>(c.moveInd)]);
}

// In a workout, numbers 1, 2, 0, 0 open index 2, the first move not logged. The names become part
// of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Openings, ExLogPositionOpenAt,
    ::testing::Values(
        OpenAtCase{"LoggedMoveOfThatNumber", false, {1, 2, 0}, -1, 2, false, 1, true},
        OpenAtCase{"NoMoveOfThatNumber", false, {1, 2, 0}, -1, 3, false, -1, false},
        OpenAtCase{"WorkoutMoveOfThatNumber", true, {1, 0, 0}, -1, 2, false, 1, true},
        OpenAtCase{"WorkoutAfterTheLastLogged", true, {1, 2, 0, 0}, -1, 1, true, 2, true},
        OpenAtCase{"WorkoutAllLoggedStaysOnTheLast", true, {1, 2}, -1, 0, true, 1, true},
        OpenAtCase{"WorkoutNothingLoggedStartPage", true, {0, 0}, -1, 0, true, -1, false},
        OpenAtCase{"WorkoutLeftOnTheEndPage", true, {1, 2}, 2, 0, true, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a current move the set index 3 is kept as given; once the move is taken, the set index
// is back at 0.
TEST(ExLogPosition, KeptPositionTakesTheMoveOnlyWhenCurrent) {
    ExLogPosition pos;
    pos.setDay(dayOfMixedMoves());
    pos.placeAt(1, 3, false);
    EXPECT_EQ(pos.wmove(), nullptr);
    EXPECT_EQ(pos.setInd(), 3);
    pos.placeAt(1, 3, true);
    EXPECT_EQ(pos.wmove(), (*pos.day()->moves)[1]);
    EXPECT_EQ(pos.setInd(), 0);
}

TEST(ExLogPosition, PlaceInTheRoutineDayComesFromTheMovesPlan) {
    ExLogPosition pos;
    auto routineDay = dayWithMoves({moveOfType(2), moveOfType(4)});
    auto logged = moveOfType(4);
    logged->mvPlan = (*routineDay->moves)[1];
    EXPECT_EQ(pos.indInRoutine(*logged), -1);
    pos.setCdRoutine(routineDay);
    EXPECT_EQ(pos.indInRoutine(*logged), 1);
    // A plan of the same type that is not in the routine day gives -1, so matching the type is not
    // enough.
    logged->mvPlan = moveOfType(4);
    EXPECT_EQ(pos.indInRoutine(*logged), -1);
}

}  // namespace
