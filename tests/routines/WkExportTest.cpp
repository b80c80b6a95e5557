/*
 * Exports routines as a routine file or as a page and looks inside the result. For a routine file
 * the exporter copies the user's database, trims the copy down to the chosen routine or day and
 * packs it with the pictures of its custom exercises. The fixture builds routines, unpacks each
 * archive into its own folder and queries the database in it through a second model, so the user's
 * model never leaves its file. The later tests make the trimming, the archive or the disk fail,
 * and check that the export is refused while the user's database stays open.
 */
#include "Classes/routines/WkExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/NotePic.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/NotificationCenter.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/DiskRoomVfs.h"
#include "tests/support/screens/TestScreenContext.h"

namespace fs = std::filesystem;

namespace {

// Routines of the user's own (and one built-in) exported from the user file of a test context;
// archives are unpacked again and their database queried through a model of its own.
class WkExportTest : public ::testing::Test {
  protected:
    WkExportTest() : ctx(KV_BUNDLE_DIR), exporter(ctx.context()) {
        kv().openUDbWithOptions(KVModel::OpenWkHeaders);
    }
    KVModel& kv() { return ctx.model(); }

    // Reads the routine back after the commit, so the tests export it as stored, with its ids and
    // uids. It is null if the commit failed.
    std::shared_ptr<Workout> mine(const std::vector<std::vector<int>>& shape) {
        auto stored = commitNewRoutine(kv(), "Mine", shape);
        return stored ? kv().routines().wkByIdn(stored->idn) : nullptr;
    }
    // A custom exercise with picture 1 (large and small files) used by the day's first move.
    int customWithPicture(Workout& wk, int dayInd) {
        auto ex = std::make_shared<Exercise>();
        ex->name = "Sled push";
        ex->exType = 2;
        ex->resetLogType();
        ex->decodeConf(std::nullopt);
        // Saving gives the exercise its id, which the picture records and file names after it
        // depend on, so it has to come first.
        EXPECT_TRUE(kv().exercises().exSave(*ex));
        auto pic = std::make_shared<ExPic>();
        pic->pic = 1;
        pic->md5 = "d1";
        EXPECT_TRUE(kv().exercises().exSavePics(ex->idn, {pic}));
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before any export reads it.
        std::ofstream(kv().exercises().exCustPicJpg(ex->idn, 1)) << "big";
        std::ofstream(fs::path(kv().fileInfo()->pathPics()) /
                      ExerciseStore::picFileName(ExerciseStore::PicFile::SmallJpg, ex->idn, 1))
            << "small";
        auto& move = *(*wk.days[static_cast<size_t>(dayInd)]->moves)[0];
        move.ex = ex;
        // The flag false writes the day to the stored routine and not to an edit copy.
        EXPECT_TRUE(kv().routines().wkReplaceDayInd(wk, false, dayInd));
        return ex->idn;
    }
    // Unpacks the archive into a folder of its own; the entry names, sorted.
    std::vector<std::string> unpack(const std::string& archive) {
        const fs::path to = fs::path(ctx.pathDbRoot()) / "unpacked";
        // A test may unpack several archives in turn; without this, entries of an earlier one
        // would turn up in the list of names.
        fs::remove_all(to);
        EXPECT_TRUE(KVZip::extract(archive, to.string()).ok);
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(to))
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), to).string());
        // The directory iterator gives no fixed order, so the names are sorted to be comparable
        // with a written list.
        std::sort(names.begin(), names.end());
        unpacked = std::make_shared<KVFileInfo>(7, ctx.pathDbRoot());
        EXPECT_TRUE(unpacked->checkOrMakePaths());
        // The database goes to the place where a file info of its own expects it, so that a model
        // can open it. Overwriting is needed because each unpack uses the same place.
        fs::copy_file(to / "kv.db3", unpacked->pathDb(), fs::copy_options::overwrite_existing);
        return names;
    }
    int inCopy(const std::string& sql) {
        KVModel other(0, unpacked, "", "");
        EXPECT_TRUE(other.switchToDb(unpacked->pathDb()));
        // The fallback of -99 cannot be taken for a count, so a query that yields nothing fails
        // the comparison.
        return other.sqlInt(sql, -99);
    }
    // The user's database is open and still the current file.
    void expectUserFileOpen(const std::shared_ptr<const KVFileInfo>& file) {
        EXPECT_EQ(kv().fileInfo(), file);
        EXPECT_TRUE(kv().db());
        // A query that finds at least one routine shows that the connection works, beyond the
        // handle being set.
        EXPECT_GE(kv().sqlInt("SELECT COUNT(*) FROM workout", -1), 1);
    }

    kvtest::TestScreenContext ctx;
    WkExport exporter;
    std::shared_ptr<KVFileInfo> unpacked;
};

TEST_F(WkExportTest, NamesAndDaysFollowTheChoice) {
    auto one = mine({{1, 1}});
    auto five = mine({{1}, {1}, {1, 1, 1}, {1}, {1}});
    ASSERT_TRUE(one && five);
    struct Case {
        std::shared_ptr<Workout> wk;
        // The day is an index from 0. Option 0 exports that day alone and option 1 the whole
        // routine.
        int day, option;
        std::string suffix;
        std::vector<int> wdays;
    } cases[] = {
        {one, 0, 0, "", {1}},
        {five, 2, 0, "_2", {1}},
        {five, 2, 1, "", {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix + " option " + std::to_string(c.option));
        auto file = exporter.exportFile(*c.wk, c.day, {1, c.option, false});
        ASSERT_TRUE(file);
        // The name gets the day index only when one day is taken out of several: day 2 of five
        // gives "_2", while the routine with a single day gets no suffix.
        EXPECT_EQ(file->name, "Kalvora_Routine_" + std::to_string(c.wk->idn) + c.suffix + ".kvr");
        EXPECT_EQ(unpack(file->path), std::vector<std::string>{"kv.db3"});
        EXPECT_EQ(inCopy("SELECT COUNT(*) FROM workout"), 1);
        EXPECT_EQ(inCopy("SELECT id FROM workout"), c.wk->idn);
        EXPECT_EQ(inCopy("SELECT COUNT(*) FROM wday"), static_cast<int>(c.wdays.size()));
        // A day exported alone is renumbered to 1, whatever its place was, while a whole routine
        // of five days keeps 1 to 5.
        EXPECT_EQ(inCopy("SELECT MAX(num) FROM wday"), c.wdays.back());
        if (c.suffix == "_2") {
            // The day keeps its uid although its number changes, and its three moves follow it to
            // day number 1.
            EXPECT_EQ(inCopy("SELECT uid FROM wday"), c.wk->days[2]->uid);
            EXPECT_EQ(inCopy("SELECT COUNT(*) FROM wmove WHERE daynum=1"), 3);
            EXPECT_NE(file->descr.find(fnd::localized("wkDayName")), std::string::npos);
        }
    }
    // Five days have the indexes 0 to 4, so 5 is refused, and the refusal is also passed on as a
    // cancel.
    EXPECT_FALSE(exporter.exportFile(*five, 5, {1, 0, false}));
    EXPECT_FALSE(ctx.callsNamed("cmpCancel").empty());
}

TEST_F(WkExportTest, ARoutineFileCarriesItsCustomExercisesAndNothingPrivate) {
    auto wk = mine({{1, 1}, {1}});
    ASSERT_TRUE(wk);
    // The custom exercise goes into the second day, which is the one exported below.
    const int used = customWithPicture(*wk, 1);
    auto unused = std::make_shared<Exercise>();
    unused->name = "Not in the routine";
    unused->exType = 2;
    unused->resetLogType();
    unused->decodeConf(std::nullopt);
    ASSERT_TRUE(kv().exercises().exSave(*unused));
    // Private rows of every kind.
    NotePic note;
    note.text = "private";
    ASSERT_TRUE(kv().noteSave(note));
    ASSERT_TRUE(kv().favourites().wkAddToFavorites(wk->idn, 0));
    ASSERT_TRUE(kv().favourites().exAddToFavorites(used, 0));
    ASSERT_TRUE(kv().sqlExecStatement("INSERT INTO msr (idn, dt, val) VALUES (0, 800000000, 80)"));
    ASSERT_TRUE(kv().dbProp("logmailemail", "me@example.org"));

    auto file = exporter.exportFile(*wk, 1, {1, 0, false});
    ASSERT_TRUE(file);
    const std::string big = fs::path(kv().exercises().exCustPicJpg(used, 1)).filename().string();
    const std::string small = ExerciseStore::picFileName(ExerciseStore::PicFile::SmallJpg, used, 1);
    EXPECT_EQ(unpack(file->path),
              (std::vector<std::string>{"kv.db3", "mexpics/" + big, "mexpics/" + small}));
    // Ids below 0 are custom exercises: only the one used by the exported day may remain. The
    // built-in ones, with ids above 0, stay in the file.
    EXPECT_EQ(inCopy("SELECT COUNT(*) FROM exercise WHERE id<0"), 1);
    EXPECT_EQ(inCopy("SELECT id FROM exercise WHERE id<0"), used);
    EXPECT_GT(inCopy("SELECT COUNT(*) FROM exercise WHERE id>0"), 100);
    for (const char* table : {"notes", "wkfav", "exfav", "msr", "exlog", "sch", "edt_workout"})
        EXPECT_EQ(inCopy(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    // The properties are cleared selectively: the mail address goes, but the version has to stay.
    EXPECT_EQ(inCopy("SELECT COUNT(*) FROM dbprops WHERE name='logmailemail'"), 0);
    EXPECT_EQ(inCopy("SELECT COUNT(*) FROM dbprops WHERE name='version'"), 1);

    // The routine copies from the file into another user file, its exercise with it.
    auto target = std::make_shared<KVFileInfo>(3, ctx.pathDbRoot());
    ASSERT_TRUE(target->checkOrMakePaths());
    fs::copy_file(fs::path(KV_BUNDLE_DIR) / "kv.db3", target->pathDb());
    KVModel received(0, unpacked, "", KV_BUNDLE_DIR);
    ASSERT_TRUE(received.switchToDb(unpacked->pathDb()));
    auto routine = received.routines().wkByIdn(wk->idn);
    ASSERT_TRUE(routine);
    // The result is the routine's id in the target file, and a negative one marks it as the user's
    // own.
    EXPECT_LT(received.copyWk(routine, target), 0);
    KVModel other(0, target, "", "");
    ASSERT_TRUE(other.switchToDb(target->pathDb()));
    EXPECT_EQ(other.sqlInt("SELECT COUNT(*) FROM exercise WHERE name='Sled push'", -1), 1);
    // The exported day had a single move, so exactly one arrives in the target.
    EXPECT_EQ(other.sqlInt("SELECT COUNT(*) FROM wmove WHERE wk<0", -1), 1);
}

TEST_F(WkExportTest, ABuiltInRoutineIsTrimmedTheSameWay) {
    std::shared_ptr<Workout> builtIn;
    for (const auto& hdr : kv().routines().wkHeaders())
        if (hdr->idn > 0 && !builtIn) builtIn = kv().routines().wkByIdn(hdr->idn);
    ASSERT_TRUE(builtIn);
    // An own routine is added so that the trimming has something besides the built-in one to
    // remove.
    ASSERT_TRUE(mine({{1}}));
    auto file = exporter.exportFile(*builtIn, 0, {1, 1, false});
    ASSERT_TRUE(file);
    unpack(file->path);
    EXPECT_EQ(inCopy("SELECT COUNT(*) FROM workout"), 1);
    EXPECT_EQ(inCopy("SELECT id FROM workout"), builtIn->idn);
    EXPECT_EQ(inCopy("SELECT COUNT(*) FROM wday"), static_cast<int>(builtIn->days.size()));
}

TEST_F(WkExportTest, ThePageIsZippedOnlyWhenSentFromTheDevice) {
    auto wk = mine({{1}, {1, 1}});
    ASSERT_TRUE(wk);
    const std::string base = "Kalvora_Routine_" + std::to_string(wk->idn) + "_1.html";
    auto plain = exporter.exportFile(*wk, 1, {0, 0, false});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, base);
    // The page lies on disk under a fixed name, while the name offered to the receiver carries the
    // routine id and the day.
    EXPECT_EQ(fs::path(plain->path).filename(), "export_wk.txt");
    std::ifstream in(plain->path);
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(page.find("<!--day "), std::string::npos);
    const auto calls = ctx.callsNamed("makeWkDayLogHtml");
    ASSERT_FALSE(calls.empty());
    // Not on screen, not interactive, pictures 3, performance 2, one day, level 0, title.
    EXPECT_EQ(calls.back().args,
              (std::vector<std::string>{"0", "0", "3", "2", "1", "0", "1", "0"}));

    auto zipped = exporter.exportFile(*wk, 1, {0, 0, true});
    ASSERT_TRUE(zipped);
    // With the last flag set the page is packed, and the entry inside the archive bears the
    // offered name without ".zip".
    EXPECT_EQ(zipped->name, base + ".zip");
    const fs::path to = fs::path(ctx.pathDbRoot()) / "page";
    ASSERT_TRUE(KVZip::extract(zipped->path, to.string()).ok);
    EXPECT_TRUE(fs::is_regular_file(to / base));
}

TEST_F(WkExportTest, AFailedTrimOrArchiveAnswersNoAndLeavesTheUserFileOpen) {
    auto wk = mine({{1}});
    ASSERT_TRUE(wk);
    const auto file = kv().fileInfo();
    // Setting the script replaces the normal trimming. This one fails at once because the table
    // does not exist.
    exporter.script = "DELETE FROM no_such_table;";
    EXPECT_FALSE(exporter.exportFile(*wk, 0, {1, 0, false}));
    expectUserFileOpen(file);
    // A script that leaves private rows behind is refused too.
    NotePic note;
    note.text = "private";
    ASSERT_TRUE(kv().noteSave(note));
    // This script runs through and removes the other routines but leaves the note, so the export
    // has to be refused for what is still in the copy.
    exporter.script = "DELETE FROM workout WHERE id <> [EXPWK];";
    EXPECT_FALSE(exporter.exportFile(*wk, 0, {1, 0, false}));
    expectUserFileOpen(file);

    // The normal trimming is back, so from here on only the archive can fail: a plain file stands
    // where the folder for temporary files should be.
    exporter.script.reset();
    fs::remove_all(file->pathTmp());
    std::ofstream(file->pathTmp()) << "not a folder";
    EXPECT_FALSE(exporter.exportFile(*wk, 0, {1, 0, false}));
    expectUserFileOpen(file);
}

// A routine's file is made from a copy of the user file, which takes its room as every write
// does: with room for only part of that copy, or of what follows it, the export answers no and
// says the disk is full, the user file stays open and no routine file is left.
TEST_F(WkExportTest, AnExportTheDiskHasRoomForOnlyPartOfSaysSoAndLeavesNoFile) {
    // The writes of SQLite must go through the same disk room as the others, or they would escape
    // both the measuring and the limit.
    kvtest::useDiskRoomForSqlite();
    auto wk = mine({{1}});
    ASSERT_TRUE(wk);
    const auto file = kv().fileInfo();
    std::uint64_t needs = 0;
    // The first run grants each request in full and adds up the bytes, which gives the room that a
    // complete export takes.
    fnd::DiskRoom::setStandIn([&needs](std::size_t bytes) {
        needs += bytes;
        return bytes;
    });
    EXPECT_TRUE(exporter.exportFile(*wk, 0, {1, 0, false}));
    fnd::DiskRoom::setStandIn(nullptr);
    // The copy of the database alone takes this much, so a smaller sum would mean that its writes
    // were not counted.
    EXPECT_GE(needs, fs::file_size(file->pathDb()));
    int told = 0;
    const auto token = fnd::NotificationCenter::defaultCenter().observe(
        fnd::DiskRoom::kFullNotification, nullptr, &told, [&](const auto&) { ++told; });
    // The steps run from nothing to seven eighths, so the room is always too small: for 800 bytes
    // they would be 0, 100 and so on up to 700.
    for (std::uint64_t eighth = 0; eighth < 8; ++eighth) {
        const std::uint64_t room = needs * eighth / 8;
        SCOPED_TRACE(room);
        // The measuring run left a finished routine file here, which would otherwise be found by
        // the check at the end of the loop.
        fs::remove_all(file->pathTmp());
        told = 0;
        {
            const fnd::DiskRoom::Limit limit(room);
            EXPECT_FALSE(exporter.exportFile(*wk, 0, {1, 0, false}));
        }
        EXPECT_GT(told, 0);
        expectUserFileOpen(file);
        for (const auto& name : fnd::FileSystem::contents(file->pathTmp()))
            EXPECT_NE(fs::path(name).extension(), ".kvr") << name;
    }
    // The observer refers to the local counter, so it must be removed before the test returns.
    fnd::NotificationCenter::defaultCenter().remove(token);
}

}  // namespace
