/*
 * Checks goals and measurement pictures through MeasurementStore against a real database file. The
 * goal test edits the store's goal in place, saves it, wipes it and loads it back, while the
 * picture test takes ids from msrPicNextId, then inserts, lists, updates and deletes. Results are
 * compared both through the store's own reads and with direct SQL counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/entities/WsUtils.h"
#include "tests/data/MsrDbFixture.h"

namespace fs = std::filesystem;

namespace {

using MsrGoals = kvtest::MsrDbFixture;

TEST_F(MsrGoals, SavedGoalLoadsBackAndKeepsOneRow) {
    // A reference into the store's own goals: changes to it are what msrSaveGoal writes, and
    // msrLoadGoals fills it again, so it must stay valid across both.
    MsrGoalStruct& goal = kv->measurements().msrgoalsRef()[7];
    goal = {80.5, kNow - 10 * kDay, 78.25, kNow + 30 * kDay, 0, 0};
    kv->measurements().msrSaveGoal(7);
    goal.longval = 75;
    kv->measurements().msrSaveGoal(7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM msrgoal WHERE msr=7"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM msrgoal WHERE longdt=0 AND startval=80.5"), 1);

    // A row for a measurement the store has no goal for: loading must cope with it, and saving at
    // index kMsrGoalCount must write nothing, so the table ends with 2 rows, 7 and 5000.
    kv->sqlExecStatement("INSERT INTO msrgoal (msr,startval) VALUES (5000,1)");
    kv->measurements().msrSaveGoal(MeasurementStore::kMsrGoalCount);
    const MsrGoalStruct saved = goal;
    goal = {};
    kv->measurements().msrLoadGoals();
    EXPECT_EQ(goal.startval, saved.startval);
    EXPECT_EQ(goal.startdt, saved.startdt);
    EXPECT_EQ(goal.shortdt, saved.shortdt);
    EXPECT_EQ(goal.longval, 75);
    EXPECT_EQ(goal.longdt, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM msrgoal"), 2);
}

TEST_F(MsrGoals, PicturesAreNumberedListedAndRemoved) {
    EXPECT_EQ(kv->measurements().msrPicNextId(), 1);
    const fnd::AbsTime day = WsUtils::dateRemoveTime(kNow);
    struct Pic {
        int id;
        fnd::AbsTime dt;
        int ord;
        const char* note;
    } pics[] = {{1, day, 2, "it's me"}, {2, day, 1, ""}, {3, day - 400 * kDay, 0, "old"}};
    for (const Pic& p : pics) {
        MsrPic pic;
        pic.idn = kv->measurements().msrPicNextId();
        ASSERT_EQ(pic.idn, p.id);
        pic.msrIdn = 8;
        pic.dt = p.dt;
        pic.ord = p.ord;
        pic.note = p.note;
        kv->measurements().msrPicInsert(pic);
    }
    // An end of 0 leaves the range open. Pictures 1 and 2 share a day, so ord decides: 2 (ord 1)
    // comes before 1 (ord 2), and 3, 400 days back, falls outside.
    auto listed = kv->measurements().msrPicsFromDate(8, day - 10 * kDay, 0);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->idn, 2);
    EXPECT_EQ(listed[1]->note, "it's me");
    EXPECT_EQ(listed[1]->dt, day);
    EXPECT_EQ(kv->measurements().msrPicsFromDate(8, 0, 0).size(), 3u);
    EXPECT_TRUE(kv->measurements().msrPicsForYear(8, 2020).empty());
    EXPECT_EQ(kv->measurements().msrPicsForYear(8, 2026).size(), 2u);

    MsrPic moved = *listed[0];
    moved.md5 = "a_b";
    moved.ord = 5;
    kv->measurements().msrPicUpdate(moved);
    auto all = kv->measurements().msrListAllPics();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM msrpic WHERE id=2 AND md5='a_b' AND ordno=5"), 1);

    // Only the highest id is given out again.
    kv->measurements().msrPicDelete(2);
    EXPECT_EQ(kv->measurements().msrPicNextId(), 4);
    kv->measurements().msrPicDelete(3);
    EXPECT_EQ(kv->measurements().msrPicNextId(), 2);

    std::ofstream(kv->measurements().msrPicFile(1)) << "x";
    EXPECT_EQ(fs::path(kv->measurements().msrPicFileSml(1)).filename(), "msr1s.jpg");
    kv->measurements().msrPicFileDelete(1);
    EXPECT_FALSE(fs::exists(kv->measurements().msrPicFile(1)));
}

}  // namespace
