/*
 * Checks the circuit's rules without a screen: how a list of moves is split into warm-up, rounds
 * and cool-down, which rests belong to which list, and how edits spread over the sets. Small moves
 * named by a letter go in, and two helpers turn sections and set lists back into short strings, so
 * that a whole layout is compared at once. The edit tests follow one order: an edit begins, a
 * value is picked, and the edit is ended or cancelled.
 */
#include "Classes/timers/TimerCircuitLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Platform/foundation/Bundle.h"
#include "tests/support/CircuitTestMoves.h"

namespace {

// Moves named by one letter; every set lasts 30 s and rests 15 s.
TimerCircuitLogic::Moves circuitMoves(const std::vector<std::tuple<char, int, int>>& specs) {
    // A spec is the letter, the superset number (0 for a move outside a superset) and the number
    // of sets.
    std::vector<kvtest::CircuitTestMove> moves;
    for (const auto& [name, supset, sets] : specs)
        moves.push_back({.name = std::string(1, name), .supset = supset, .sets = sets});
    return kvtest::circuitTestMoves(moves);
}

// "B0 C2": each set by its move's name and its index.
std::string circuitSetNames(const TimerCircuitLogic& logic, const TimerCircuitLogic::Sets& sets) {
    // The names follow the order of the given sets, so a test also fixes the order of the list.
    // Sets are matched by identity, since many hold equal values; one that belongs to no move
    // would be left out of the text.
    std::string out;
    for (const auto& set : sets) {
        for (const auto& m : logic.moves()) {
            for (std::size_t i = 0; i < m->sets->size(); ++i) {
                if ((*m->sets)[i] != set) continue;
                if (!out.empty()) out += ' ';
                out += m->ex->getName() + std::to_string(i);
            }
        }
    }
    return out;
}

// The rows of every section: "A0|B0 C0|..." with "-" for an empty row.
std::string circuitTable(const TimerCircuitLogic& logic) {
    std::string out;
    for (int s = 0; s < logic.numberOfSections(); ++s) {
        if (s > 0) out += '|';
        for (int r = 0; r < logic.numberOfRows(s); ++r) {
            if (r > 0) out += ' ';
            WMove* m = logic.moveForRow(r, s);
            WSet* set = logic.setForRow(r, s);
            // A row exists for each move of the circuit in each round, even where the move has run
            // out of sets.
            if (m == nullptr || set == nullptr) {
                out += '-';
                continue;
            }
            for (std::size_t i = 0; i < m->sets->size(); ++i)
                if ((*m->sets)[i].get() == set) out += m->ex->getName() + std::to_string(i);
        }
    }
    return out;
}

class TimerCircuitLogicTest : public testing::Test {
  protected:
    // Section and picker titles are localized, so the strings must be found before a test compares
    // them.
    TimerCircuitLogicTest() { fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR); }
};

TEST_F(TimerCircuitLogicTest, AnalysisFindsWarmUpRoundsCoolDownAndBothRestLists) {
    // In the first case A and D have three sets but show one each, as a warm-up and a cool-down
    // run once. C is the last move of a round, so C0 and C1 rest between rounds, while C2 comes
    // before the cool-down and counts as a rest between exercises. Without a cool-down, as in the
    // second case, C2 stays with the rounds.
    const struct {
        const char* what;
        std::vector<std::tuple<char, int, int>> moves;
        bool warmUp, coolDown;
        const char* table;
        const char* restsExs;
        const char* restsCircs;
    } cases[] = {
        {"warm-up, superset, cool-down",
         {{'A', 0, 3}, {'B', 1, 3}, {'C', 1, 3}, {'D', 0, 3}},
         true,
         true,
         "A0|B0 C0|B1 C1|B2 C2|D0",
         "A0 C2 B0 B1 B2",
         "D0 C0 C1"},
        {"superset alone: the last move's every set rests between rounds",
         {{'B', 1, 3}, {'C', 1, 3}},
         false,
         false,
         "B0 C0|B1 C1|B2 C2",
         "B0 B1 B2",
         "C0 C1 C2"},
        {"rounds follow the first move; extra sets are not shown",
         {{'B', 1, 2}, {'C', 1, 3}},
         false,
         false,
         "B0 C0|B1 C1",
         "B0 B1",
         "C0 C1 C2"},
        {"a move short of a round shows an empty row",
         {{'B', 1, 3}, {'C', 1, 2}},
         false,
         false,
         "B0 C0|B1 C1|B2 -",
         "B0 B1 B2",
         "C0 C1"},
        {"one lone move is the circuit", {{'A', 0, 2}}, false, false, "A0|A1", "", "A0 A1"},
        {"one move of a superset", {{'A', 1, 2}}, false, false, "A0|A1", "", "A0 A1"},
        {"a warm-up and one lone move",
         {{'A', 0, 1}, {'B', 0, 2}},
         true,
         false,
         "A0|B0|B1",
         "A0",
         "B0 B1"},
        {"no moves", {}, false, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimerCircuitLogic logic(circuitMoves(c.moves));
        EXPECT_EQ(logic.warmUp(), c.warmUp);
        EXPECT_EQ(logic.coolDown(), c.coolDown);
        EXPECT_EQ(circuitTable(logic), c.table);
        EXPECT_EQ(circuitSetNames(logic, logic.setsForRestsBetweenExs()), c.restsExs);
        EXPECT_EQ(circuitSetNames(logic, logic.setsForRestsBetweenCircuits()), c.restsCircs);
        // Every shown set rests in exactly one of the two lists.
        for (int s = 0; s < logic.numberOfSections(); ++s) {
            // Sets beyond the shown rounds are not visited, so this says nothing about C2 in the
            // third case.
            for (const auto& set : logic.setsForSection(s))
                EXPECT_NE(logic.isRestBetweenExs(set.get()),
                          logic.isRestBetweenCircuits(set.get()));
        }
    }
}

TEST_F(TimerCircuitLogicTest, SectionTitlesNameWarmUpRoundsAndCoolDown) {
    TimerCircuitLogic logic(circuitMoves({{'A', 0, 2}, {'B', 1, 2}, {'C', 1, 2}, {'D', 0, 1}}));
    // The warm-up, two rounds and the cool-down; the number of a round is its section index
    // because the warm-up takes section 0.
    ASSERT_EQ(logic.numberOfSections(), 4);
    EXPECT_EQ(logic.sectionTitle(0), fnd::localized("tmCircWarmup"));
    // Only the digit is checked, as the words around it depend on the language.
    EXPECT_NE(logic.sectionTitle(2).find('2'), std::string::npos);
    EXPECT_EQ(logic.sectionTitle(3), fnd::localized("tmCircCoolDown"));
}

TEST_F(TimerCircuitLogicTest, HeaderSummariesAreCommonValuesOfIncludedSets) {
    TimerCircuitLogic logic(circuitMoves({{'A', 0, 1}, {'B', 1, 3}, {'C', 1, 3}, {'D', 0, 1}}));
    EXPECT_EQ(logic.hdrExTime(), 30);
    EXPECT_EQ(logic.hdrRestExs(), 15);
    EXPECT_EQ(logic.hdrRestCircuits(), 15);
    // 30, 30 and 45 s: "various", whichever move holds the odd one.
    for (int move : {1, 2}) {
        SCOPED_TRACE(move);
        TimerCircuitLogic l(circuitMoves({{'A', 0, 1}, {'B', 1, 3}, {'C', 1, 3}, {'D', 0, 1}}));
        (*l.moves()[move]->sets)[2]->tm = 45;
        // No value means that the included sets differ, which the screen shows as "various".
        EXPECT_EQ(l.hdrExTime(), std::nullopt);
        // Round 3 off: its sets leave the summary and their rows are no longer edited by it.
        l.setSectionOn(3, false);
        EXPECT_FALSE(l.sectionOn(3));
        EXPECT_EQ(l.hdrExTime(), 30);
        l.beginEdit(TimerCircuitLogic::Field::HdrExTime);
        // The arguments are row, section and whether the rest field is meant instead of the time.
        // The header's time covers the rounds that are on, so section 1 is active and section 3 is
        // not.
        EXPECT_TRUE(l.fieldActive(0, 1, false));
        EXPECT_FALSE(l.fieldActive(0, 3, false));
        EXPECT_FALSE(l.fieldActive(0, 0, false));  // the warm-up keeps its time
        l.endEdit();
    }
    // A move that does not count leaves the exercise-time summary.
    TimerCircuitLogic l(circuitMoves({{'B', 1, 2}, {'C', 1, 2}}));
    (*l.moves()[1]->sets)[0]->tm = 50;
    // C holds the odd 50 s, so once its tag is 0 only B's 30 s sets are left to agree.
    l.moves()[1]->tag = 0;
    EXPECT_EQ(l.hdrExTime(), 30);
}

TEST_F(TimerCircuitLogicTest, HeaderPickSetsItsIncludedSetsAndCancelRestoresEveryMove) {
    TimerCircuitLogic logic(circuitMoves({{'A', 0, 1}, {'B', 1, 3}, {'C', 1, 3}, {'D', 0, 1}}));
    logic.setSectionOn(2, false);  // round 2: B1 and C1
    // Beginning an edit gives the value to start the picker from, here the 15 s that the included
    // sets share.
    EXPECT_EQ(logic.beginEdit(TimerCircuitLogic::Field::HdrRestCircs), 15);
    logic.pick(90);
    logic.endEdit();
    // Looks the move up anew on each call, because a cancelled edit puts other move objects in
    // place of the ones held before.
    const auto rest = [&logic](int move, int set) {
        return (*logic.moves()[static_cast<std::size_t>(move)]->sets)[static_cast<std::size_t>(set)]
            ->rest;
    };
    // Between rounds: D0, C0 and C1 (off).
    EXPECT_EQ(rest(3, 0), 90);
    EXPECT_EQ(rest(2, 0), 90);
    EXPECT_EQ(rest(2, 1), 15);
    EXPECT_EQ(rest(2, 2), 15);  // C's last set rests before the cool-down
    EXPECT_EQ(rest(1, 0), 15);
    // C1 still rests 15 s, but its round is off and does not disturb the common value.
    EXPECT_EQ(logic.hdrRestCircuits(), 90);

    // A row's time, then Cancel: every move as before the edit, analysed again.
    const auto before = logic.moves();
    // Row 1 of section 1 is C in round 1, so the pick below must change C0 and nothing else.
    EXPECT_EQ(logic.beginEdit(TimerCircuitLogic::Field::RowTime, 1, 1), 30);
    EXPECT_TRUE(logic.fieldActive(1, 1, false));
    EXPECT_FALSE(logic.fieldActive(1, 1, true));
    logic.pick(75);
    EXPECT_EQ((*logic.moves()[2]->sets)[0]->tm, 75);
    logic.cancelEdit();
    // Cancelling restores copies and not the edited objects, so a pointer to a move taken before
    // the edit no longer refers to the list's own move.
    EXPECT_NE(logic.moves()[2], before[2]);
    EXPECT_EQ((*logic.moves()[2]->sets)[0]->tm, 30);
    // The header pick was ended before this edit began, so it survives the cancel.
    EXPECT_EQ(rest(3, 0), 90);
    EXPECT_EQ(circuitSetNames(logic, logic.setsForRestsBetweenCircuits()), "D0 C0 C1");
    EXPECT_EQ(logic.pickedField(), TimerCircuitLogic::Field::None);
}

TEST_F(TimerCircuitLogicTest, PickerTitlesHaveNoDotInJapanese) {
    // The first argument picks the wheel, 0 for minutes and 1 for seconds; the second picks the
    // language, where 3 gives the form without a dot.
    const auto en = TimerCircuitLogic::pickerTitles(0, 0);
    ASSERT_EQ(en.size(), 60u);
    // Rows run from 0 to 59, so the index is the value. A number of one digit is followed by three
    // spaces and one of two digits by a single space.
    EXPECT_EQ(en[5], "5   " + fnd::localized("minShrt") + ".");
    EXPECT_EQ(en[42], "42 " + fnd::localized("minShrt") + ".");
    EXPECT_EQ(TimerCircuitLogic::pickerTitles(1, 3)[42], "42 " + fnd::localized("secShrt"));
}

}  // namespace
