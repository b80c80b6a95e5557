/*
 * Checks that a routine record in memory and its working copy in the edt_ tables stay in step. An
 * edit goes through a routine store call, after which the copy's rows are compared with the
 * record, both by direct SQL and by reading the copy back. Further tests follow a copy from its
 * start to its commit into the workout, wday, wmove and wset tables, including ids, uids and
 * supersets. Triggers that abort a statement halfway show that a failed call leaves record and
 * tables as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/RoutineStore.h"
#include "tests/support/CommitCounter.h"
#include "tests/data/RoutineFixture.h"

namespace {

using Exs = std::vector<std::vector<int>>;

// Exercise ids serve to identify the moves, because makeRoutine numbers them through all days
// without repeating one. The edit returns the result of its store calls and must leave the record
// itself in its final state too.
struct EditCase {
    const char* name;
    std::function<bool(KVModel&, Workout&)> edit;
    Exs exsAfter;  // exercise ids of each day's moves after the edit
};

class RoutineEdit : public RoutineFixture {
  protected:
    // Days of 4, 2 and 1 moves (exercises 1-4, 5-6, 7) with 2, 1 and 3 sets a move.
    std::shared_ptr<Workout> startEdit() {
        auto wk = makeRoutine(-1, {{2, 2, 2, 2}, {1, 1}, {3}});
        EXPECT_TRUE(kv->routines().wkTmpSave(*wk));
        return wk;
    }

    // A day without moves still adds an empty list, so days keep their positions. A move without
    // an exercise shows as 0, which is how superset headers appear in the expected lists.
    static Exs exsOf(const Workout& wk) {
        Exs exs;
        for (const auto& day : wk.days) {
            exs.emplace_back();
            if (!day->moves) continue;
            for (const auto& move : *day->moves) exs.back().push_back(exOf(*move));
        }
        return exs;
    }

    // Rows of the copy are numbered 1..n without gaps and say what the record says.
    void expectCopyMatches(const Workout& wk) {
        int days = static_cast<int>(wk.days.size());
        // Comparing both the row count and the highest number catches rows that were not
        // renumbered. Deleting the second of three days without renumbering would leave 2 rows
        // with a maximum of 3.
        EXPECT_EQ(count("edt_wday"), days);
        EXPECT_EQ(kv->sqlInt("SELECT MAX(num) FROM edt_wday", 0), days);
        for (int d = 0; d < days; ++d) {
            const CDay& day = *(wk.days)[static_cast<size_t>(d)];
            std::string inDay = "daynum=" + std::to_string(d + 1);
            int moves = day.moves ? static_cast<int>(day.moves->size()) : 0;
            EXPECT_EQ(count("edt_wmove", inDay), moves) << "day " << d;
            // MAX over no rows is NULL, and for an empty day the query is expected to give 0.
            EXPECT_EQ(kv->sqlInt("SELECT MAX(num) FROM edt_wmove WHERE " + inDay, 0), moves);
            for (int m = 0; m < moves; ++m) {
                const WMove& move = *(*day.moves)[static_cast<size_t>(m)];
                // The record's own numbers must follow its order as well, counted from 1 while the
                // index counts from 0.
                EXPECT_EQ(move.num, m + 1);
                std::string inMove = inDay + " AND movenum=" + std::to_string(m + 1);
                int sets = move.sets ? static_cast<int>(move.sets->size()) : 0;
                EXPECT_EQ(count("edt_wset", inMove), sets) << "day " << d << " move " << m;
                EXPECT_EQ(kv->sqlInt("SELECT MAX(setnum) FROM edt_wset WHERE " + inMove, 0), sets);
            }
        }
        // The counts above would not notice two moves that swapped places, so the copy is also
        // read back and compared by content.
        auto copy = kv->routines().wkTmpByIdn(wk.idn);
        EXPECT_EQ(exsOf(*copy), exsOf(wk));
        for (size_t d = 0; d < wk.days.size(); ++d) {
            const CDay& day = *(wk.days)[d];
            const CDay& stored = *(copy->days)[d];
            EXPECT_EQ(stored.uid, day.uid);
            if (!day.moves) continue;
            for (size_t m = 0; m < day.moves->size(); ++m) {
                const WMove& move = *(*day.moves)[m];
                const WMove& row = *(*stored.moves)[m];
                EXPECT_EQ(row.descr, move.descr);
                // A move whose set list is empty is read back without any list, so empty and
                // missing are treated as the same. The assertion stops the test before sets are
                // indexed that were never read.
                ASSERT_EQ(row.sets.has_value(), move.sets && !move.sets->empty());
                if (!row.sets) continue;
                for (size_t s = 0; s < move.sets->size(); ++s) {
                    EXPECT_EQ((*row.sets)[s]->reps, (*move.sets)[s]->reps);
                }
            }
        }
    }
};

// Day and move arguments of the store calls are zero-based positions in the record, while the rows
// count from 1. Some calls change the record along with the rows and others expect the case to do
// it, so each edit has to do exactly the part its call leaves out.
std::vector<EditCase> editCases() {
    return {
        {"DeleteMiddleDay",
         [](KVModel& kv, Workout& wk) {
             // wkDeleteDayInd changes the rows but leaves the day in the record, so the case
             // erases it afterwards. Erasing first would make index 1 point at the day with
             // exercise 7.
             bool ok = kv.routines().wkDeleteDayInd(wk, true, 1, true);
             wk.days.erase(wk.days.begin() + 1);
             return ok;
         },
         {{1, 2, 3, 4}, {7}}},
        {"DeleteLastDay",
         [](KVModel& kv, Workout& wk) {
             bool ok = kv.routines().wkDeleteDayInd(wk, true, 2, true);
             wk.days.pop_back();
             return ok;
         },
         {{1, 2, 3, 4}, {5, 6}}},
        {"DeleteSecondMove",
         [](KVModel& kv, Workout& wk) {
             // Unlike the deletion of a day, this call also takes the move out of the record, so
             // nothing is left to do here.
             return kv.routines().wkDeleteDayIndMoveInd(wk, true, 0, 1);
         },
         {{1, 3, 4}, {5, 6}, {7}}},
        {"DeleteLastMove",
         [](KVModel& kv, Workout& wk) {
             return kv.routines().wkDeleteDayIndMoveInd(wk, true, 0, 3);
         },
         {{1, 2, 3}, {5, 6}, {7}}},
        {"MoveFirstMoveDownWithinDay",
         [](KVModel& kv, Workout& wk) {
             // The arguments after the flag are source day, first move, number of moves, target
             // day and target position. The position counts after the moves were taken out:
             // without exercise 1 the day is 2, 3, 4, and position 2 puts it between 3 and 4.
             return kv.routines().wkFromDayInd(wk, true, 0, 0, 1, 0, 2);
         },
         {{2, 3, 1, 4}, {5, 6}, {7}}},
        {"MoveMoveToHeadOfAnotherDay",
         [](KVModel& kv, Workout& wk) {
             return kv.routines().wkFromDayInd(wk, true, 0, 2, 1, 1, 0);
         },
         {{1, 2, 4}, {3, 5, 6}, {7}}},
        {"MoveBlockToEndOfAnotherDay",
         [](KVModel& kv, Workout& wk) {
             // Two moves from position 1, exercises 2 and 3, go to position 1 of a day that holds
             // one move, which is its end.
             return kv.routines().wkFromDayInd(wk, true, 0, 1, 2, 2, 1);
         },
         {{1, 4}, {5, 6}, {7, 2, 3}}},
        {"MoveToSamePlaceChangesNothing",
         [](KVModel& kv, Workout& wk) {
             // Move 1 goes back to position 1 of its own day. This must succeed and leave every
             // number as it was.
             return kv.routines().wkFromDayInd(wk, true, 0, 1, 1, 0, 1);
         },
         {{1, 2, 3, 4}, {5, 6}, {7}}},
        {"ShiftRunOfMovesAndFoldBack",
         [](KVModel& kv, Workout& wk) {
             // Open a gap at number 1 and close it again.
             return kv.routines().wkRenumMovesForDayInd(wk, true, 0, 0, 3, 1, true) &&
                    kv.routines().wkRenumMovesForDayInd(wk, true, 0, 0, 3, -1, true);
         },
         {{1, 2, 3, 4}, {5, 6}, {7}}},
        {"InsertLastDay",
         [](KVModel& kv, Workout& wk) {
             auto day = std::make_shared<CDay>(&wk);
             RoutineFixture::addMove(*day, 8, 2);
             // The day has to be in the record before the call, which writes the record's last day
             // to the copy.
             wk.days.push_back(day);
             return kv.routines().wkInsertLastDay(wk, true);
         },
         {{1, 2, 3, 4}, {5, 6}, {7}, {8}}},
        {"InsertLastMove",
         [](KVModel& kv, Workout& wk) {
             // As with a new day, the record gets the move first and the call then stores the last
             // one of that day.
             RoutineFixture::addMove(*(wk.days)[1], 9, 2);
             return kv.routines().wkInsertLastMoveInDayInd(wk, true, 1);
         },
         {{1, 2, 3, 4}, {5, 6, 9}, {7}}},
        {"ReplaceSetsAfterAddingOne",
         [](KVModel& kv, Workout& wk) {
             auto& sets = *(*(wk.days)[0]->moves)[1]->sets;
             sets.push_back(std::make_shared<WSet>());
             // The exercise ids cannot show this change. The comparison of sets does, since 299
             // differs from the 201 and 202 that the move started with.
             sets.back()->reps = 299;
             return kv.routines().wkReplaceSetsForDayInd(wk, true, 0, 1);
         },
         {{1, 2, 3, 4}, {5, 6}, {7}}},
        {"ReplaceDay",
         [](KVModel& kv, Workout& wk) {
             auto& moves = *(wk.days)[1]->moves;
             // After the erase, exercise 6 still has number 2, and addMove gives exercise 8 number
             // 2 as well, because the day then holds two moves. The replace call must therefore
             // renumber the record along with the rows, or the check of move.num fails.
             moves.erase(moves.begin());
             RoutineFixture::addMove(*(wk.days)[1], 8, 4);
             return kv.routines().wkReplaceDayInd(wk, true, 1);
         },
         {{1, 2, 3, 4}, {6, 8}, {7}}},
        {"UpdateMoveHeadersAndSetsInPlace",
         [](KVModel& kv, Workout& wk) {
             for (const auto& move : *(wk.days)[0]->moves) {
                 move->descr = "edited";
                 for (const auto& set : *move->sets) set->reps += 1;
             }
             // Headers and sets are written by separate calls, and both are needed: the first
             // covers the new text, the second the raised repetitions, such as 101 becoming 102.
             return kv.routines().wkUpdateMoveHdrForDayInd(wk, true, 0) &&
                    kv.routines().wkUpdateSetsForDayInd(wk, true, 0);
         },
         {{1, 2, 3, 4}, {5, 6}, {7}}},
        {"RenumberDayOutOfRangeWritesNothing",
         [](KVModel& kv, Workout& wk) {
             // The routine has three days, so index 5 names none. The call still has to report
             // success, since the test asserts the result of each edit.
             return kv.routines().wkRenumMovesForDayInd1(wk, true, 5, 0);
         },
         {{1, 2, 3, 4}, {5, 6}, {7}}},
    };
}

class RoutineEditCase : public RoutineEdit, public ::testing::WithParamInterface<EditCase> {};

TEST_P(RoutineEditCase, LeavesTheCopyNumberedLikeTheRecord) {
    auto wk = startEdit();
    ASSERT_TRUE(GetParam().edit(*kv, *wk));
    // The record is held against the literal list first. Comparing only the record with the copy
    // would pass if both were wrong in the same way.
    EXPECT_EQ(exsOf(*wk), GetParam().exsAfter);
    expectCopyMatches(*wk);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Edits, RoutineEditCase, ::testing::ValuesIn(editCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineEdit, AnEmptyCopyHoldsNoRoutine) {
    // Id 0 belongs to a routine not yet stored, so an empty copy must not be mistaken for a copy
    // of routine 0. Reading an empty copy gives a blank record rather than null.
    EXPECT_FALSE(kv->routines().wkTmpExists(0));
    auto empty = kv->routines().wkTmpByIdn(7);
    EXPECT_EQ(empty->idn, 0);
    EXPECT_TRUE(empty->days.empty());
    auto wk = makeRoutine(0, {{1}});
    ASSERT_TRUE(kv->routines().wkTmpSave(*wk));
    EXPECT_TRUE(kv->routines().wkTmpExists(0));
    EXPECT_FALSE(kv->routines().wkTmpExists(-1));
    ASSERT_TRUE(kv->routines().wkTmpDelete());
    EXPECT_FALSE(kv->routines().wkTmpExists(0));
}

TEST_F(RoutineEdit, CommittingANewRoutineTakesItsIdFromTheTable) {
    // This routine holds place 4 in split 2, so the new one in the same split is expected to get
    // 5.
    auto same = makeRoutine(-1, {{1}});
    same->split = 2;
    same->ordno = 4;
    ASSERT_TRUE(kv->routines().wkSave(*same));
    kv->routines().loadWkHeaders();
    // Rows the cache has not seen, as after a switch of user files.
    exec("INSERT INTO workout (id, split, ordno) VALUES (-2, 3, 0)");
    int next = 70;
    // The numbers show the order in which uids are drawn: the routine gets 70, then its days 71
    // and 72.
    kv->routines().setUidSource([&](std::string_view) { return next++; });

    auto wk = makeRoutine(0, {{2, 1}, {1}});
    wk->split = 2;
    ASSERT_TRUE(kv->routines().wkTmpBegin(*wk));
    ASSERT_TRUE(kv->routines().wkTmpCommit(*wk));

    // The cached headers know nothing below -1, which would suggest -2 as the next id. The table
    // already has -2, so the id must come from there and be -3.
    EXPECT_EQ(wk->idn, -3);
    EXPECT_EQ(wk->ordno, 5);
    EXPECT_EQ(wk->uid, 70);
    EXPECT_EQ((wk->days)[0]->uid, 71);
    EXPECT_EQ((wk->days)[1]->uid, 72);
    EXPECT_EQ(count("workout", "id=-2"), 1);
    // Two sets and one on the first day plus one on the second make 4.
    EXPECT_EQ(count("wset", "wk=-3"), 4);
    EXPECT_EQ(count("edt_workout") + count("edt_wday") + count("edt_wmove") + count("edt_wset"), 0);
    auto cached = kv->routines().wkHdrByIdn(-3);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->uid, 70);
    ASSERT_EQ(cached->days.size(), 2u);
    const auto& move = *(*(cached->days)[0]->moves)[0];
    EXPECT_EQ(exOf(move), 1);
    // The cached header carries days and moves with their exercises, but no sets.
    EXPECT_FALSE(move.sets);
}

TEST_F(RoutineEdit, CommittingAnExistingRoutineKeepsItsUidsAndNamesNewDays) {
    auto stored = makeRoutine(-1, {{1}, {1}});
    ASSERT_TRUE(kv->routines().wkSave(*stored));
    kv->routines().loadWkHeaders();
    int next = 80;
    kv->routines().setUidSource([&](std::string_view) { return next++; });

    auto wk = kv->routines().wkByIdn(-1);
    ASSERT_TRUE(kv->routines().wkTmpBegin(*wk));
    // From here on the edits work on the record as read back from the copy.
    wk = kv->routines().wkTmpByIdn(-1);
    auto added = std::make_shared<CDay>(wk.get());
    addMove(*added, 5, 1);
    wk->days.push_back(added);
    ASSERT_TRUE(kv->routines().wkInsertLastDay(*wk, true));
    wk->name = "Renamed";
    ASSERT_TRUE(kv->routines().wkUpdateHdr(*wk, true));
    ASSERT_TRUE(kv->routines().wkTmpCommit(*wk));

    EXPECT_EQ(wk->idn, -1);
    // The uids made by makeRoutine, 4999 for the routine and 101 for its first day, survive the
    // commit. Only the added day, which was given none, draws from the source, and its 80 shows
    // that nothing drew before it.
    EXPECT_EQ(wk->uid, 4999);
    EXPECT_EQ(kv->sqlInt("SELECT uid FROM wday WHERE wk=-1 AND num=1", 0), 101);
    EXPECT_EQ(kv->sqlInt("SELECT uid FROM wday WHERE wk=-1 AND num=3", 0), 80);
    EXPECT_EQ(count("workout", "id=-1 AND name='Renamed'"), 1);
    // The commit must replace the cached header of -1; adding a second one would raise this
    // number.
    EXPECT_EQ(kv->routines().wkHeaders().size(), 5u);
    EXPECT_EQ(kv->routines().wkHdrByIdn(-1)->name, "Renamed");
}

TEST_F(RoutineEdit, SupersetsTravelThroughTheCopyAsHeaderMoves) {
    exec("UPDATE exercise SET type=2 WHERE id IN (1, 2, 3, 4)");
    auto stored = makeRoutine(-1, {{2, 2, 3, 2}});
    // The second and third moves form one superset, and both carry the same option and text.
    for (size_t m : {1, 2}) {
        WMove& member = *(*(stored->days)[0]->moves)[m];
        member.supset = 5;
        member.supsetOpt = 1;
        member.descr = "circuit";
    }
    ASSERT_TRUE(kv->routines().wkSave(*stored));
    kv->routines().loadWkHeaders();

    ASSERT_TRUE(kv->routines().wkTmpBegin(*kv->routines().wkByIdn(-1)));
    auto wk = kv->routines().wkTmpByIdn(-1);
    // The copy puts a move without an exercise, shown as 0, in front of the superset's members. It
    // takes over their option and text, and its supset of -2 stands for the two members that
    // follow.
    EXPECT_EQ(exsOf(*wk), (Exs{{1, 0, 2, 3, 4}}));
    const WMove& header = *(*(wk->days)[0]->moves)[1];
    EXPECT_EQ(header.supset, -2);
    EXPECT_EQ(header.supsetOpt, 1);
    EXPECT_EQ(header.descr, "circuit");

    ASSERT_TRUE(kv->routines().wkTmpCommit(*wk));
    // The commit removes the header move again and hands its option and text back to the members.
    // Supersets are numbered afresh, so the 5 saved above comes back as 1.
    EXPECT_EQ(count("wmove", "ex=0"), 0);
    auto committed = kv->routines().wkByIdn(-1);
    EXPECT_EQ(exsOf(*committed), (Exs{{1, 2, 3, 4}}));
    std::vector<int> supsets, sets;
    for (const auto& move : *(committed->days)[0]->moves) {
        supsets.push_back(move->supset);
        sets.push_back(move->sets ? static_cast<int>(move->sets->size()) : 0);
        if (move->supset > 0) {
            EXPECT_EQ(move->supsetOpt, 1);
            EXPECT_EQ(move->descr, "circuit");
        }
    }
    EXPECT_EQ(supsets, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(sets, (std::vector<int>{2, 2, 3, 2}));
}

TEST_F(RoutineEdit, AFailedStartOrCommitLeavesTheRecordForASecondAttempt) {
    exec("UPDATE exercise SET type=2 WHERE id IN (1, 2, 3)");
    auto wk = makeRoutine(0, {{2, 2, 2}});
    for (size_t m : {1, 2}) (*(wk->days)[0]->moves)[m]->supset = 1;
    // Without a uid the day needs one at commit, which lets the test see whether a failed commit
    // puts the 0 back.
    wk->days[0]->uid = 0;
    exec("CREATE TRIGGER full BEFORE INSERT ON edt_wset BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_FALSE(kv->routines().wkTmpBegin(*wk));
    // Starting a copy adds the superset header to the record too. After a failed start that must
    // be undone, or the list would read 1, 0, 2, 3 and the last move would have number 4.
    EXPECT_EQ(exsOf(*wk), (Exs{{1, 2, 3}}));
    EXPECT_EQ((*(wk->days)[0]->moves)[2]->num, 3);
    exec("DROP TRIGGER full");
    ASSERT_TRUE(kv->routines().wkTmpBegin(*wk));
    exec("CREATE TRIGGER full BEFORE INSERT ON wset BEGIN SELECT RAISE(ABORT, 'full'); END");

    EXPECT_FALSE(kv->routines().wkTmpCommit(*wk));
    // The record must look as it did before the commit, with id 0, no day uid and the header move
    // still in place, because the second attempt starts from it.
    EXPECT_EQ(wk->idn, 0);
    EXPECT_EQ(wk->days[0]->uid, 0);
    EXPECT_EQ(exsOf(*wk), (Exs{{1, 0, 2, 3}}));
    EXPECT_EQ((*(wk->days)[0]->moves)[1]->supset, -2);
    expectCopyMatches(*wk);
    EXPECT_EQ(count("workout", "id<0"), 0);

    exec("DROP TRIGGER full");
    ASSERT_TRUE(kv->routines().wkTmpCommit(*wk));
    auto committed = kv->routines().wkByIdn(wk->idn);
    ASSERT_TRUE(committed);
    std::vector<int> supsets;
    for (const auto& move : *(committed->days)[0]->moves) supsets.push_back(move->supset);
    EXPECT_EQ(supsets, (std::vector<int>{0, 1, 1}));
}

TEST_F(RoutineEdit, AFailedMoveEditLeavesTheRecordMatchingTheCopy) {
    auto wk = startEdit();
    const Exs before = exsOf(*wk);
    // Each edit below has to renumber or relocate rows with an UPDATE, which the trigger refuses.
    // Deleting the second of four moves, for instance, needs new numbers for the third and fourth.
    exec("CREATE TRIGGER full BEFORE UPDATE ON edt_wmove BEGIN SELECT RAISE(ABORT, 'full'); END");
    const struct {
        const char* name;
        std::function<bool()> edit;
    } edits[] = {
        {"delete", [&] { return kv->routines().wkDeleteDayIndMoveInd(*wk, true, 0, 1); }},
        {"move to another day",
         [&] { return kv->routines().wkFromDayInd(*wk, true, 0, 1, 2, 1, 0); }},
        {"move within the day",
         [&] { return kv->routines().wkFromDayInd(*wk, true, 0, 0, 1, 0, 3); }},
        {"renumber",
         [&] { return kv->routines().wkRenumMovesForDayInd(*wk, true, 0, 1, 3, -1, true); }},
    };
    // The edits run one after another on the same record, so each relies on the one before having
    // left it unchanged.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        EXPECT_FALSE(e.edit());
        EXPECT_EQ(exsOf(*wk), before);
        expectCopyMatches(*wk);
    }
}

TEST_F(RoutineEdit, ALogScreensChangeOfADayIsOneCommitOrNothing) {
    auto wk = startEdit();
    auto& moves = *(wk->days)[0]->moves;
    // The change names which moves to store and how: headers of the first two, typed sets of the
    // first and a replaced set list for the third.
    ExLogDayChange change;
    change.moveHdrs = ExLogDayChange::Moves::of({moves[0], moves[1]});
    change.typedSets = ExLogDayChange::Moves::of({moves[0]});
    change.replacedSets = ExLogDayChange::Moves::of({moves[2]});
    // The moves' colours, the first set's repetitions and the third move's set count.
    auto edit = [&](int color, int reps, int move3Sets) {
        // The colour changes on every move in memory although only two are listed, so the rows
        // show whether the call keeps to the list.
        for (const auto& m : moves) m->color = color;
        (*moves[0]->sets)[0]->reps = reps;
        moves[2]->sets->resize(static_cast<size_t>(move3Sets));
    };
    const auto stored = [&] {
        return std::to_string(count("edt_wmove", "daynum=1 AND color=0")) + " " +
               std::to_string(kv->sqlInt("SELECT reps FROM edt_wset WHERE daynum=1 AND "
                                         "movenum=1 AND setnum=1",
                                         0)) +
               " " + std::to_string(count("edt_wset", "daynum=1 AND movenum=3"));
    };
    const std::string before = stored();

    // Replacing the third move's sets needs an INSERT, which now fails. The colours and
    // repetitions belonging to the same change must then not be stored either.
    exec("CREATE TRIGGER full BEFORE INSERT ON edt_wset BEGIN SELECT RAISE(ABORT, 'full'); END");
    edit(3, 7, 1);
    EXPECT_FALSE(kv->routines().wkSaveDayChange(*wk, true, 0, change));
    EXPECT_EQ(stored(), before);

    exec("DROP TRIGGER full");
    // Counting starts after the failed attempt, so only the commit of the successful save is seen.
    kvtest::CommitCounter commits(kv->db());
    // Values other than the 3 and 7 of the failed attempt keep leftovers from passing as a
    // success.
    edit(5, 9, 1);
    EXPECT_TRUE(kv->routines().wkSaveDayChange(*wk, true, 0, change));
    EXPECT_EQ(commits.take(), 1);
    EXPECT_EQ(stored(), "2 9 1");  // moves 3 and 4 keep their stored colour
}

}  // namespace
