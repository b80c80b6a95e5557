// Consistency of the built-in content across the bundle's databases: every name the
// localisation copies exists in every language, links point at existing rows, and every MET
// code an exercise or routine day names is in the dictionary.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/resources/BundleDb.h"

namespace {

using kvtest::BundleDb;
using kvtest::bundlePath;

// Each entry is the folder of one language's kvstr.db3. The tests below loop over this list, so a
// language added here is checked at once for both its record names and its tips.
const char* const kLanguages[] = {"en", "ru", "es", "ja", "fr", "de"};

// Empty pieces are dropped and repeats collapse: "02050,,02050" gives the single entry "02050",
// and an empty text gives an empty set, so an exercise without codes adds nothing to the check.
std::set<std::string> split(const std::string& text, char sep) {
    std::set<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, sep);)
        if (!part.empty()) parts.insert(part);
    return parts;
}

// Key queries of the strings database, each matched by the same query on its source.
const struct {
    // Runs on every copy of kvstr.db3; its values must be the same set as those of the source
    // query. Where a key has two parts they are joined with '/', so that one column can hold it.
    const char* strings;
    const char* source;  // on the template (kv.db3) or the dictionary (kvdic.db3)
    const char* sourceDb;
} kLocalised[] = {
    {"SELECT id FROM muscle", "SELECT id FROM muscle", "kv.db3"},
    {"SELECT id FROM exercise", "SELECT id FROM exercise WHERE id > 0", "kv.db3"},
    {"SELECT id FROM workout", "SELECT id FROM workout WHERE id > 0", "kv.db3"},
    {"SELECT wk || '/' || num FROM wday", "SELECT wk || '/' || num FROM wday WHERE wk > 0",
     "kv.db3"},
    {"SELECT code FROM metgrp", "SELECT code FROM metgrp", "kvdic.db3"},
    {"SELECT code FROM metitem", "SELECT code FROM metitem", "kvdic.db3"},
};

// The comparison is between whole sets, so a copy fails both when it lacks a built-in record and
// when it names one that the source does not have.
TEST(BundleContent, StringsOfEveryLanguageNameEveryBuiltInRecord) {
    // The copy at the top of the bundle folder is checked along with those in the language
    // folders, which makes seven files for six languages.
    std::vector<std::string> files = {"kvstr.db3"};
    for (auto lang : kLanguages) files.push_back(std::string(lang) + "/kvstr.db3");
    for (const auto& q : kLocalised) {
        BundleDb source(bundlePath(q.sourceDb));
        const auto expected = source.columnSet(q.source);
        // A failed source query also answers an empty set, and two empty sets would compare equal,
        // so the test stops here rather than go on with nothing to compare.
        ASSERT_FALSE(expected.empty()) << q.source;
        for (const auto& file : files) {
            BundleDb db(bundlePath(file));
            EXPECT_EQ(db.columnSet(q.strings), expected) << file << ": " << q.strings;
        }
    }
    // Matching keys do not prove that there is a text beside them, so this second pass looks for
    // rows whose text is NULL or empty.
    for (const auto& file : files) {
        BundleDb db(bundlePath(file));
        for (const char* table : {"muscle", "exercise", "workout", "metgrp", "metitem"}) {
            EXPECT_EQ(db.integer(std::string("SELECT COUNT(*) FROM ") + table +
                                 " WHERE name IS NULL OR name = ''"),
                      0)
                << file << " " << table;
        }
        // Routine days keep their text in descr instead of name, which is why this table is not
        // part of the loop above.
        EXPECT_EQ(db.integer("SELECT COUNT(*) FROM wday WHERE descr IS NULL OR descr = ''"), 0);
    }
}

TEST(BundleContent, TipsAreNumberedFromOneWithoutGaps) {
    // One reference set for each tip table, 0 for ftip and 1 for mtip, filled by the first
    // language and compared with all the later ones.
    std::set<std::string> ids[2];
    for (auto lang : kLanguages) {
        BundleDb db(bundlePath(std::string(lang) + "/kvstr.db3"));
        int t = 0;
        for (const char* table : {"ftip", "mtip"}) {
            const std::string from = std::string(" FROM ") + table;
            const long long count = db.integer("SELECT COUNT(*)" + from);
            EXPECT_GE(count, 5) << lang << " " << table;
            EXPECT_EQ(db.integer("SELECT MIN(id)" + from), 1) << lang << " " << table;
            // With distinct ids starting at 1, the highest id equals the row count only when none
            // is skipped: ids 1, 2, 4 give a count of 3 but a maximum of 4.
            EXPECT_EQ(db.integer("SELECT MAX(id)" + from), count) << lang << " " << table;
            EXPECT_EQ(db.integer("SELECT COUNT(*)" + from + " WHERE tip IS NULL OR tip = ''"), 0);
            auto set = db.columnSet("SELECT id" + from);
            if (ids[t].empty()) ids[t] = set;
            // The index moves to the next table here, after its last use for this one. It starts
            // again at 0 for each language, so the order of the table names must stay the same as
            // the order of the sets.
            EXPECT_EQ(set, ids[t++]) << lang << " " << table;
        }
    }
}

TEST(BundleContent, MuscleLinksAndTreeAreWhole) {
    BundleDb db(bundlePath("kv.db3"));
    // A grp of 0 marks a muscle at the top of the tree, which has no parent row to look for.
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM muscle WHERE grp <> 0 AND grp NOT IN "
                         "(SELECT id FROM muscle)"),
              0);
    // Each link row has two ends, and a row counts as broken when either its muscle or its
    // exercise is absent.
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM exms WHERE ms NOT IN (SELECT id FROM muscle) "
                         "OR ex NOT IN (SELECT id FROM exercise)"),
              0);
    // The muscle restore of built-in exercises expects every one of them to have links,
    // except the three general ones.
    EXPECT_EQ(db.column("SELECT id FROM exercise WHERE id > 0 AND id NOT IN "
                        "(SELECT ex FROM exms) ORDER BY id"),
              (std::vector<std::string>{"416", "417", "418"}));
    // The cardio list takes the first two children of cardio as high and low impact.
    EXPECT_EQ(db.column("SELECT id FROM muscle WHERE grp = 200 ORDER BY ordno LIMIT 2"),
              (std::vector<std::string>{"203", "204"}));
    // Each of these roots must have at least two direct children; deeper descendants are not
    // counted.
    for (const char* root : {"100", "200", "300"}) {
        EXPECT_GE(db.integer(std::string("SELECT COUNT(*) FROM muscle WHERE grp = ") + root), 2)
            << root;
    }
}

// Groups of the body map and of the default rest times: each is a top-level weights muscle
// that at least one weights exercise trains through it or a muscle below it.
TEST(BundleContent, BodyMapGroupsExistAndAreTrained) {
    const int groups[] = {30, 15, 17, 34, 9,  3,  2,  20, 28, 36, 12,
                          32, 31, 8,  11, 13, 24, 21, 22, 19, 26};
    // Both checks run on the same connection: first that the muscle exists at the top level, then
    // that something trains it.
    BundleDb db(bundlePath("kv.db3"));
    for (int group : groups) {
        const std::string id = std::to_string(group);
        EXPECT_EQ(db.integer("SELECT COUNT(*) FROM muscle WHERE grp = 0 AND id = " + id), 1) << id;
        // The recursive query starts with the group itself and keeps adding muscles whose grp is
        // already in the set, until it holds the whole subtree. UNION drops repeats, so the
        // recursion ends even if the links formed a loop. The count is of link rows, so an
        // exercise linked to two muscles of the group counts twice; only a result above zero
        // matters.
        const long long trained =
            db.integer("WITH RECURSIVE sub(id) AS (SELECT " + id +
                       " UNION SELECT m.id FROM muscle m JOIN sub ON m.grp = sub.id) "
                       "SELECT COUNT(*) FROM exms JOIN exercise e ON e.id = exms.ex "
                       "WHERE e.type = 2 AND exms.ms IN (SELECT id FROM sub)");
        EXPECT_GT(trained, 0) << "no weights exercise trains muscle group " << id;
    }
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM muscle WHERE id < 100 AND id IN "
                         "(100, 200, 300)"),
              0);
}

// Codes are gathered into one set from three places, the list below, the exercises and the routine
// days, and only then looked up, so a code used many times is reported once.
TEST(BundleContent, EveryNamedMetCodeIsInTheDictionary) {
    BundleDb dic(bundlePath("kvdic.db3"));
    const auto codes = dic.columnSet("SELECT code FROM metitem");
    BundleDb db(bundlePath("kv.db3"));

    // These codes are looked up even when no exercise or routine day names them. They are text,
    // since the leading zero is part of the code.
    std::set<std::string> used = {"03015", "02100", "15733", "02052", "02050", "02054",
                                  "02040", "02035", "02062", "02060", "02061"};
    for (auto& row : db.rows("SELECT id, type, conf FROM exercise")) {
        std::vector<std::string> parts;
        std::istringstream in(row[2]);
        // The conf text has three fields separated by tabs, the second being a comma-separated
        // list of codes. getline gives no piece after a final tab, so "a<tab>b<tab>" yields two
        // parts and fails the count below: the third field must not be empty.
        for (std::string f; std::getline(in, f, '\t');) parts.push_back(f);
        ASSERT_EQ(parts.size(), 3u) << "conf of exercise " << row[0];
        // Only exercises of type 2 may leave the code list empty; every other type has to name at
        // least one code.
        if (row[1] != "2") {
            EXPECT_FALSE(parts[1].empty()) << "exercise " << row[0];
        }
        for (auto& code : split(parts[1], ',')) {
            EXPECT_EQ(code.size(), 5u) << "exercise " << row[0] << " code '" << code << "'";
            used.insert(code);
        }
    }
    // The day's code is padded with zeros to five digits to match the dictionary's text, so 2050
    // is looked up as "02050".
    for (auto& code : db.column("SELECT DISTINCT printf('%05d', metcode) FROM wday"))
        used.insert(code);
    for (const auto& code : used) EXPECT_TRUE(codes.count(code)) << "missing MET code " << code;

    const auto groups = dic.columnSet("SELECT code FROM metgrp");
    EXPECT_TRUE(groups.count("14"));
    // The first two characters of an item's code are the code of its group: "02050" belongs to
    // group "02".
    EXPECT_EQ(dic.integer("SELECT COUNT(*) FROM metitem WHERE substr(code, 1, 2) NOT IN "
                          "(SELECT code FROM metgrp)"),
              0);
    // Speed variants hang under a top-level activity; walking, running and cycling have them.
    EXPECT_EQ(dic.integer("SELECT COUNT(*) FROM metitem v WHERE parent <> '' AND NOT EXISTS "
                          "(SELECT 1 FROM metitem p WHERE p.code = v.parent AND p.parent = '')"),
              0);
    // Each of these activities needs at least five variants with a speed above zero.
    for (const char* parent : {"17160", "12150", "01015"}) {
        EXPECT_GE(dic.integer(std::string("SELECT COUNT(*) FROM metitem WHERE parent = '") +
                              parent + "' AND speed > 0"),
                  5)
            << parent;
    }
}

TEST(BundleContent, BuiltInRoutinesAreWhole) {
    BundleDb db(bundlePath("kv.db3"));
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM workout WHERE id = 3001"), 1);
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM wmove WHERE ex NOT IN (SELECT id FROM exercise)"),
              0);
    // Sets, moves and days form a chain without shared ids: a set finds its move by routine, day
    // number and move number, and a move finds its day by routine and day number. Renumbering a
    // day or a move therefore means renumbering the rows below it as well.
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM wset s WHERE NOT EXISTS (SELECT 1 FROM wmove m "
                         "WHERE m.wk = s.wk AND m.daynum = s.daynum AND m.num = s.movenum)"),
              0);
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM wmove m WHERE NOT EXISTS (SELECT 1 FROM wday d "
                         "WHERE d.wk = m.wk AND d.num = m.daynum)"),
              0);
    // Days, moves and sets are numbered 1..n.
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM (SELECT wk FROM wday GROUP BY wk "
                         "HAVING MIN(num) <> 1 OR MAX(num) <> COUNT(*))"),
              0);
    // Move numbers start again in every day, and set numbers in every move, so the grouping covers
    // the whole key of the parent. A group numbered 2, 3 is caught by its minimum, and one
    // numbered 1, 3 by its maximum against a count of 2.
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM (SELECT 1 FROM wmove GROUP BY wk, daynum "
                         "HAVING MIN(num) <> 1 OR MAX(num) <> COUNT(*))"),
              0);
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM (SELECT 1 FROM wset GROUP BY wk, daynum, movenum "
                         "HAVING MIN(setnum) <> 1 OR MAX(setnum) <> COUNT(*))"),
              0);
    // The built-in content must include at least one move with supset above zero and one routine
    // with pstype above zero.
    EXPECT_GT(db.integer("SELECT COUNT(*) FROM wmove WHERE supset > 0"), 0);
    EXPECT_GT(db.integer("SELECT COUNT(*) FROM workout WHERE pstype > 0"), 0);
}

// Ids that the code relies on: the cardio exercises of the MET map, the dumbbell exercises of
// the weight correction, the general exercises without muscles and the first exercise.
TEST(BundleContent, BuiltInExercisesTheCodeNamesExist) {
    // Each entry pairs an exercise type with the ids that must have it. The general exercises are
    // split between the two: 416 and 417 are of type 4, 418 is of type 2.
    const struct {
        int type;
        std::vector<int> ids;
    } groups[] = {
        {4, {24,  25,  26,  27,  29,  30,  31,  32,  33,  34,  35,  37,  38,  39,  40,  41,  42,
             43,  44,  342, 343, 344, 345, 346, 376, 377, 378, 379, 380, 382, 383, 384, 385, 386,
             387, 388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 403,
             404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417}},
        {2, {125, 341, 128, 48,  197, 53,  80,  248, 199, 50,  52,  74,  14,  76,
             104, 274, 318, 131, 155, 149, 83,  98,  105, 319, 307, 375, 261, 262,
             99,  156, 46,  79,  200, 219, 224, 353, 355, 356, 418, 1}},
    };
    BundleDb db(bundlePath("kv.db3"));
    for (const auto& group : groups) {
        for (int id : group.ids) {
            // Comparing with a list of one value covers two cases: a missing id answers an empty
            // list, and an exercise of another type answers a different value.
            EXPECT_EQ(db.column("SELECT type FROM exercise WHERE id = " + std::to_string(id)),
                      std::vector<std::string>{std::to_string(group.type)})
                << "exercise " << id;
        }
    }
}

// Built-in records carry uids so that copies between user files match them.
TEST(BundleContent, BuiltInUidsAreSetAndUnique) {
    BundleDb db(bundlePath("kv.db3"));
    for (const char* table : {"exercise", "workout", "wday"}) {
        const std::string t = table;
        // A uid of 0 counts as not set. A NULL would not match this condition, but COUNT(DISTINCT
        // uid) leaves NULLs out while COUNT(*) does not, so the next check fails on it. Uids are
        // compared within one table, not across the three.
        EXPECT_EQ(db.integer("SELECT COUNT(*) FROM " + t + " WHERE uid = 0"), 0) << t;
        EXPECT_EQ(db.integer("SELECT COUNT(DISTINCT uid) FROM " + t),
                  db.integer("SELECT COUNT(*) FROM " + t))
            << t;
    }
}

}  // namespace
