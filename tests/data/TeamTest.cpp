/*
 * Checks the comparison data, which is read from gzip text files into a small SQLite database and
 * then queried by gender, age and team. A file holds records that end with a semicolon, have
 * comma-separated fields and close with up to 80 counts joined by tildes. Opening an exercise or
 * the measurements replaces the table's content with that file, all of it or nothing if reading or
 * inserting fails, while a malformed record is merely skipped. The queries depend on the file
 * opened last and give empty results once the database is closed. The tests write their own files
 * and an empty template database.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A count column is named gender * 100 + age bucket, so the names run from cnt0 to cnt39 and from
// cnt100 to cnt139 with a gap between.
std::string countColumns() {
    std::string columns;
    for (int g = 0; g < 2; ++g) {
        for (int b = 0; b < 40; ++b) columns += ", cnt" + std::to_string(g * 100 + b) + " INTEGER";
    }
    return columns;
}

// The counts of one record: `n` counts, every one 0 except those given (column number -> count).
std::string counts(std::vector<std::pair<int, int>> set, int n = 80) {
    std::vector<int> values(80, 0);
    // Closes the gap in the column names: 39 stays at position 39, 100 moves to 40 and 139 to 79.
    // With a smaller n the text ends early, and a count set beyond n is left out.
    for (auto [column, count] : set) values[column < 100 ? column : column - 60] = count;
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "~" : "") + std::to_string(values[i]);
    return text;
}

class Team : public ::testing::Test {
  protected:
    // The model already exists at this point but has been given only folder paths; the template
    // must be in place before the first cmpOpenDb.
    void SetUp() override {
        fs::create_directories(dir / "res");
        fs::create_directories(dir / "docs" / "kvteam");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "res" / "kvteam.db3").c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE teamexsum (ex INTEGER, var INTEGER, val REAL, team INTEGER" +
            countColumns() +
            ");"
            "CREATE TABLE teammsrsum (var INTEGER, val REAL, team INTEGER" +
            countColumns() +
            ");"
            // Lets a test make an insert fail half-way through a file.
            "CREATE TRIGGER failing BEFORE INSERT ON teamexsum WHEN NEW.val = 666 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    void writeGz(const std::string& name, const std::string& text) {
        auto gz = gzipDeflate({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        // An ASSERT in a helper returns from the helper alone, so the test body would go on
        // without the file being written.
        ASSERT_TRUE(gz);
        writeRaw(name, std::string(gz->begin(), gz->end()));
    }

    void writeRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / "docs" / "kvteam" / name, std::ios::binary) << bytes;
    }

    // Runs on the comparison database instead of the model's main one; -1 tells a failed query
    // from a count of 0.
    int teamInt(const std::string& sql) {
        return kv.sqlInt(sql, -1, nullptr, kv.comparison().dbTeam());
    }

    kvtest::TempDir dir;
    KVModel kv{1, std::make_shared<KVFileInfo>(0, (dir / "docs").string()), "",
               (dir / "res").string()};
};

TEST_F(Team, ExerciseFileFillsTableWithVariablesOfCodes) {
    // The fields are exercise, code, value, team and counts. A line break after a semicolon does
    // no harm to the next record.
    writeGz("kvteam_ex7.txt.gz", "7,0,100.5,2," + counts({{39, 4}, {21, 1}}) + ";\n7,3,50,2," +
                                     counts({{139, 2}}) + ";7,29,80,0," + counts({{0, 1}}) +
                                     ";7,30,1,0," + counts({{0, 1}}) + ";7,4,9,0," +
                                     counts({{39, 1}}));
    kv.comparison().cmpOpenDb(7);
    ASSERT_NE(kv.comparison().dbTeam(), nullptr);
    EXPECT_TRUE(fs::exists(dir / "docs" / "kvteam.db3"));
    // Code 30 is unknown and the record without its ";" is lost.
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum"), 3);
    // The stored variable is not the code of the file: code 3 becomes 12 and code 29 becomes 80.
    EXPECT_EQ(teamInt("SELECT var FROM teamexsum WHERE val=50"), 12);
    EXPECT_EQ(teamInt("SELECT var FROM teamexsum WHERE val=80"), 80);
    EXPECT_EQ(teamInt("SELECT cnt21 FROM teamexsum WHERE val=100.5"), 1);
    EXPECT_EQ(teamInt("SELECT cnt139 FROM teamexsum WHERE val=50"), 2);

    writeGz("kvteam_ex8.txt.gz", "8,1,3,0," + counts({{39, 1}}) + ";");
    kv.comparison().cmpOpenDb(8);
    // The three rows of exercise 7 are gone, so a table never mixes two exercises.
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum"), 1);
    EXPECT_EQ(teamInt("SELECT ex FROM teamexsum"), 8);
}

TEST_F(Team, MalformedRecordsAreSkippedAndShortOnesInheritNothing) {
    // The first record fills cnt5 and cnt139 so that values left over from it would show up in the
    // short record at the end.
    std::string full = counts({{5, 9}, {139, 9}});
    writeGz("kvteam_ex1.txt.gz",
            "1,0,10,0," + full + ";" +          // kept
                "1,0,11,0,0,0," + full + ";" +  // too many fields
                "1,0,12," + full + ";" +        // too few
                "1,0,nan,0," + full + ";" + "1,0,inf,0," + full + ";" + "1,-1,13,0," + full + ";" +
                "1,0,14,0,3~4;");  // short record: kept, the rest of its counts empty
    kv.comparison().cmpOpenDb(1);
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum"), 2);
    EXPECT_EQ(teamInt("SELECT cnt1 FROM teamexsum WHERE val=14"), 4);
    // The short record sets cnt0 and cnt1 alone. A NULL count is not greater than 0, so the
    // condition holds for empty columns as well as for zeros.
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum WHERE val=14 AND (cnt5>0 OR cnt139>0)"), 0);
}

TEST_F(Team, OverLongFieldsAndOutOfRangeNumbersRefuseTheirRecord) {
    std::string full = counts({{5, 9}});
    // A hundred thousand separators go far beyond the five fields and 80 counts of a proper
    // record.
    std::string many(100000, ',');
    writeGz("kvteam_ex1.txt.gz",
            "1,0,10,0," + full + ";" +                                  // kept
                "1,0,20,0," + full + std::string(100000, '~') + ";" +   // a field far too long
                "1,0,21,0" + many + ";" +                               // far too many fields
                "1,0,1e999,0," + full + ";" +                           // a value out of range
                "1,0,23,0," + counts({{5, 9}}, 79) + "~99999999999;" +  // a count out of range
                "1,0,24,0," + full + ";");                              // kept
    kv.comparison().cmpOpenDb(1);
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum"), 2);
    // The record after the four refused ones is intact, so reading picks up again at the next
    // semicolon.
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum WHERE val IN (10, 24) AND cnt5=9"), 2);
}

TEST_F(Team, DamagedOrShortFilesLeaveTableEmptyAndAreNotReadable) {
    std::string good = "9,0,1,0," + counts({{39, 1}}) + ";9,0,2,0," + counts({{39, 1}}) + ";";
    auto gz = gzipDeflate({reinterpret_cast<const std::uint8_t*>(good.data()), good.size()});
    std::string whole(gz->begin(), gz->end());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut", whole.substr(0, whole.size() / 2)},
        {"not gzip", "plain text that is no gzip stream;"},
        {"corrupt", whole.substr(0, 12) + std::string(whole.size() - 12, 'x')},
        {"missing", ""},
    };
    const fs::path file = dir / "docs" / "kvteam" / "kvteam_ex9.txt.gz";
    for (const Case& c : cases) {
        // Each round starts from a good file and two loaded rows, so the later count of 0 shows
        // that a bad file also clears what was there before.
        writeGz("kvteam_ex9.txt.gz", good);
        EXPECT_TRUE(ComparisonStore::cmpFileReadable(file));
        kv.comparison().cmpOpenDb(9);
        ASSERT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum"), 2) << c.what;
        if (c.bytes.empty()) {
            fs::remove(dir / "docs" / "kvteam" / "kvteam_ex9.txt.gz");
        } else {
            writeRaw("kvteam_ex9.txt.gz", c.bytes);
        }
        fnd::LogCapture log;
        EXPECT_FALSE(ComparisonStore::cmpFileReadable(file)) << c.what;
        // Opening the same exercise again reads the file anew and does not rely on the rows
        // already loaded.
        kv.comparison().cmpOpenDb(9);
        EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum"), 0) << c.what;
    }
    writeGz("kvteam_ex9.txt.gz", "9,0,1;");  // under 11 bytes
    EXPECT_FALSE(ComparisonStore::cmpFileReadable(file));
    kv.comparison().cmpOpenDb(9);
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum"), 0);
}

TEST_F(Team, FailedInsertLeavesNoPartOfTheFile) {
    // The middle record has the value 666, which the trigger refuses. The record before it was
    // already inserted and has to be undone with it.
    writeGz("kvteam_ex2.txt.gz", "2,0,1,0," + counts({{39, 1}}) + ";2,0,666,0," +
                                     counts({{39, 1}}) + ";2,0,3,0," + counts({{39, 1}}) + ";");
    fnd::LogCapture log;
    kv.comparison().cmpOpenDb(2);
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teamexsum"), 0);
    EXPECT_TRUE(log.contains("Error: failed to modify database data with message 'refused'."));
}

TEST_F(Team, QueriesByGenderAgeAndTeam) {
    // Columns below 100 belong to gender 0 and those from 100 to gender 1, so the third record
    // alone has counts for gender 1, in buckets 39 and 22.
    writeGz("kvteam_ex3.txt.gz", "3,0,100,1," + counts({{39, 3}, {19, 2}, {33, 1}}) +
                                     ";3,0,110,1," + counts({{39, 1}, {18, 1}}) + ";3,0,120,2," +
                                     counts({{139, 1}, {122, 1}}) + ";3,1,100,1," +
                                     counts({{39, 1}, {20, 1}}) + ";");
    kv.comparison().cmpOpenDb(3);
    EXPECT_EQ(kv.comparison().cmpGendersForEx(3, 0), (std::vector<int>{0, 1}));
    // The record with code 1 has no counts for gender 1, and exercise 4 is not loaded, so the next
    // answer is empty.
    EXPECT_EQ(kv.comparison().cmpGendersForEx(3, 1), (std::vector<int>{0}));
    EXPECT_EQ(kv.comparison().cmpGendersForEx(4, 0), (std::vector<int>{}));
    // Age 30 lies in buckets 18, 19, 21, 22, 23, 32, 33 and 39; bucket 20 (35-40) is not one.
    EXPECT_EQ(kv.comparison().cmpAgesForEx(3, 0, 0, 30), (std::vector<int>{18, 19, 33, 39}));
    EXPECT_EQ(kv.comparison().cmpAgesForEx(3, 0, 1, 30), (std::vector<int>{22, 39}));
    // That record also has a count in bucket 20, which does not cover age 30 and is left out.
    EXPECT_EQ(kv.comparison().cmpAgesForEx(3, 1, 0, 30), (std::vector<int>{39}));
    // An age outside all buckets gives nothing, not even bucket 39.
    EXPECT_EQ(kv.comparison().cmpAgesForEx(3, 0, 0, 1000), (std::vector<int>{}));
    // The arguments after the exercise and variable are gender, team and bucket. The result maps a
    // value to its count: 100 to 3 and 110 to 1, while 120 is missing because it belongs to team
    // 2.
    EXPECT_EQ(kv.comparison().cmpValsForEx(3, 0, 0, 1, 39),
              (std::map<double, int>{{100, 3}, {110, 1}}));
    EXPECT_EQ(kv.comparison().cmpValsForEx(3, 0, 1, 2, 22), (std::map<double, int>{{120, 1}}));

    fnd::LogCapture log;
    // Genders other than 0 and 1 and buckets above 39 have no column. The empty log shows that
    // they are turned away without running a statement that would fail.
    EXPECT_FALSE(kv.comparison().hasGender(2, 3, 0));
    EXPECT_TRUE(kv.comparison().cmpAgesForEx(3, 0, 2, 30).empty());
    EXPECT_TRUE(kv.comparison().cmpValsForEx(3, 0, 0, 1, 40).empty());
    EXPECT_TRUE(kv.comparison().cmpValsForEx(3, 0, -1, 1, 39).empty());
    EXPECT_TRUE(log.lines().empty());

    kv.comparison().cmpCloseDb();
    EXPECT_EQ(kv.comparison().dbTeam(), nullptr);
    EXPECT_TRUE(kv.comparison().cmpGendersForEx(3, 0).empty());
    EXPECT_TRUE(kv.comparison().cmpValsForEx(3, 0, 0, 1, 39).empty());
}

TEST_F(Team, MeasurementFileHasFourFields) {
    // The fields here are variable, value, team and counts, with no exercise in front. The second
    // record has six fields and is skipped.
    writeGz("kvteam_msr.txt.gz",
            "0,80.5,0," + counts({{139, 2}, {119, 2}}) + ";1,40,0,1,0," + counts({{39, 1}}) + ";");
    kv.comparison().cmpOpenDbMsr();
    EXPECT_EQ(teamInt("SELECT COUNT(*) FROM teammsrsum"), 1);
    EXPECT_EQ(kv.comparison().cmpGendersForMsrVar(0), (std::vector<int>{1}));
    // Columns 139 and 119 are buckets 39 and 19 of gender 1, and both cover age 30.
    EXPECT_EQ(kv.comparison().cmpAgesForMsrVar(0, 1, 30), (std::vector<int>{19, 39}));
    EXPECT_EQ(kv.comparison().cmpValsForMsrVar(0, 1, 0, 19), (std::map<double, int>{{80.5, 2}}));
}

}  // namespace
