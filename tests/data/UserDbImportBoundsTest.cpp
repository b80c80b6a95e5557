#include "Classes/data/UserDbImportBounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kvtest::TempDir;

// A user database made from the template with a plausible move of two sets (kg, km) and a
// body weight of 70 kg, and `more` run on it.
fs::path ibImportedDb(const TempDir& dir, const std::string& more) {
    const fs::path file = dir / "kv.db3";
    kvtest::storeTemplateWith(
        file.string(),
        "INSERT INTO exlog (dt, movenum, ex, maxwgt, ttlwgt, ttlrep, ttldst, ttltm, wgtunit, "
        "dstunit) VALUES (800000000, 1, 1, 100, 1000, 10, 5, 600, 1, 1);"
        "INSERT INTO exlogset (dt, movenum, setnum, reps, weight, dst, tm) VALUES "
        "(800000000, 1, 1, 5, 100, 2.5, 300), (800000000, 1, 2, 5, 100, 2.5, 300);"
        "INSERT INTO msr (dt, idn, val) VALUES (800000000, 0, 70);" +
            more);
    return file;
}

// The values left out; -1 when the database was not written.
int ibValues(const fs::path& db) {
    return UserDbImportBounds::removeImplausible(db)
        .value_or(UserDbImportBounds::LeftOut{.values = -1})
        .values;
}

std::string ibRows(const fs::path& db, const std::string& table) {
    return kvtest::storedText(db.string(), "SELECT count(*) FROM " + table);
}

}  // namespace

TEST(UserDbImportBounds, RowsOutsideThePlausibleRangesAreRemovedAndCounted) {
    struct Case {
        const char* name;
        std::string sql;
        int removed;
        const char* msr;
        const char* moves;
        const char* sets;
        // The first move's total weight and largest distance, where the case changes them.
        const char* totals = nullptr;
    };
    const std::string move2 =
        "INSERT INTO exlog (dt, movenum, ex, wgtunit, dstunit) VALUES "
        "(800000000, 2, 1, 1, 1);";
    auto set2 = [&](const std::string& columns, const std::string& values) {
        return move2 + "INSERT INTO exlogset (dt, movenum, setnum, " + columns +
               ") VALUES (800000000, 2, 1, " + values + ");";
    };
    const Case cases[] = {
        {"all plausible", "", 0, "1", "1", "2"},
        {"a body weight of 1e308 kg", "INSERT INTO msr (dt, idn, val) VALUES (1, 0, 1e308);", 1,
         "1", "1", "2"},
        {"an infinite height", "INSERT INTO msr (dt, idn, val) VALUES (1, 15, 1e999);", 1, "1", "1",
         "2"},
        {"a negative girth", "INSERT INTO msr (dt, idn, val) VALUES (1, 3, -40);", 1, "1", "1",
         "2"},
        {"NaN stored as text", "INSERT INTO msr (dt, idn, val) VALUES (1, 0, 'NaN');", 1, "1", "1",
         "2"},
        {"a value a person names, finite", "INSERT INTO msr (dt, idn, val) VALUES (1, 5000, 3e9);",
         0, "2", "1", "2"},
        {"a set of 1e308 kg", set2("reps, weight", "5, 1e308"), 1, "1", "2", "2"},
        {"a set of 3000 lb",
         "INSERT INTO exlog (dt, movenum, ex, wgtunit) VALUES (800000000, 2, 1, 0);"
         "INSERT INTO exlogset (dt, movenum, setnum, weight) VALUES (800000000, 2, 1, 3000);",
         0, "1", "2", "3"},
        {"a set of 1e308 repetitions", set2("reps", "1e308"), 1, "1", "2", "2"},
        {"a set of 1e308 km", set2("dst", "1e308"), 1, "1", "2", "2"},
        {"a set of minus one second", set2("tm", "-1"), 1, "1", "2", "2"},
        {"a goal of 1e308 kg",
         "INSERT INTO msrgoal (msr, startval, longval) VALUES (0, 70, 1e308);", 1, "1", "1", "2"},
        // A move's totals add up its sets: worked out again from them, nothing left out.
        {"a move whose total weight is 1e308 kg, with its sets", "UPDATE exlog SET ttlwgt = 1e308;",
         0, "1", "1", "2", "1000.0 2.5"},
        {"a move whose distance is text", "UPDATE exlog SET maxdst = 'far';", 0, "1", "1", "2",
         "1000.0 2.5"},
        {"a move of 1e308 kg, one set of 1e308 kg",
         "UPDATE exlog SET ttlwgt = 1e308, maxwgt = 1e308; UPDATE exlogset SET weight = 1e308 "
         "WHERE setnum = 2;",
         1, "1", "1", "1", "500.0 2.5"},
        {"a move whose total weight is 1e308 kg, without sets",
         "DELETE FROM exlogset; UPDATE exlog SET ttlwgt = 1e308;", 1, "1", "0", "0"},
        {"a move whose maximum is 1e308 kg", "UPDATE exlog SET orm = 1e308;", 3, "1", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = ibImportedDb(dir, c.sql);
        EXPECT_EQ(ibValues(db), c.removed);
        EXPECT_EQ(ibRows(db, "msr"), c.msr);
        EXPECT_EQ(ibRows(db, "exlog"), c.moves);
        EXPECT_EQ(ibRows(db, "exlogset"), c.sets);
        if (c.totals != nullptr)
            EXPECT_EQ(kvtest::storedText(db.string(),
                                         "SELECT ttlwgt || ' ' || maxdst FROM exlog "
                                         "WHERE movenum = 1"),
                      c.totals);
    }
}

// A session's figures are the store's reckoning of its moves, which it makes again whenever it
// writes the session: a figure outside its range is left out (0, no value) and the moves kept.
TEST(UserDbImportBounds, SessionFiguresOutsideThePlausibleRangesAreLeftOut) {
    struct Case {
        const char* name;
        const char* figures;  // tmstart, tmend, ttltm, ttlcal
        int removed;
        const char* kept;
    };
    const Case cases[] = {
        {"all plausible", "800003600, 800007200, 3600, 500", 0, "800003600|800007200|3600|500"},
        {"no start, end or calories", "0, NULL, 0, NULL", 0, "0|0|0|0"},
        {"a total time of 1e308 seconds", "800003600, 800007200, 1e308, 500", 1,
         "800003600|800007200|0|500"},
        {"a negative total time", "800003600, 800007200, -60, 500", 1, "800003600|800007200|0|500"},
        {"1e308 calories", "800003600, 800007200, 3600, 1e308", 1, "800003600|800007200|3600|0"},
        {"negative calories", "800003600, 800007200, 3600, -5", 1, "800003600|800007200|3600|0"},
        {"calories as text", "800003600, 800007200, 3600, 'NaN'", 1, "800003600|800007200|3600|0"},
        {"a start and an end at 1e308", "1e308, -1e308, 3600, 500", 2, "0|0|3600|500"},
        {"an end a year after the session", "800003600, 831539600, 3600, 500", 1,
         "800003600|0|3600|500"},
        {"a start as text", "'soon', 800007200, 3600, 500", 1, "0|800007200|3600|500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = ibImportedDb(
            dir, std::string("INSERT INTO wklog (dt, tmstart, tmend, ttltm, ttlcal) VALUES "
                             "(800000000, ") +
                     c.figures + ");");
        EXPECT_EQ(ibValues(db), c.removed);
        EXPECT_EQ(kvtest::storedText(db.string(),
                                     "SELECT printf('%d|%d|%d|%d', ifnull(tmstart, 0), "
                                     "ifnull(tmend, 0), ifnull(ttltm, 0), ifnull(ttlcal, 0)) "
                                     "FROM wklog"),
                  c.kept);
        EXPECT_EQ(ibRows(db, "exlog"), "1");
        EXPECT_EQ(ibRows(db, "exlogset"), "2");
    }
}

// A session whose every move is left out is left out with them, and the person told how many
// of each; a session that keeps a note, a heart-rate recording or a route stays, and so do one
// that keeps a move and one that came without moves. The fixture's move (800000000) is left
// out by a maximum of 1e308 kg.
TEST(UserDbImportBounds, ASessionLeftWithoutMovesIsLeftOutAndCounted) {
    using LeftOut = UserDbImportBounds::LeftOut;
    struct Case {
        const char* name;
        std::string sql;
        LeftOut leftOut;
        const char* sessions;  // the session keys kept
    };
    const std::string session = "INSERT INTO wklog (dt, title) VALUES (800000000, 'Push');";
    const Case cases[] = {
        {"every move left out", session, {3, 1, 1}, ""},
        {"with a note",
         "INSERT INTO wklog (dt, rem) VALUES (800000000, 'felt strong');",
         {3, 1, 0},
         "800000000"},
        {"with a heart-rate recording",
         "INSERT INTO wklog (dt, hr) VALUES (800000000, '1:120');",
         {3, 1, 0},
         "800000000"},
        {"a move kept",
         session + "INSERT INTO exlog (dt, movenum, ex, wgtunit) VALUES (800000000, 2, 1, 1);",
         {3, 1, 0},
         "800000000"},
        {"another session that came without moves",
         session + "INSERT INTO wklog (dt, title) VALUES (900000000, 'Rest day');",
         {3, 1, 1},
         "900000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = ibImportedDb(dir, c.sql +
                                                  "UPDATE exlog SET orm = 1e308 WHERE "
                                                  "movenum = 1;");
        EXPECT_EQ(UserDbImportBounds::removeImplausible(db), c.leftOut);
        EXPECT_EQ(kvtest::storedText(db.string(),
                                     "SELECT ifnull(group_concat(CAST(dt AS "
                                     "INTEGER)), '') FROM wklog"),
                  c.sessions);
        // A session left out is not reckoned when the file opens.
        EXPECT_EQ(kvtest::storedText(db.string(),
                                     "SELECT count(*) FROM dbprops WHERE name = 'reckondts' AND "
                                     "value LIKE '%800000000%'"),
                  c.leftOut.sessions > 0 ? "0" : "1");
    }
}

TEST(UserDbImportBounds, WhatWasLeftOutIsSaidOfEachKind) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    const auto text = [](const char* key, int n) {
        return formatText(fnd::localized(key), {std::to_string(n)});
    };
    EXPECT_EQ(UserDbImportBounds::leftOutText({}), "");
    EXPECT_EQ(UserDbImportBounds::leftOutText({.values = 3}), text("rcvImplausible", 3));
    EXPECT_EQ(UserDbImportBounds::leftOutText({.values = 56, .moves = 48, .sessions = 8}),
              text("rcvImplausible", 56) + " " + text("rcvImplausibleMoves", 48) + " " +
                  text("rcvImplausibleSessions", 8));
}

// A body weight left out changes the person of the sessions that read it: those sessions, and
// only those, are reckoned when the file first opens as a user file.
TEST(UserDbImportBounds, TheSessionsABodyValueLeftOutReachedAreReckoned) {
    TempDir dir;
    auto file = std::make_shared<KVFileInfo>(0, dir.path().string());
    ASSERT_TRUE(file->checkOrMakePaths());
    // Runs of 30 minutes at 800000000 and 810000000, both stored with 0 calories; 70 kg long
    // before them, and 1e308 kg between them, which only the later one reads.
    std::string sql =
        "INSERT INTO msr (dt, idn, val, units) VALUES (790000000, 0, 70, 1), "
        "(805000000, 0, 1e308, 1);";
    for (const char* key : {"800000000", "810000000"})
        sql += std::string("INSERT INTO wklog (dt, tmstart, tmend, ttltm, ttlcal) VALUES (") + key +
               ", " + key + " + 3600, " + key + " + 5400, 1800, 0);" +
               "INSERT INTO exlog (dt, movenum, ex, ttltm, ttlcal, dstunit) VALUES (" + key +
               ", 1, 31, 1800, 0, 1);";
    kvtest::storeTemplateWith(file->pathDb(), sql);
    const auto leftOut = UserDbImportBounds::removeImplausible(file->pathDb());
    ASSERT_TRUE(leftOut);
    ASSERT_EQ(leftOut->values, 1);

    KVModel kv(7, file, std::string(KV_BUNDLE_DIR) + "/kvstr.db3", KV_BUNDLE_DIR);
    kv.openUDbWithOptions(KVModel::OpenUpgrade | KVModel::OpenMsrCache);
    const auto stored = [&](double key) {
        return kv.log().exlogELDay(fromDbTimeOfStart(key), nullptr);
    };
    EXPECT_EQ(stored(800000000)->ttlcal, 0);
    auto later = stored(810000000);
    auto reckoned = stored(810000000);
    kv.log().exlogReckonCopy(*reckoned);
    EXPECT_GT(reckoned->ttlcal, 0);
    EXPECT_EQ(later->ttlcal, reckoned->ttlcal);
}

TEST(UserDbImportBounds, WhatIsNoUserDatabaseIsNotWritten) {
    TempDir dir;
    EXPECT_EQ(UserDbImportBounds::removeImplausible(dir / "missing.db3"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir / "missing.db3"));
}
