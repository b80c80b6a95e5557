/*
 * Builds training days from short move specs and checks how they are walked, numbered, aligned and
 * rearranged. The typed DayNavigation suite runs the same cases on CDay and WsELDay through one
 * fixture, while the plain CDay tests cover operations that change a day in place. In these tests
 * a superset is a run of moves sharing a positive number, 0 marks a single move, and a header is a
 * move with a negative number and no exercise. Most cases build a day, call one operation and
 * compare superset numbers, set counts or exercise ids read back by small helpers.
 */
#include "Classes/entities/CDay.h"

#include <gtest/gtest.h>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/SupsetNav.h"
#include "Classes/entities/WsELDay.h"
#include "Classes/entities/WsEx.h"
#include "Classes/entities/WsWSet.h"

namespace {

// One move of a test day: superset number, exercise id (0 = no exercise, a header move), set
// count (-1 = no set list) and the rest of each set.
struct MoveSpec {
    int32_t supset;
    int32_t exIdn;
    int32_t sets;
    int32_t rest = 0;
};

// Builds a move of either form, since the phone and watch classes share these field names. The set
// list is optional: a count of 0 gives an empty list and -1 leaves it missing, a difference the
// alignment and header tests depend on.
template <class Move, class Set, class Ex>
std::shared_ptr<Move> makeMove(const MoveSpec& spec, int32_t exType) {
    auto m = std::make_shared<Move>();
    m->supset = spec.supset;
    if (spec.exIdn != 0) {
        auto ex = std::make_shared<Ex>();
        ex->idn = spec.exIdn;
        ex->exType = exType;
        // These are the values that ExerciseTest expects resetLogType to give types 2 and 4, so a
        // built exercise looks like one freshly reset to its type.
        ex->logvals = exType == 2 ? 7 : 944;
        m->ex = ex;
    }
    if (spec.sets >= 0) {
        m->sets.emplace();
        for (int32_t i = 0; i < spec.sets; ++i) {
            auto s = std::make_shared<Set>();
            s->rest = spec.rest;
            s->reps = 10;
            m->sets->push_back(s);
        }
    }
    return m;
}

// The type applies to each exercise of the day; 4 is passed by the cardio tests. Empty specs still
// give a present but empty move list, so helpers may dereference it.
std::shared_ptr<CDay> cday(const std::vector<MoveSpec>& specs, int32_t exType = 2) {
    auto d = std::make_shared<CDay>();
    d->moves.emplace();
    for (const auto& s : specs) d->moves->push_back(makeMove<WMove, WSet, Exercise>(s, exType));
    return d;
}

// The watch counterpart of cday, fixed to exercise type 2, because the shared navigation tests
// don't vary the type.
std::shared_ptr<WsELDay> wsday(const std::vector<MoveSpec>& specs) {
    auto d = std::make_shared<WsELDay>();
    d->moves.emplace();
    for (const auto& s : specs) d->moves->push_back(makeMove<WsWMove, WsWSet, WsEx>(s, 2));
    return d;
}

// Reads the superset numbers in move order, headers included. The day must have a move list, as
// the optional is dereferenced unchecked.
std::vector<int32_t> supsets(const CDay& d) {
    std::vector<int32_t> out;
    for (const auto& m : *d.moves) out.push_back(m->supset);
    return out;
}

// A missing set list counts as 0 here, just like an empty one, so a test that must tell them apart
// has to look at the move itself.
std::vector<size_t> setCounts(const CDay& d) {
    std::vector<size_t> out;
    for (const auto& m : *d.moves) out.push_back(m->sets ? m->sets->size() : 0);
    return out;
}

// Two superset members with three sets each, then a single move with two sets, which gives eight
// positions to walk.
const std::vector<MoveSpec> kTwoBySuperset = {{1, 11, 3}, {1, 12, 3}, {0, 13, 2}};

}  // namespace

// Navigation is defined once for a routine day and its watch form; both must walk alike.
template <class T>
class DayNavigation : public testing::Test {
  protected:
    // The two forms have different return types, so the choice is made at compile time and the
    // return type is deduced from the branch that remains.
    static auto day(const std::vector<MoveSpec>& specs) {
        if constexpr (std::is_same_v<T, CDay>) {
            return cday(specs);
        } else {
            return wsday(specs);
        }
    }
};

using DayTypes = testing::Types<CDay, WsELDay>;
TYPED_TEST_SUITE(DayNavigation, DayTypes);

// Starting at move 0, set 0, the walk alternates between the members until their three sets are
// done, then takes the single move's sets: {0,0}, {1,0}, {0,1} and so on to {2,1}. After the last
// set it gives {-1,-1}.
TYPED_TEST(DayNavigation, WalksSupersetSetBySetThenNextMove) {
    auto d = this->day(kTwoBySuperset);
    const MoveSetPos expected[] = {{1, 0}, {0, 1}, {1, 1}, {0, 2},
                                   {1, 2}, {2, 0}, {2, 1}, {-1, -1}};
    MoveSetPos at{0, 0};
    for (const auto& e : expected) {
        at = d->nextForMoveInd(at.moveInd, at.setInd);
        EXPECT_EQ(at, e);
    }
    // Move indexes outside the list give the default position. A set index past the member's list,
    // here 7 of 3, still leads on to the next member's first set.
    EXPECT_EQ(d->nextForMoveInd(3, 0), MoveSetPos{});
    EXPECT_EQ(d->nextForMoveInd(-1, 0), MoveSetPos{});
    EXPECT_EQ(d->nextForMoveInd(0, 7), (MoveSetPos{1, 0}));
}

// Index 1 holds a header, so the step from move 0 lands on index 2. The two members have one set
// each, so the walk goes from 2 to 3 and ends there.
TYPED_TEST(DayNavigation, NextSkipsMovesWithoutExercise) {
    auto d = this->day({{0, 11, 1}, {-2, 0, -1}, {1, 12, 1}, {1, 13, 1}});
    EXPECT_EQ(d->nextForMoveInd(0, 0), (MoveSetPos{2, 0}));
    EXPECT_EQ(d->nextForMoveInd(2, 0), (MoveSetPos{3, 0}));
    EXPECT_EQ(d->nextForMoveInd(3, 0), MoveSetPos{});
}

// The whole part counts supersets and single moves in day order, and the tenths give the place
// inside a superset. Superset number 2 therefore shows as 3.1 and 3.2, because the single move
// before it has taken 2.
TYPED_TEST(DayNavigation, ComboNumbers) {
    auto d = this->day({{1, 11, 1}, {1, 12, 1}, {0, 13, 1}, {2, 14, 1}, {2, 15, 1}});
    const double expected[] = {1.1, 1.2, 2, 3.1, 3.2};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(d->comboNumForMove((*d->moves)[i].get()), expected[i]) << i;
    }
    auto single = this->day({{0, 11, 1}});
    EXPECT_EQ(single->comboNumForMove((*single->moves)[0].get()), 1);
}

// The day page takes every move's superset and number from one walk over the moves; each is
// what the move asked alone is given, whatever the shape of the day (header moves, supersets
// of one, an exercise twice, a superset number met again later, a negative number stored
// with an exercise).
TYPED_TEST(DayNavigation, EveryMovesPlaceIsWhatItIsAskedAlone) {
    const std::vector<std::vector<MoveSpec>> days = {
        {{1, 11, 1}, {1, 12, 1}, {0, 13, 1}, {2, 14, 1}, {2, 15, 1}},
        {{0, 10, 1}, {3, 11, 2, 30}, {3, 12, 2}, {3, 11, 1}},
        {{-2, 0, -1}, {1, 11, 2, 60}, {1, 11, 2}, {-1, 0, -1}, {2, 12, 1}, {0, 13, -1}},
        {{1, 11, 1}, {0, 12, 1}, {1, 13, 1, 20}, {1, 11, 1}, {-3, 14, 1}, {-3, 15, 1}},
        {{5, 11, 1, 10}},
        {},
    };
    for (size_t k = 0; k < days.size(); ++k) {
        auto d = this->day(days[k]);
        // Sets the option on the last member alone, so the bulk walk and the single query must
        // agree on whose option they report.
        if (k == 1) (*d->moves)[3]->supsetOpt = 1;
        const auto places = SupsetNav::places(*d->moves);
        // Asserted rather than expected, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(places.size(), d->moves->size());
        for (size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(i));
            const auto* m = (*d->moves)[i].get();
            // The single query serves as the reference, so this test checks agreement; the values
            // themselves are pinned down in QueriesSuperset and ComboNumbers.
            const auto st = d->querySupsetMove(m);
            EXPECT_DOUBLE_EQ(places[i].comboNum, d->comboNumForMove(m));
            EXPECT_EQ(places[i].stats.firstMoveInd, st.firstMoveInd);
            EXPECT_EQ(places[i].stats.movesCount, st.movesCount);
            EXPECT_EQ(places[i].stats.moveNum, st.moveNum);
            EXPECT_EQ(places[i].stats.supsetOpt, st.supsetOpt);
            EXPECT_EQ(places[i].stats.anyRestBetweenExs, st.anyRestBetweenExs);
            EXPECT_EQ(places[i].stats.doubleEx, st.doubleEx);
        }
    }
}

// Superset 3 covers indexes 1 to 3, and exercise 11 stands at both ends of it. The last member is
// reported as a double, the first is not, so a repeat is flagged on the later occurrence. A move
// outside a superset gets firstMoveInd -1 and a count of 0.
TYPED_TEST(DayNavigation, QueriesSuperset) {
    auto d = this->day({{0, 10, 1}, {3, 11, 2, 30}, {3, 12, 2}, {3, 11, 1}});
    (*d->moves)[3]->supsetOpt = 1;
    const auto st = d->querySupsetMove((*d->moves)[3].get());
    EXPECT_EQ(st.firstMoveInd, 1);
    EXPECT_EQ(st.movesCount, 3);
    EXPECT_EQ(st.moveNum, 3);
    EXPECT_EQ(st.supsetOpt, 1);
    EXPECT_TRUE(st.doubleEx);
    EXPECT_TRUE(st.anyRestBetweenExs);
    const auto first = d->querySupsetMove((*d->moves)[1].get());
    EXPECT_EQ(first.moveNum, 1);
    EXPECT_FALSE(first.doubleEx);
    const auto single = d->querySupsetMove((*d->moves)[0].get());
    EXPECT_EQ(single.firstMoveInd, -1);
    EXPECT_EQ(single.movesCount, 0);

    // A rest on the last member comes after the round, not between exercises, so it doesn't count.
    auto noRest = this->day({{1, 11, 2}, {1, 12, 2, 60}});
    EXPECT_FALSE(noRest->querySupsetMove((*noRest->moves)[0].get()).anyRestBetweenExs);
}

// The longest member sets the length: counts of 4, 2 and no list become 4, 4 and 4. The return
// value tells whether something changed, so the same call made again gives false.
TEST(CDay, AlignSetsFillsShortMembersAndMissingLists) {
    auto d = cday({{1, 11, 4}, {1, 12, 2}, {1, 13, -1}});
    EXPECT_TRUE(d->alignSupsetSet(-1, true, false, false));
    EXPECT_EQ(setCounts(*d), (std::vector<size_t>{4, 4, 4}));
    // An added set gets a rest of 60, although the existing sets have 0. It is the rest
    // ExerciseTest finds for an exercise without muscles.
    EXPECT_EQ((*(*d->moves)[1]->sets)[3]->rest, 60);
    EXPECT_FALSE(d->alignSupsetSet(-1, true, false, false));
}

// Members are done one after another, so the rest belongs after the last one: 30, 30, 30 becomes
// 0, 0, 30. With supsetOpt 1 on the members their rests stay, and the call reports no change.
TEST(CDay, AlignClearsRestOfAllButLastMemberUnlessRestAllowed) {
    auto d = cday({{1, 11, 2, 30}, {1, 12, 2, 30}, {1, 13, 2, 30}});
    EXPECT_TRUE(d->alignSupsetSet(1, false, true, false));
    std::vector<int32_t> rests;
    for (const auto& m : *d->moves) rests.push_back((*m->sets)[1]->rest);
    EXPECT_EQ(rests, (std::vector<int32_t>{0, 0, 30}));

    auto allowed = cday({{1, 11, 2, 30}, {1, 12, 2, 30}});
    for (const auto& m : *allowed->moves) m->supsetOpt = 1;
    EXPECT_FALSE(allowed->alignSupsetSet(-1, false, true, false));
    EXPECT_EQ((*(*allowed->moves)[0]->sets)[0]->rest, 30);
}

// The first member's values win, even over a description the second already has. Superset 5 isn't
// the one asked for, so its description stays empty.
TEST(CDay, AlignTakesOptionAndDescriptionOfFirstMember) {
    auto d = cday({{2, 11, 1}, {2, 12, 1}, {5, 13, 1}});
    (*d->moves)[0]->supsetOpt = 1;
    (*d->moves)[0]->descr = "circuit";
    (*d->moves)[1]->descr = "other";
    EXPECT_TRUE(d->alignSupsetSet(2, false, false, true));
    EXPECT_EQ((*d->moves)[1]->supsetOpt, 1);
    EXPECT_EQ((*d->moves)[1]->descr, "circuit");
    EXPECT_EQ((*d->moves)[2]->descr, "");
}

// A cardio move without sets keeps its results in the move's totals. Alignment moves them into the
// new first set and clears ttlcal, so the same calories don't stand in both places.
TEST(CDay, AlignGivesCardioMemberItsTotalsAsFirstSet) {
    auto d = cday({{1, 11, -1}, {1, 12, -1}}, 4);
    auto& first = *(*d->moves)[0];
    first.ttltm = 600;
    first.ttldst = 2;
    first.ttlcal = 80;
    EXPECT_TRUE(d->alignSupsetSet(-1, true, false, false));
    ASSERT_EQ(first.sets->size(), 1u);
    EXPECT_EQ((*first.sets)[0]->tm, 600);
    EXPECT_EQ((*first.sets)[0]->dst, 2);
    EXPECT_EQ(first.ttlcal, 0);
    EXPECT_EQ(first.ex->getLogvals(), 944);
}

// A header goes in front of the first member and holds the negated member count: -2 above the two
// moves of 5, -1 above the one of 7. Applying headers renumbers supersets by their order, so 5
// becomes 1 and 7 becomes 2. Removing them leaves those new numbers in place.
TEST(CDay, HeadersAreCreatedAppliedAndRemoved) {
    auto d = cday({{0, 11, 1}, {5, 12, 1}, {5, 13, 1}, {0, 14, 1}, {7, 15, 1}});
    d->createSupsetHeaders();
    EXPECT_EQ(supsets(*d), (std::vector<int32_t>{0, -2, 5, 5, 0, -1, 7}));
    EXPECT_FALSE((*d->moves)[1]->ex);
    d->applySupsetHeaders();
    EXPECT_EQ(supsets(*d), (std::vector<int32_t>{0, -2, 1, 1, 0, -1, 2}));
    d->removeSupsetHeaders();
    EXPECT_EQ(supsets(*d), (std::vector<int32_t>{0, 1, 1, 0, 2}));
}

// There is no header above the move, so applying headers takes it out of superset 3 and gives it
// number 0. Its set list is then missing, not just empty.
TEST(CDay, ApplyingHeadersDropsSetsOfCardioLeavingSuperset) {
    auto d = cday({{3, 11, 2}}, 4);
    (*d->moves)[0]->ttltm = 60;
    d->applySupsetHeaders();
    const auto& m = *(*d->moves)[0];
    EXPECT_EQ(m.supset, 0);
    EXPECT_FALSE(m.sets);
    EXPECT_EQ(m.actLogVals, 944 | 32);
}

// A header moves together with its members, and a step passes a whole neighbouring block rather
// than one index. In the first case the block 0, 11, 12 passes the block 0, 13 and stops before
// 14. A move at the edge, an index that isn't a header, or a step other than 1 or -1 leaves the
// order as it was.
TEST(CDay, MovingSupersets) {
    struct Case {
        const char* name;
        std::vector<MoveSpec> moves;
        int64_t header, step;
        std::vector<int32_t> exIds;
    } cases[] = {
        {"DownPastNextSuperset",
         {{-2, 0, 0}, {1, 11, 1}, {1, 12, 1}, {-1, 0, 0}, {2, 13, 1}, {0, 14, 1}},
         0,
         1,
         {0, 13, 0, 11, 12, 14}},
        {"UpPastSingleMove", {{0, 10, 1}, {-1, 0, 0}, {1, 11, 1}}, 1, -1, {0, 11, 10}},
        {"DownToEnd", {{-1, 0, 0}, {1, 11, 1}, {0, 12, 1}}, 0, 1, {12, 0, 11}},
        {"UpAtTopDoesNothing", {{-1, 0, 0}, {1, 11, 1}, {0, 12, 1}}, 0, -1, {0, 11, 12}},
        {"NotAHeader", {{0, 10, 1}, {0, 11, 1}}, 0, 1, {10, 11}},
        {"OtherStep", {{0, 10, 1}, {-1, 0, 0}, {1, 11, 1}}, 1, 2, {10, 0, 11}},
    };
    for (const auto& c : cases) {
        auto d = cday(c.moves);
        d->moveSSAtIndex(c.header, c.step);
        std::vector<int32_t> ids;
        // Headers have no exercise and are listed as 0, so the expected ids show where they end up
        // too.
        for (const auto& m : *d->moves) ids.push_back(m->ex ? m->ex->getIdn() : 0);
        EXPECT_EQ(ids, c.exIds) << c.name;
    }
}

TEST(CDay, CopiesMovesButKeepsParent) {
    auto d = cday({{0, 11, 2}});
    d->title = "Legs";
    d->metCode = -300;
    auto c = d->copy();
    EXPECT_EQ(c->title, "Legs");
    EXPECT_EQ(c->metCode, -300);
    // Compares pointers: the copy must own separate move objects, so that editing one day leaves
    // the other alone.
    EXPECT_NE((*c->moves)[0], (*d->moves)[0]);
    EXPECT_EQ((*c->moves)[0]->sets->size(), 2u);
    // Assigning a day without a move list must clear the target's list rather than keep the old
    // moves.
    CDay empty;
    c->assignDay(empty);
    EXPECT_FALSE(c->moves);
}

// wsHdr gives the day's own fields and leaves the move list missing, while ws converts the moves
// as well.
TEST(CDay, WatchFormsOfDay) {
    auto d = cday({{0, 11, 2}});
    d->uid = 70;
    d->title = "A";
    auto hdr = d->wsHdr();
    EXPECT_EQ(hdr->uid, 70);
    EXPECT_FALSE(hdr->moves);
    auto full = d->ws();
    ASSERT_TRUE(full->moves);
    EXPECT_EQ(full->moves->size(), 1u);
}
