/*
 * Checks the workout day as the watch holds it: writing it to JSON and reading it back, tolerating
 * bad input, and a few figures worked out from its moves. Reading is forgiving inside an object,
 * where a field of the wrong type falls back to its default, but text that is not a single JSON
 * object yields nothing at all. A helper builds the moves, with or without an exercise and sets.
 */
#include "Classes/entities/WsELDay.h"

#include <gtest/gtest.h>

#include "Classes/entities/WsEx.h"
#include "Classes/entities/WsWSet.h"

namespace {

// An exType of 0 leaves out the exercise, and a negative setCount leaves out the list of sets.
std::shared_ptr<WsWMove> move(int32_t num, int32_t exType, int32_t setCount) {
    auto m = std::make_shared<WsWMove>();
    m->num = num;
    if (exType) {
        auto ex = std::make_shared<WsEx>();
        ex->idn = 40 + exType;
        ex->name = "Bench";
        ex->exType = exType;
        ex->logvals = 7;
        ex->tmType = 1;
        m->ex = ex;
    }
    if (setCount >= 0) {
        m->sets.emplace();
        for (int i = 0; i < setCount; ++i) {
            auto s = std::make_shared<WsWSet>();
            s->reps = 10.06;
            s->weight = 52.5;
            s->note = "ok";
            m->sets->push_back(s);
        }
    }
    return m;
}

}  // namespace

TEST(WsELDay, JsonRoundTrip) {
    WsELDay d;
    d.uid = -5;
    d.date = 1000.6;
    d.title = "Day A";
    d.tmStart = 10.4;
    d.ttlcal = 123.25;
    d.hkWkType = 50;
    d.moves = WsELDay::MoveList{move(1, 2, 2), move(2, 0, -1)};
    d.curMoveInd = 0;
    d.curSetInd = 1;
    auto back = WsELDay::fromString(d.toString());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uid, -5);
    EXPECT_EQ(back->date, 1001);
    EXPECT_EQ(back->tmStart, 10);
    EXPECT_EQ(back->title, "Day A");
    EXPECT_EQ(back->ttlcal, 123.25);
    EXPECT_EQ(back->hkWkType, 50);
    EXPECT_EQ(back->curSetInd, 1);
    ASSERT_TRUE(back->moves);
    ASSERT_EQ(back->moves->size(), 2u);
    const auto& m0 = *(*back->moves)[0];
    ASSERT_TRUE(m0.ex);
    EXPECT_EQ(m0.ex->getName(), "Bench");
    EXPECT_EQ(m0.ex->getTmType(), 1);
    ASSERT_EQ(m0.sets->size(), 2u);
    // Repetitions are written with one decimal, so 10.06 comes back as 10.1.
    EXPECT_EQ((*m0.sets)[0]->reps, 10.1);
    EXPECT_EQ((*m0.sets)[0]->weight, 52.5);
    EXPECT_EQ((*m0.sets)[0]->note, "ok");
    const auto& m1 = *(*back->moves)[1];
    EXPECT_FALSE(m1.ex);
    ASSERT_TRUE(m1.sets);
    // Missing sets return as an empty list. A missing exercise is written as an empty object,
    // which is read back as none.
    EXPECT_TRUE(m1.sets->empty());
    EXPECT_EQ(d.propsToDic()["m"][1]["e"], nlohmann::json::object());
}

TEST(WsELDay, SelectedSetKeptOnlyWhenItExists) {
    WsELDay d;
    d.moves = WsELDay::MoveList{move(1, 2, 1), move(2, 2, 1), move(3, 2, 3)};
    nlohmann::json dic = d.propsToDic();
    struct Case {
        nlohmann::json mi, si;
        // The last move has three sets, so set 2 is kept and set 5 falls back to 0. Move indexes
        // -1 and 7 come back unchanged although no such move exists, so check curMoveInd before
        // using it.
        int32_t expectedSet;
    } cases[] = {{2, 5, 0}, {2, 2, 2}, {-1, 0, 0}, {7, 1, 0}, {2, -1, 0}, {2, nullptr, 0}};
    for (const auto& c : cases) {
        dic["mi"] = c.mi;
        // A null here means that the key is absent from the dictionary.
        if (c.si.is_null()) {
            dic.erase("si");
        } else {
            dic["si"] = c.si;
        }
        auto back = WsELDay::withProps(dic);
        EXPECT_EQ(back->curMoveInd, c.mi.get<int32_t>());
        EXPECT_EQ(back->curSetInd, c.expectedSet) << c.mi << " " << c.si;
    }
}

TEST(WsELDay, MalformedOrWronglyTypedInputIsSafe) {
    // The last text is a valid object followed by a stray character, and it is refused as a whole.
    for (const char* text : {"", "{", "[1,2]", "null", "{\"m\":[1", "\"text\"", "{\"i\":1}x"}) {
        EXPECT_FALSE(WsELDay::fromString(text)) << text;
        EXPECT_FALSE(WsWMove::fromString(text)) << text;
        EXPECT_FALSE(WsWSet::fromString(text)) << text;
        EXPECT_FALSE(WsEx::fromString(text)) << text;
    }
    auto d = WsELDay::fromString(
        R"({"i":"x","d":[1],"t1":5,"m":[7,{"e":"no","s":{"a":1},"n":1e300,"tw":"w"}],"mi":0,"si":0})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->uid, 0);
    EXPECT_EQ(d->title, "");
    // The 7 is not a move but still takes a place in the list, so the moves after it keep their
    // index.
    ASSERT_EQ(d->moves->size(), 2u);
    const auto& m = *(*d->moves)[1];
    // A number too large for the field is held at its upper limit instead of overflowing.
    EXPECT_EQ(m.num, INT32_MAX);
    EXPECT_FALSE(m.ex);
    EXPECT_FALSE(m.sets);
    EXPECT_EQ(d->curSetInd, 0);
    EXPECT_EQ(WsWSet::fromString(R"({"rp":2.5,"ah":3,"rs":-4})")->hrauto, true);
}

TEST(WsELDay, AutomaticWeightCalories) {
    WsELDay d;
    d.metWgt = 300;
    d.moves = WsELDay::MoveList{move(1, 4, 0)};
    // A cardio move without sets earns no weight calories; they start once a weight exercise is
    // there.
    EXPECT_EQ(d.autoWgtCalForTime(1800), 0);
    d.moves->push_back(move(2, 2, 1));
    // A metWgt of 300 over half an hour gives 300 * 1800 / 3600 = 150. With a time or weight of 0
    // the result is 0.
    EXPECT_EQ(d.autoWgtCalForTime(1800), 150);
    EXPECT_EQ(d.autoWgtCalForTime(0), 0);
    d.metWgt = 0;
    EXPECT_EQ(d.autoWgtCalForTime(1800), 0);
}

TEST(WsELDay, GroupCount) {
    WsELDay d;
    d.moves = WsELDay::MoveList{move(1, 2, 1), move(2, 2, 1), move(3, 0, -1), move(4, 2, 1),
                                move(5, 2, 1)};
    (*d.moves)[1]->supset = 1;
    (*d.moves)[3]->supset = 1;
    (*d.moves)[4]->supset = 2;
    // The entry without an exercise and the group numbers bring five entries down to three, so the
    // length of the list cannot stand in for this count.
    EXPECT_EQ(d.comboMovesCount(), 3);
}

TEST(WsWMove, CollectsActLogVals) {
    auto m = move(1, 4, -1);
    m->ttltm = 60;
    m->collectActLogVals();
    // The time adds bit 32 to the exercise's 7.
    EXPECT_EQ(m->actLogVals, 7 | 32);
    m->supset = 1;
    m->sets.emplace();
    m->collectActLogVals();
    // In a group the fixed mask 54 replaces the exercise's bits, and the empty list of sets adds
    // nothing.
    EXPECT_EQ(m->actLogVals, 54);
}
