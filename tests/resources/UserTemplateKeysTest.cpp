// Keys of the user database template: rows are identified as the log and routine stores
// expect, and the renumbering statements of the routine editor do not trip over them.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/resources/BundleDb.h"
#include "tests/support/TempDir.h"

namespace {

class UserTemplateKeys : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(kvtest::bundlePath("kv.db3"), dir / "kv.db3");
    }
    kvtest::TempDir dir;
};

TEST_F(UserTemplateKeys, LogRowsAreUniquePerSessionAndMove) {
    kvtest::BundleDb db(dir / "kv.db3", false);
    const std::string move = "INSERT INTO exlog (dt, movenum, ex) VALUES (3600, 1, 14)";
    EXPECT_EQ(db.exec(move), "");
    EXPECT_NE(db.exec(move), "");
    const std::string set = "INSERT INTO exlogset (dt, movenum, setnum) VALUES (3600, 1, 1)";
    EXPECT_EQ(db.exec(set), "");
    EXPECT_NE(db.exec(set), "");
    EXPECT_EQ(db.exec("INSERT INTO wklog (dt) VALUES (3600)"), "");
    EXPECT_NE(db.exec("INSERT INTO wklog (dt) VALUES (3600)"), "");
}

TEST_F(UserTemplateKeys, MeasurementsMayRepeatDateAndId) {
    kvtest::BundleDb db(dir / "kv.db3", false);
    const std::string row =
        "INSERT INTO msr (dt, idn, val, units, src, conf) "
        "VALUES (86400, 0, 80, 1, 0, '')";
    EXPECT_EQ(db.exec(row), "");
    EXPECT_EQ(db.exec(row), "");
}

// A day rewritten in place gets a new physical row; closing the gap of an earlier day must
// still shift every later day down by one without a key clash.
TEST_F(UserTemplateKeys, ClosingGapAfterRewrittenDaySucceeds) {
    for (const char* prefix : {"", "edt_"}) {
        kvtest::BundleDb db(dir / "kv.db3", false);
        const std::string p = prefix;
        for (int day = 1; day <= 4; ++day) {
            auto d = std::to_string(day);
            ASSERT_EQ(db.exec("INSERT INTO " + p + "wday (wk, num) VALUES (-1, " + d + ")"), "");
            for (int num = 1; num <= 2; ++num) {
                auto n = std::to_string(num);
                ASSERT_EQ(db.exec("INSERT INTO " + p + "wmove (wk, daynum, num, ex) VALUES (-1, " +
                                  d + ", " + n + ", 14)"),
                          "");
                ASSERT_EQ(
                    db.exec("INSERT INTO " + p + "wset (wk, daynum, movenum, setnum) VALUES (-1, " +
                            d + ", " + n + ", 1)"),
                    "");
            }
        }
        // Rewrite day 3, then remove day 1 and close the gap.
        for (const char* table :
             {"wday WHERE num = 3", "wmove WHERE daynum = 3", "wset WHERE daynum = 3"}) {
            ASSERT_EQ(db.exec("DELETE FROM " + p + table), "");
        }
        ASSERT_EQ(db.exec("INSERT INTO " + p + "wday (wk, num) VALUES (-1, 3)"), "");
        ASSERT_EQ(db.exec("INSERT INTO " + p +
                          "wmove (wk, daynum, num, ex) VALUES (-1, 3, 1, 14), (-1, 3, 2, 14)"),
                  "");
        ASSERT_EQ(db.exec("INSERT INTO " + p +
                          "wset (wk, daynum, movenum, setnum) VALUES (-1, 3, 1, 1), (-1, 3, 2, 1)"),
                  "");
        for (const char* table :
             {"wday WHERE num = 1", "wmove WHERE daynum = 1", "wset WHERE daynum = 1"}) {
            ASSERT_EQ(db.exec("DELETE FROM " + p + table), "");
        }
        EXPECT_EQ(db.exec("UPDATE " + p + "wday SET num = num - 1 WHERE wk = -1 AND num > 1"), "");
        EXPECT_EQ(
            db.exec("UPDATE " + p + "wmove SET daynum = daynum - 1 WHERE wk = -1 AND daynum > 1"),
            "");
        EXPECT_EQ(
            db.exec("UPDATE " + p + "wset SET daynum = daynum - 1 WHERE wk = -1 AND daynum > 1"),
            "");
        EXPECT_EQ(db.column("SELECT num FROM " + p + "wday WHERE wk = -1 ORDER BY num"),
                  (std::vector<std::string>{"1", "2", "3"}));
    }
}

}  // namespace
