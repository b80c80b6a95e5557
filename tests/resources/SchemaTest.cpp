// The resource databases declare the tables and columns the data layer reads and writes, in
// the order its statements use them (several write rows by position).

#include <gtest/gtest.h>

#include <sstream>

#include "tests/resources/BundleDb.h"

namespace {

// One expected table: the database's path below the bundle folder, the table's name and its
// columns. Each value becomes a test of its own.
struct TableShape {
    const char* db;
    const char* table;
    const char* columns;  // space-separated, in declared order; "cnt*" stands for the 80 counts
};

// Splits at any run of white space, so the double space before "cnt*" in the list below adds no
// empty name.
std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        if (w != "cnt*") {
            out.push_back(w);
            continue;
        }
        // The counts come in two runs of forty, cnt0 to cnt39 and then cnt100 to cnt139, in that
        // order.
        for (int g : {0, 100})
            for (int i = 0; i < 40; ++i) out.push_back("cnt" + std::to_string(g + i));
    }
    return out;
}

// This list and the three after it are each used twice, for a routine table and for its "edt_"
// twin. Both must therefore have the same columns in the same order, and a column added here is
// expected in both.
const char* const kWorkout =
    "id uid name split ordno equip diff price pstype wtype wtsets wtrepsfrom wtrepsto";
const char* const kWday = "wk num color descr uid rem dt metcode";
// The pieces are joined by the compiler with nothing in between, so the space at the end of each
// piece is needed: without it "ttlcal" and "caltype" would be read as one column.
const char* const kWmove =
    "wk daynum num ex supset supsetopt color ttlwgt ttlrep ttldst ttltm tmstart tmend ttlcal "
    "caltype flags hravg hrmax angle dstunit wgtunit rem dt";
// From movenum on, these are the same columns in the same order as in exlogset below, which has dt
// in place of wk and daynum.
const char* const kWset =
    "wk daynum movenum setnum settype color reps weight rest dst tm cal caltype flags hravg "
    "hrmax angle note";

// The eight tables of kvstr.db3 are listed for the copy at the top and again for each of the six
// language folders, so a change to one of them has to be made in seven places.
const TableShape kShapes[] = {
    {"kv.db3", "dbprops", "name value"},
    {"kv.db3", "muscle", "id name nic grp expand descr ordno"},
    {"kv.db3", "exercise",
     "id uid name names type tweight tuse tiso diff media price logsets logvals bdypcnt wgtx2 "
     "descr conf"},
    {"kv.db3", "exms", "ex ms lvl opt"},
    {"kv.db3", "exgoal", "ex msr startval startdt shortval shortdt longval longdt"},
    {"kv.db3", "expic", "ex pic ord md5"},
    {"kv.db3", "exmvi", "ex mvi ord kind url"},
    {"kv.db3", "exfavgrp", "id name ordno"},
    {"kv.db3", "exfav", "fav ex exnum"},
    {"kv.db3", "wkfavgrp", "id name ordno"},
    {"kv.db3", "wkfav", "fav wk wknum"},
    {"kv.db3", "notes", "id dt note md5"},
    {"kv.db3", "setcolors", "dt color descr"},
    {"kv.db3", "wklog",
     "dt title subtitle color wduid sduid duid tmstart tmend ttltm metcode ttlcal rem hr gps"},
    {"kv.db3", "exlog",
     "dt movenum supset supsetopt color ex orm ormact ttlwgt minwgt maxwgt ttlrep minrep maxrep "
     "ttldst mindst maxdst ttltm mintm maxtm tmstart tmend ttlcal caltype flags hravg hrmax "
     "angle dstunit wgtunit descr links"},
    {"kv.db3", "exlogset",
     "dt movenum setnum settype color reps weight rest dst tm cal caltype flags hravg hrmax "
     "angle note"},
    {"kv.db3", "workout", kWorkout},
    {"kv.db3", "wday", kWday},
    {"kv.db3", "wmove", kWmove},
    {"kv.db3", "wset", kWset},
    {"kv.db3", "edt_workout", kWorkout},
    {"kv.db3", "edt_wday", kWday},
    {"kv.db3", "edt_wmove", kWmove},
    {"kv.db3", "edt_wset", kWset},
    {"kv.db3", "sch", "id stype"},
    {"kv.db3", "schwk", "sch wk"},
    {"kv.db3", "schday", "uid sch num wduid1 wduid2 wduid3 wduid4"},
    {"kv.db3", "msr", "dt idn val units src conf"},
    {"kv.db3", "msrgoal", "msr startval startdt shortval shortdt longval longdt"},
    {"kv.db3", "msrpic", "id msr dt ordno note md5"},
    {"kvdic.db3", "metgrp", "code name fit"},
    {"kvdic.db3", "metitem", "code met fit parent speed"},
    {"kvteam.db3", "teamexsum", "ex var val team  cnt*"},
    {"kvteam.db3", "teammsrsum", "var val team  cnt*"},
    {"kvhr.db3", "hr", "dtstart dtend val vals"},
    {"gps.db3", "gps", "dtstart dtend lat lon alt vals"},
    {"kvstr.db3", "muscle", "id name nic"},
    {"kvstr.db3", "exercise", "id name"},
    {"kvstr.db3", "workout", "id name"},
    {"kvstr.db3", "wday", "wk num descr"},
    {"kvstr.db3", "metgrp", "code name"},
    {"kvstr.db3", "metitem", "code name"},
    {"kvstr.db3", "ftip", "id tip"},
    {"kvstr.db3", "mtip", "id tip"},
    {"en/kvstr.db3", "muscle", "id name nic"},
    {"en/kvstr.db3", "exercise", "id name"},
    {"en/kvstr.db3", "workout", "id name"},
    {"en/kvstr.db3", "wday", "wk num descr"},
    {"en/kvstr.db3", "metgrp", "code name"},
    {"en/kvstr.db3", "metitem", "code name"},
    {"en/kvstr.db3", "ftip", "id tip"},
    {"en/kvstr.db3", "mtip", "id tip"},
    {"ru/kvstr.db3", "muscle", "id name nic"},
    {"ru/kvstr.db3", "exercise", "id name"},
    {"ru/kvstr.db3", "workout", "id name"},
    {"ru/kvstr.db3", "wday", "wk num descr"},
    {"ru/kvstr.db3", "metgrp", "code name"},
    {"ru/kvstr.db3", "metitem", "code name"},
    {"ru/kvstr.db3", "ftip", "id tip"},
    {"ru/kvstr.db3", "mtip", "id tip"},
    {"es/kvstr.db3", "muscle", "id name nic"},
    {"es/kvstr.db3", "exercise", "id name"},
    {"es/kvstr.db3", "workout", "id name"},
    {"es/kvstr.db3", "wday", "wk num descr"},
    {"es/kvstr.db3", "metgrp", "code name"},
    {"es/kvstr.db3", "metitem", "code name"},
    {"es/kvstr.db3", "ftip", "id tip"},
    {"es/kvstr.db3", "mtip", "id tip"},
    {"ja/kvstr.db3", "muscle", "id name nic"},
    {"ja/kvstr.db3", "exercise", "id name"},
    {"ja/kvstr.db3", "workout", "id name"},
    {"ja/kvstr.db3", "wday", "wk num descr"},
    {"ja/kvstr.db3", "metgrp", "code name"},
    {"ja/kvstr.db3", "metitem", "code name"},
    {"ja/kvstr.db3", "ftip", "id tip"},
    {"ja/kvstr.db3", "mtip", "id tip"},
    {"fr/kvstr.db3", "muscle", "id name nic"},
    {"fr/kvstr.db3", "exercise", "id name"},
    {"fr/kvstr.db3", "workout", "id name"},
    {"fr/kvstr.db3", "wday", "wk num descr"},
    {"fr/kvstr.db3", "metgrp", "code name"},
    {"fr/kvstr.db3", "metitem", "code name"},
    {"fr/kvstr.db3", "ftip", "id tip"},
    {"fr/kvstr.db3", "mtip", "id tip"},
    {"de/kvstr.db3", "muscle", "id name nic"},
    {"de/kvstr.db3", "exercise", "id name"},
    {"de/kvstr.db3", "workout", "id name"},
    {"de/kvstr.db3", "wday", "wk num descr"},
    {"de/kvstr.db3", "metgrp", "code name"},
    {"de/kvstr.db3", "metitem", "code name"},
    {"de/kvstr.db3", "ftip", "id tip"},
    {"de/kvstr.db3", "mtip", "id tip"},
};

// Has no state of its own; it only ties the test below to its parameter type.
class ResourceSchema : public testing::TestWithParam<TableShape> {};

// The comparison is by position and length, so a column that is moved, missing or extra fails,
// while declared types are not looked at. A table that does not exist answers an empty list and
// fails too.
TEST_P(ResourceSchema, DeclaresColumnsInOrder) {
    const auto& shape = GetParam();
    kvtest::BundleDb db(kvtest::bundlePath(shape.db));
    // Without a connection the column list would be empty, and the comparison would only add a
    // second, misleading failure.
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(db.tableColumns(shape.table), words(shape.columns))
        << shape.db << " table " << shape.table;
}

// Names each test after its database and table, so a failure shows which one is wrong. The names
// must be unique within the suite, so the same table may not be listed twice for one database.
INSTANTIATE_TEST_SUITE_P(Bundle, ResourceSchema, testing::ValuesIn(kShapes), [](const auto& info) {
    std::string name = std::string(info.param.db) + "_" + info.param.table;
    // gtest accepts only letters, digits and underscores here: "en/kvstr.db3" with "muscle"
    // becomes "en_kvstr_db3_muscle". The cast is needed because isalnum is undefined for negative
    // char values.
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Comparing with a list of one value requires exactly one row for the name. A change to the
// template's version has to be repeated here.
TEST(UserTemplate, StartsAtVersion79WithEmptyLanguage) {
    kvtest::BundleDb db(kvtest::bundlePath("kv.db3"));
    EXPECT_EQ(db.column("SELECT value FROM dbprops WHERE name = 'version'"),
              std::vector<std::string>{"79"});
    // The row must exist with an empty value; a missing row would answer an empty list, which is
    // not the same as a list holding one empty text.
    EXPECT_EQ(db.column("SELECT value FROM dbprops WHERE name = 'lang'"),
              std::vector<std::string>{""});
    // Only the presence of a single row is checked here, not its value.
    EXPECT_EQ(db.integer("SELECT COUNT(*) FROM dbprops WHERE name = 'msrinfo'"), 1);
}

}  // namespace
