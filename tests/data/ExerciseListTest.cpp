/*
 * Checks which exercises the list queries return and in what order. SetUp swaps the built-in
 * library for three muscles and eight exercises that differ in type, equipment, difficulty and
 * impact, and prepares a filter, all, that lets the eight through. Each filter case copies all,
 * changes it or adds a search text, and compares the ids. The remaining tests look at header
 * fields, at appending to a list that already has entries, at the unfiltered lists and at a
 * database that cannot be queried.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVExFilter.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/data/DataFixture.h"

namespace {

class ExerciseList : public DataFixture {
  protected:
    void SetUp() override {
        clearLibrary();
        makeMetDictionary();
        exec(
            "INSERT INTO muscle (id, name, grp, ordno) VALUES (1, 'Chest', 0, 2), "
            "(2, 'Upper chest', 1, 1), (3, 'Arms', 0, 3)");
        // Negative ids are custom exercises; 8 is the one built-in. The lower-case name of -2
        // shows that sorting ignores case: it is expected between Hammer curl and Jumps.
        exec(
            "INSERT INTO exercise (id, uid, name, type, tweight, tiso, diff, media, conf) VALUES "
            "(-1, 11, 'Bench press', 2, 2, 1, 1, 0, NULL), "
            "(-2, 12, 'incline Benchpress', 2, 2, 1, 2, 1, NULL), "
            "(-3, 13, 'Hammer curl', 2, 4, 0, 1, 0, NULL), "
            "(-4, 14, 'Running', 4, 1, 0, 1, 0, '0.25\t02080\t0\t'), "
            "(-5, 15, 'Sprint', 4, 1, 0, 1, 1, '0.25\t03015\t0\t'), "
            "(-6, 16, 'Stretch', 3, 1, 0, 1, 0, NULL), "
            "(-7, 17, 'Jumps', 5, 1, 0, 1, 0, '0.25\t\t0\t'), "
            "(8, 18, 'Built-in squat', 2, 6, 0, 1, 0, NULL)");
        // -1 is tied to muscle 1 as target and to its child 2, -2 to the child alone and at level
        // 1.
        exec(
            "INSERT INTO exms (ex, ms, lvl, opt) VALUES (-1, 2, 0, 0), (-1, 1, 0, 1), "
            "(-2, 2, 1, 0), (-3, 3, 0, 1)");
        // Has to follow the inserts, since it loads the muscle tree that the subtree filter uses.
        kv->openUDbWithOptions(KVModel::OpenMuscles);
        all.exWgt = all.exCar = all.exStr = all.exPlyo = true;
        all.eqZ = all.eqW = all.eqM = all.eqP = true;
        all.isoIso = all.isoCmp = true;
        all.maxDif = 9;
        all.maxLvl = 1;
    }

    static std::vector<int> ids(const ExerciseHdrList& list) {
        std::vector<int> result;
        for (const auto& hdr : list) result.push_back(hdr->idn);
        return result;
    }

    KVExFilter all;
};

TEST_F(ExerciseList, FilterConditions) {
    struct Case {
        const char* what;
        void (*change)(KVExFilter&);
        const char* search;
        std::vector<int> expected;
    } cases[] = {
        {"everything by name", [](KVExFilter&) {}, nullptr, {-1, 8, -3, -2, -7, -4, -5, -6}},
        {"no type",
         [](KVExFilter& f) { f.exWgt = f.exCar = f.exStr = f.exPlyo = false; },
         nullptr,
         {}},
        {"no equipment", [](KVExFilter& f) { f.eqZ = f.eqW = f.eqM = f.eqP = false; }, nullptr, {}},
        {"no isolation", [](KVExFilter& f) { f.isoIso = f.isoCmp = false; }, nullptr, {}},
        {"cardio", [](KVExFilter& f) { f.exWgt = f.exStr = f.exPlyo = false; }, nullptr, {-4, -5}},
        {"difficulty",
         [](KVExFilter& f) {
             f.maxDif = 1;
             f.exCar = false;
         },
         nullptr,
         {-1, 8, -3, -7, -6}},
        {"equipment 4", [](KVExFilter& f) { f.eqZ = f.eqW = f.eqP = false; }, nullptr, {-3}},
        {"muscle subtree, target first", [](KVExFilter& f) { f.msIdn = 1; }, nullptr, {-1, -2}},
        {"primary links only",
         [](KVExFilter& f) {
             f.msIdn = 1;
             // -2 drops out because its link has level 1.
             f.maxLvl = 0;
         },
         nullptr,
         {-1}},
        {"child muscle", [](KVExFilter& f) { f.msIdn = 2; }, nullptr, {-1, -2}},
        {"unknown muscle ignores level",
         [](KVExFilter& f) {
             f.msIdn = 77;
             // Level -1 would exclude the links inserted above, yet all eight exercises come back:
             // with no such muscle the level is not looked at.
             f.maxLvl = -1;
         },
         nullptr,
         {-1, 8, -3, -2, -7, -4, -5, -6}},
        {"word inside another", [](KVExFilter&) {}, "bench benchpress", {-2}},
        {"equal words", [](KVExFilter&) {}, "Press press", {-1, -2}},
        {"case and inside words", [](KVExFilter&) {}, "CURL", {-3}},
        {"quotes are spaces", [](KVExFilter&) {}, "\"ham\" url", {-3}},
        {"spaces only", [](KVExFilter&) {}, "   ", {-1, 8, -3, -2, -7, -4, -5, -6}},
        {"high impact", [](KVExFilter& f) { f.impactType = 1; }, nullptr, {-1, 8, -3, -2, -5, -6}},
        {"low impact",
         [](KVExFilter& f) { f.impactType = 2; },
         nullptr,
         {-1, 8, -3, -2, -7, -4, -6}},
    };
    // A search needs each of its words to occur somewhere in the name: "bench benchpress" misses
    // Bench press, which lacks the second word. For impact, Running (code 02080, MET 7.0) counts
    // as low and Sprint (03015, 8.0) as high, while the weight and stretch exercises pass both
    // ways.
    for (const Case& c : cases) {
        KVExFilter filter = all;
        c.change(filter);
        ExerciseHdrList list;
        kv->exercises().exHdrListFiltered(
            filter, c.search ? std::optional<std::string>(c.search) : std::nullopt, list);
        EXPECT_EQ(ids(list), c.expected) << c.what;
    }
}

TEST_F(ExerciseList, MuscleListsCarryTheTargetOfTheFirstLink) {
    KVExFilter filter = all;
    filter.msIdn = 1;
    ExerciseHdrList list;
    kv->exercises().exHdrListFiltered(filter, std::nullopt, list);
    ASSERT_EQ(list.size(), 2u);
    // -1 has two links within the subtree of muscle 1; the target link is taken, although its row
    // was inserted second.
    EXPECT_EQ(list[0]->trg, 1);
    EXPECT_EQ(list[1]->trg, 0);
    EXPECT_EQ(list[0]->uid, 11);
    EXPECT_EQ(list[0]->exType, 2);
    EXPECT_EQ(list[0]->isoType, 1);
}

TEST_F(ExerciseList, FilteringAppendsAndSkipsIdsAlreadyListed) {
    ExerciseHdrList list;
    kv->exercises().exHdrListFiltered(all, std::string("curl"), list);
    kv->exercises().exHdrListFiltered(all, std::string("u"), list);
    // "u" matches Built-in squat, Hammer curl, Jumps and Running. The curl is already listed and
    // is skipped; the rest are added behind it in name order, without sorting the list anew.
    EXPECT_EQ(ids(list), (std::vector<int>{-3, 8, -7, -4}));
}

TEST_F(ExerciseList, OtherLists) {
    EXPECT_TRUE(kv->exercises().exHdrListByUids({}).empty());
    std::vector<int> byUids = ids(kv->exercises().exHdrListByUids({17, 11, 99}));
    std::sort(byUids.begin(), byUids.end());
    EXPECT_EQ(byUids, (std::vector<int>{-7, -1}));
    EXPECT_EQ(ids(kv->exercises().exHdrListCustom()),
              (std::vector<int>{-1, -3, -2, -7, -4, -5, -6}));
    EXPECT_EQ(kv->exercises().exCountCustom(), 7);
    ExerciseHdrList animated = kv->exercises().exHdrListByUids({18});
    kv->exercises().exHdrListAnimated(animated);
    // The squat passed in is gone: this call replaces the list, where exHdrListFiltered adds to
    // it.
    EXPECT_EQ(ids(animated), (std::vector<int>{-2, -5}));
}

TEST_F(ExerciseList, ClosedDatabaseGivesEmptyLists) {
    kv->switchToDb("");
    // Set up after the switch so that it holds messages from the queries below.
    fnd::LogCapture log;
    ExerciseHdrList list;
    kv->exercises().exHdrListFiltered(all, std::string("x"), list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(kv->exercises().exHdrListCustom().empty());
    EXPECT_EQ(kv->exercises().exCountCustom(), 0);
    EXPECT_TRUE(log.contains("Error: failed to prepare statement with message '"));
}

}  // namespace
