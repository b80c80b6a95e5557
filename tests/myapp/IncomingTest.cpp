/*
 * Checks what becomes of a file handed to the program, from its URL to the database it ends up in.
 * The tests zip marked copies of the template database, hand them over as file URLs, advance the
 * loop by hand and answer the presented sheets by title. Results are read from disk through
 * separate SQLite connections, by comparing database bytes before and after, and by looking for
 * leftovers in the inbox and the import area. Some tests also restart or kill the program while
 * files wait.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/context/KVServiceClient.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Workout.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/SettingsController.h"
#include "Classes/shell/ShellScreenOpeners.h"
#include "MyApp/MyAppInbox.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/SchemaTraps.h"
#include "tests/support/StoredRows.h"

namespace {

// One entry to write into an archive. With link set it is stored as a symbolic link, and bytes
// then hold the path the link points to.
struct IncomingEntry {
    std::string name;
    std::string bytes;
    bool link = false;
};

// Returns void because the ASSERT macros leave the function with a plain return. A failed
// assertion ends only this helper, and the calling test goes on unless it checks for the failure
// itself.
void incomingZip(const std::filesystem::path& path, const std::vector<IncomingEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        // A zip entry made on Unix keeps its file mode in the upper 16 bits of the external
        // attributes. 0100644 is a regular file and 0120777 a symbolic link; the first is 0x81A4,
        // which becomes 0x81A40000 after the shift.
        info.external_fa = (e.link ? 0120777ul : 0100644ul) << 16;
        // The 3 << 8 near the end names Unix as the system the entry was made on. Without it a
        // reader has no reason to take the upper attribute bits for a file mode, and the link
        // entry would be an ordinary file.
        ASSERT_EQ(
            zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0),
            ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Runs one or more statements in a single call; sqlite3_exec stops at the first that fails, and
// false is returned. The handle is closed on failure too, since sqlite3_open can give back a
// handle even when it reports an error.
bool incomingSql(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    bool ok = sqlite3_open(db.c_str(), &handle) == SQLITE_OK &&
              sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return ok;
}

// Gives the first column of the first row, or -1 when the database cannot be opened or the query
// fails. A missing file or table therefore never passes for a count of 0. Opening read-only also
// keeps the check from creating a database that is not there.
int incomingCount(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    int count = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return count;
}

// Starts the program and gives each test two folders beneath the documents folder: inbox, where
// received files are kept, and work, which plays the sender's side and is where the test databases
// are made.
class IncomingTest : public MyAppTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        inbox = docs / "Inbox";
        std::filesystem::create_directories(inbox);
        work = docs / "work";
        std::filesystem::create_directories(work);
    }
    // Ids count from 0 while the sheet's titles count from 1: file(0) is "file 1" and file(1) is
    // "file 2".
    KVFileInfo file(int id) const { return KVFileInfo(id, docs.path().string()); }
    std::filesystem::path importArea() const { return file(KVPrefs::kImportSlot).path(); }
    // A copy of the template database, marked, with the SQL run on it.
    std::string database(const std::string& sql) {
        // The counter gives every copy its own name, db1.db3, db2.db3 and so on, because copy_file
        // throws when the target already exists.
        const auto db = work / ("db" + std::to_string(++made) + ".db3");
        std::filesystem::copy_file(std::filesystem::path(KV_BUNDLE_DIR) / "kv.db3", db);
        // The marker row goes in before the caller's SQL, so that SQL can change it or drop
        // tables. marked() later looks for this row to tell received data from the program's own.
        EXPECT_TRUE(
            incomingSql(db, "INSERT INTO dbprops (name, value) VALUES ('received', '1');" + sql));
        return fnd::FileSystem::readFile(db).value_or("");
    }
    // Writes the archive straight into the inbox, as if it had already arrived. Tests that need
    // the sender's original to stay apart build it in work instead.
    std::filesystem::path received(const std::string& name,
                                   const std::vector<IncomingEntry>& entries) {
        const auto path = inbox / name;
        incomingZip(path, entries);
        return path;
    }
    // Takes the same way in as a URL opened from outside, then runs the loop briefly so that a
    // sheet or message can be presented before the test looks for it.
    void hand(const std::filesystem::path& path) {
        ui::Application::shared().handleURL(MyApp::fileUrlForPath(path));
        loop.advance(0.05);
    }
    // Gives null both when nothing is presented and when the presented controller is not an alert,
    // so a test can use it to show that no question is open.
    ui::AlertController* shownAlert() const {
        return dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    }
    // Empty when no alert is shown, so comparing against a list of titles also fails cleanly when
    // the sheet is missing.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        if (auto* alert = shownAlert())
            for (const auto& action : alert->actions()) out.push_back(action.title);
        return out;
    }
    // Picks the action by its exact title, including a leading tick where there is one. The loop
    // then runs so that a follow-up question can appear: "Replace file 1" is followed by a second
    // alert with "Continue" and "Cancel". Fetch the alert anew after this call instead of keeping
    // an earlier pointer.
    void answer(const std::string& title) {
        auto* alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        const int index = alert->indexOfAction(title);
        ASSERT_GE(index, 0) << title;
        ASSERT_TRUE(alert->answer(static_cast<size_t>(index)));
        loop.advance(0.05);
    }
    // Makes another user file that a sheet can offer as a target. The name follows the id, not the
    // number shown: enableFile(1) gives "User1", which the sheet lists as "file 2 (User1)".
    void enableFile(int id) {
        auto slot = std::make_shared<KVUserInfo>(id);
        slot->enabled = true;
        slot->fname = "User" + std::to_string(id);
        app->prefs().userInfos[id] = slot;
        ASSERT_TRUE(app->checkOrMakeWritableDb(file(id)));
    }
    // Comparing with 1 makes a failed query, which counts as -1, read as not marked.
    bool marked(int id) const {
        return incomingCount(file(id).pathDb(),
                             "SELECT count(*) FROM dbprops WHERE name='received'") == 1;
    }

    std::filesystem::path inbox;
    std::filesystem::path work;
    int made = 0;
};

TEST_F(IncomingTest, OnlyFileURLsAndTheServicesRedirectsAreKept) {
    const std::string rk = app->web().runKeeper().authRedirectScheme();
    const std::string ua = app->web().underArmour().authRedirectScheme();
    // With an empty scheme the URLs built below would start with "://" and test nothing about
    // redirects.
    ASSERT_FALSE(rk.empty());
    std::string upperRk = rk;
    // URL schemes do not depend on letter case, so the redirect is also tried in capitals.
    for (auto& c : upperRk) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string url;
        bool kept;
    };
    // The Under Armour case swaps the first five characters of the scheme for a mixed-case
    // spelling and keeps the rest. The scheme must have at least five characters, or substr
    // throws.
    const Case cases[] = {
        {"file:///tmp/a.kvf", true},           {upperRk + "://oauth2?code=1", true},
        {rk + "://oauth2?code=2", true},       {"Kv2UA" + ua.substr(5) + "://oauth2?code=3", true},
        {"https://example.org/oauth2", false}, {"kvtrainer://open", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app->openURL(ui::Application::shared(), c.url), c.kept);
        // The refused URLs come after the kept ones, so an empty urlIn here also shows that an
        // earlier URL does not linger.
        EXPECT_EQ(app->urlIn().has_value(), c.kept);
    }
}

TEST_F(IncomingTest, ADataFileOffersReplaceAddAndViewAndOnlyReplaceAndViewWhenFull) {
    hand(received("anna.kvf", {{"kv.db3", database("")}}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Replace file 1", "Add as file 2",
                                                  "View as a friend's data", "Cancel"}));
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "anna.kvf");
    // Cancelling clears both the unpacked data and the received archive, which the two checks
    // below look at separately.
    answer("Cancel");
    EXPECT_FALSE(std::filesystem::exists(importArea()));
    EXPECT_FALSE(std::filesystem::exists(inbox / "anna.kvf"));

    // Ids 1 to 49 are enabled here and file 0 is already in use. That leaves no slot to add to, so
    // "Add as file 2" disappears from the next sheet while the friend's slot stays on offer.
    for (int id = 1; id < 50; ++id) {
        auto slot = std::make_shared<KVUserInfo>(id);
        slot->enabled = true;
        app->prefs().userInfos[id] = slot;
    }
    hand(received("ben.kvf", {{"kv.db3", database("")}}));
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Replace file 1", "View as a friend's data", "Cancel"}));
    answer("View as a friend's data");
    loop.advance(1);
    EXPECT_EQ(app->fileInfo()->idn(), KVPrefs::kFriendSlot);
}

TEST_F(IncomingTest, ReplaceConfirmedPutsTheDataInPlaceAndCancelledChangesNothing) {
    hand(received("mine.kvf", {{"kv.db3", database("")}}));
    answer("Replace file 1");
    // Read while the confirmation is open, so the comparison below covers the Cancel. The marker
    // check after it would also catch data put in place by the first answer alone.
    const auto before = fnd::FileSystem::readFile(file(0).pathDb());
    answer("Cancel");
    EXPECT_FALSE(std::filesystem::exists(importArea()));
    EXPECT_EQ(fnd::FileSystem::readFile(file(0).pathDb()), before);
    EXPECT_FALSE(marked(0));

    // The same name can be handed over again because the cancelled file has left the inbox.
    hand(received("mine.kvf", {{"kv.db3", database("")}}));
    answer("Replace file 1");
    answer("Continue");
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(std::filesystem::exists(importArea()));
    loop.advance(0.1);
    // Replacing the open file must leave it open again: a model for file 0 with a live database
    // handle.
    ASSERT_NE(app->kv(), nullptr);
    EXPECT_EQ(app->kv()->fileInfo()->idn(), 0);
    EXPECT_NE(app->kv()->db(), nullptr);
}

// Typing cannot store a body weight, a set or a distance of 1e308; a received file can. They
// are left out, the person told how many under the file's name, and the rest is taken.
TEST_F(IncomingTest, ValuesNoPersonCouldLogAreLeftOutAndCounted) {
    hand(received(
        "huge.kvf",
        {{"kv.db3", database("INSERT INTO msr (dt, idn, val) VALUES (800000000, 0, 1e308);"
                             // The move holds the totals of all its sets, as sent.
                             "INSERT INTO exlog (dt, movenum, ex, wgtunit, dstunit, ttlrep, "
                             "maxrep, ttlwgt, maxwgt, ttldst, maxdst) "
                             "VALUES (800000000, 1, 1, 1, 1, 10, 5, 1e308, 1e308, 1e308, 1e308);"
                             "INSERT INTO exlogset (dt, movenum, setnum, reps, weight, dst) VALUES "
                             "(800000000, 1, 1, 5, 1e308, 0), (800000000, 1, 2, 0, 0, 1e308), "
                             "(800000000, 1, 3, 5, 80, 0);")}}));
    // Three values are counted: the measurement, the weight of set 1 and the distance of set 2.
    // The move's own totals, also sent as 1e308, are not in the count, since they are worked out
    // again.
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(),
              "huge.kvf\n" + formatText(fnd::localized("rcvImplausible"), {"3"}));
    answer("Replace file 1");
    answer("Continue");
    loop.advance(0.1);
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(incomingCount(file(0).pathDb(), "SELECT count(*) FROM msr WHERE dt = 800000000"), 0);
    // Only set 3 is left, 5 repetitions at 80. The totals that follow from it are 5 repetitions, a
    // highest count of 5, a weight of 5 x 80 = 400, a highest weight of 80, and no distance.
    EXPECT_EQ(incomingCount(file(0).pathDb(), "SELECT count(*) FROM exlogset WHERE dt = 800000000"),
              1);
    // The move keeps its totals worked out again from the set it kept.
    EXPECT_EQ(kvtest::storedText(
                  file(0).pathDb(),
                  "SELECT ttlrep || ' ' || maxrep || ' ' || ttlwgt || ' ' || maxwgt || ' ' || "
                  "ttldst || ' ' || maxdst FROM exlog WHERE dt = 800000000"),
              "5 5 400.0 80.0 0.0 0.0");
}

// A received file whose every move of a session lies outside the plausible ranges leaves no
// empty session behind: the session goes with its moves, and the person is told how many of
// each were left out.
TEST_F(IncomingTest, ASessionLeftWithoutMovesIsLeftOutAndSaid) {
    hand(received(
        "every.kvf",
        {{"kv.db3", database("INSERT INTO wklog (dt, title) VALUES (800000000, 'Legs');"
                             "INSERT INTO exlog (dt, movenum, ex, wgtunit, orm) VALUES "
                             "(800000000, 1, 1, 1, 1e308), (800000000, 2, 1, 1, 1e308);")}}));
    // The title is the file name, a line break and three sentences joined by spaces. Both moves
    // carry one impossible value, which gives 2 values and 2 moves, and the single session they
    // belonged to gives 1.
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(),
              "every.kvf\n" + formatText(fnd::localized("rcvImplausible"), {"2"}) + " " +
                  formatText(fnd::localized("rcvImplausibleMoves"), {"2"}) + " " +
                  formatText(fnd::localized("rcvImplausibleSessions"), {"1"}));
    answer("Replace file 1");
    answer("Continue");
    loop.advance(0.1);
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(incomingCount(file(0).pathDb(), "SELECT count(*) FROM wklog WHERE dt = 800000000"),
              0);
    EXPECT_EQ(incomingCount(file(0).pathDb(), "SELECT count(*) FROM exlog WHERE dt = 800000000"),
              0);
}

TEST_F(IncomingTest, ViewOpensTheDataAsTheFriendsFileNamedAfterIt) {
    hand(received("Anna Smith.kvf", {{"kv.db3", database("")}}));
    answer("View as a friend's data");
    // Has to be checked before the loop runs on: the answer sets the hint, and the friend's home
    // screen clears it once it appears, as the last check shows.
    EXPECT_TRUE(app->shellOpeners().state().needHintFiles);
    loop.advance(0.1);
    EXPECT_EQ(app->fileInfo()->idn(), KVPrefs::kFriendSlot);
    EXPECT_TRUE(marked(KVPrefs::kFriendSlot));
    ASSERT_NE(app->prefs().userInfos[KVPrefs::kFriendSlot], nullptr);
    // The friend's name is the file's name without its extension.
    EXPECT_EQ(app->prefs().userInfos[KVPrefs::kFriendSlot]->fname, "Anna Smith");
    // The friend's home screen took the hint.
    EXPECT_FALSE(app->shellOpeners().state().needHintFiles);
}

TEST_F(IncomingTest, WhatHoldsNoSoundDatabaseReplacesNothingAndWritesNothingOutside) {
    struct Case {
        const char* what;
        std::vector<IncomingEntry> entries;
        bool zip;
        bool inInbox;
        // Where this is false the test does not insist on a message, but one that does appear
        // still has to be the right one.
        bool told = false;  // an unpacked file without sound data is named in its own message
    };
    const Case cases[] = {
        {"no database", {{"notes.txt", "hello"}}, true, true, true},
        {"damaged database", {{"kv.db3", "SQLite format 3 but not really"}}, true, true, true},
        {"not a zip", {}, false, true},
        {"entries leading outside",
         {{"../evil.txt", "x"}, {"/tmp/kvtrainer-evil.txt", "x"}, {"link", "../../U0", true}},
         true,
         true},
        {"not in the inbox", {{"notes.txt", "hello"}}, true, false, true},
    };
    // The bytes of the user file are the reference for all cases, so a change made by one case
    // would also show in those after it.
    const auto before = fnd::FileSystem::readFile(file(0).pathDb());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses the same file name, which lets one expected message serve them all. Only
        // the folder differs.
        const auto path = (c.inInbox ? inbox : work) / "bad.kvf";
        if (c.zip)
            incomingZip(path, c.entries);
        else
            ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(path, "plain text"));
        hand(path);
        if (c.told) EXPECT_NE(shownAlert(), nullptr);
        // Whichever case raises it, the message must be a plain alert that names the file, and it
        // is dismissed so that the next case starts with nothing presented.
        if (auto* alert = shownAlert()) {
            EXPECT_EQ(alert->preferredStyle(), ui::AlertController::Style::Alert);
            EXPECT_EQ(alert->message(),
                      formatText(fnd::Bundle::main().localizedString("rcvNoData"), {"bad.kvf"}));
            alert->answer(0);
            loop.advance(0.05);
        }
        EXPECT_FALSE(std::filesystem::exists(importArea()));
        EXPECT_EQ(fnd::FileSystem::readFile(file(0).pathDb()), before);
        EXPECT_FALSE(std::filesystem::exists(docs / "evil.txt"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/kvtrainer-evil.txt"));
        // A file in the inbox is removed after being refused, while one handed over from elsewhere
        // belongs to its sender and stays: the two sides are equal exactly when that holds.
        EXPECT_EQ(std::filesystem::exists(path), !c.inInbox);
        EXPECT_EQ(app->fileInfo()->idn(), 0);
    }
}

// Each refused file is named in its message, whether it arrives at a start or while the program
// runs, and leaves the user file and the documents folder as they were.
TEST_F(IncomingTest, AFileThatIsNoUserFileOfThisVersionIsRefusedWithItsReason) {
    // Made outside the inbox: a file there is one received, which a start takes up.
    incomingZip(work / "cut.kvf", {{"kv.db3", database("")}});
    std::string cut = fnd::FileSystem::readFile(work / "cut.kvf").value_or("");
    // A zip archive keeps its directory of entries at the end, so the first half has lost it.
    cut.resize(cut.size() / 2);
    struct Case {
        const char* what;
        std::vector<IncomingEntry> entries;
        const char* message;
    };
    // The databases are all built here, before the loop. The truncated archive has no entries of
    // its own, and that empty list is the sign for the loop to write the cut bytes instead.
    const Case cases[] = {
        {"a trigger and a view",
         {{"kv.db3",
           database("CREATE TRIGGER t AFTER INSERT ON exercise BEGIN DELETE FROM workout; END;"
                    "CREATE TRIGGER w AFTER INSERT ON wklog BEGIN DELETE FROM msr; END;"
                    "CREATE VIEW v AS SELECT * FROM exercise;")}},
         "rcvDamaged"},
        {"a trigger under a name only SQLite gives",
         {{"kv.db3", database(kvtest::sqliteNamedTrigger())}},
         "rcvDamaged"},
        {"dropped tables",
         {{"kv.db3", database("DROP TABLE exercise; DROP TABLE workout;")}},
         "rcvDamaged"},
        {"a trigger loading an extension",
         {{"kv.db3", database("CREATE TRIGGER x AFTER INSERT ON dbprops BEGIN "
                              "SELECT load_extension('/tmp/x.so'); END;")}},
         "rcvDamaged"},
        {"a newer version",
         {{"kv.db3", database("UPDATE dbprops SET value = '9999' WHERE name = 'version';")}},
         "rcvNewer"},
        {"a newer stamp", {{"kv.db3", database("PRAGMA user_version = 9999;")}}, "rcvNewer"},
        {"a truncated archive", {}, "rcvDamaged"},
    };
    const auto before = fnd::FileSystem::readFile(file(0).pathDb());
    // Every case runs first against the running program and then as the URL a start is given,
    // because the two take the file in at different moments but must end the same way.
    for (const bool atStart : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (atStart ? " at a start" : ""));
            const auto path = inbox / "bad.kvf";
            if (c.entries.empty())
                ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(path, cut));
            else
                incomingZip(path, c.entries);
            if (atStart) {
                ASSERT_TRUE(launch(MyApp::fileUrlForPath(path)));
                loop.advance(0.1);
            } else {
                hand(path);
            }
            auto* alert = shownAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->message(),
                      formatText(fnd::Bundle::main().localizedString(c.message), {"bad.kvf"}));
            alert->answer(0);
            loop.advance(0.05);
            EXPECT_FALSE(std::filesystem::exists(importArea()));
            EXPECT_FALSE(std::filesystem::exists(path));
            // The comparison also spans the restarts of the second round, so starting again must
            // not alter the user file either.
            EXPECT_EQ(fnd::FileSystem::readFile(file(0).pathDb()), before);
            EXPECT_EQ(app->fileInfo()->idn(), 0);
        }
    }
}

// Only the database and the pictures are unpacked, and the import area goes after every import.
TEST_F(IncomingTest, WhatNoImportUsesIsNotUnpackedAndTheImportAreaAlwaysGoes) {
    // Gives the routine file further down a second file to be copied to.
    enableFile(1);
    // 2 << 20 is 2,097,152, so this is two mebibytes of zero bytes.
    const std::string fill(2 << 20, '\0');
    hand(received("mine.kvf", {{"kv.db3", database("")}, {"fill.bin", fill}}));
    EXPECT_FALSE(std::filesystem::exists(importArea() / "fill.bin"));
    answer("View as a friend's data");
    loop.advance(0.1);
    EXPECT_FALSE(std::filesystem::exists(importArea()));
    EXPECT_FALSE(std::filesystem::exists(file(KVPrefs::kFriendSlot).path() + "/fill.bin"));

    // The .kvr extension leads to the sheet that copies routines into a file, not to the one that
    // replaces or adds whole files.
    hand(received("plan.kvr", {{"kv.db3", database("")}, {"mexpics/p.jpg", "jpeg"}}));
    answer("Copy to file 2 (User1)");
    loop.advance(0.1);
    EXPECT_FALSE(std::filesystem::exists(importArea()));

    // A run stopped while the area was full leaves it to the next start, which asks about the
    // file again.
    hand(received("late.kvf", {{"kv.db3", database("")}}));
    // The database is unpacked before the question is answered. Starting again at this point
    // leaves the import area full, as a run that was stopped would.
    ASSERT_TRUE(std::filesystem::exists(importArea() / "kv.db3"));
    ASSERT_TRUE(launch());
    loop.advance(1);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "late.kvf");
    answer("Cancel");
    EXPECT_FALSE(std::filesystem::exists(importArea()));
    EXPECT_TRUE(std::filesystem::is_empty(inbox));
}

TEST_F(IncomingTest, ARoutineFileIsCopiedIntoTheChosenFileAndAFailedCopyChangesNothing) {
    app->prefs().userInfos[0]->fname = "User0";
    enableFile(1);
    enableFile(2);
    // The delete trims the table, and the update then gives what is left one uid and name. A count
    // by that uid in the target file shows whether the routine arrived.
    const std::string routine = database(
        "DELETE FROM workout WHERE id > 1; UPDATE workout SET uid = 777001, name = 'Received';");
    hand(received("plan.kvr", {{"kv.db3", routine}}));
    // The tick stands before the file that is open now. After the copy file 2 is the open one, so
    // the answer further down has to carry the tick on that title.
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"✓Copy to file 1 (User0)", "Copy to file 2 (User1)",
                                        "Copy to file 3 (User2)", "Cancel"}));
    answer("Copy to file 2 (User1)");
    loop.advance(0.1);
    EXPECT_EQ(incomingCount(file(1).pathDb(), "SELECT count(*) FROM workout WHERE uid = 777001"),
              1);
    EXPECT_EQ(app->fileInfo()->idn(), 1);

    // The routine names are noted after the good copy, so the failed copy that follows must leave
    // the received routine in place as well.
    std::vector<std::string> names;
    for (const auto& wk : app->kv()->routines().wkHeaders()) names.push_back(wk->name);
    ASSERT_FALSE(names.empty());
    hand(received("empty.kvr", {{"kv.db3", database("DELETE FROM workout;")}}));
    answer("✓Copy to file 2 (User1)");
    loop.advance(0.1);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->message(),
              formatText(fnd::Bundle::main().localizedString("rcvWkNotCopied"), {"empty.kvr"}));
    answer("OK");
    std::vector<std::string> after;
    for (const auto& wk : app->kv()->routines().wkHeaders()) after.push_back(wk->name);
    EXPECT_EQ(after, names);
    EXPECT_EQ(app->fileInfo()->idn(), 1);
}

// A routine is copied with the sender's own exercises it uses; one whose exercise the file lacks
// is not copied, whether the target has the routine already or not, and the message says why.
TEST_F(IncomingTest, ARoutineWhoseExerciseTheFileLacksIsNotCopiedAndTheMessageSaysSo) {
    enableFile(1);
    // Leaves the sender with a single routine of one day and no moves, which can be copied as it
    // is.
    const std::string routine =
        "DELETE FROM workout; INSERT INTO workout (id, uid, name) "
        "VALUES (-1, 777002, 'Plan'); INSERT INTO wday (wk, num) "
        "VALUES (-1, 1);";
    // Adds a move that uses exercise -5, which this SQL does not put into the file. The uid stays
    // 777002, so in the second round the file concerns a routine the target already has.
    const std::string lacking =
        database(routine +
                 "INSERT INTO wmove (wk, daynum, num, ex) VALUES (-1, 1, 1, -5);"
                 "UPDATE workout SET name = 'Lacking';");
    // Returns a count despite its name: how many routines have both this uid and the name "Plan".
    // It drops to 0 if the lacking file renames the stored one.
    const auto names = [&] {
        return incomingCount(file(1).pathDb(),
                             "SELECT count(*) FROM workout WHERE uid = 777002 AND name = 'Plan'");
    };
    for (const bool targetHasIt : {false, true}) {
        SCOPED_TRACE(targetHasIt ? "the target has the routine" : "a new routine");
        if (targetHasIt) {
            hand(received("plan.kvr", {{"kv.db3", database(routine)}}));
            // The title has no tick here because the refused copy of the first round left file 1
            // open.
            answer("Copy to file 2 (User1)");
            loop.advance(1);
            ASSERT_EQ(names(), 1);
        }
        const auto before = fnd::FileSystem::readFile(file(1).pathDb());
        hand(received("lacking.kvr", {{"kv.db3", lacking}}));
        // Taken by position because the title changes: in the first round it is "Copy to file 2
        // (User1)", while in the second the copied plan has made that file the open one and put a
        // tick before it.
        const auto choice = titles().at(1);
        answer(choice);
        loop.advance(1);
        ASSERT_NE(shownAlert(), nullptr);
        EXPECT_EQ(shownAlert()->message(),
                  formatText(fnd::Bundle::main().localizedString("rcvWkNoEx"), {"lacking.kvr"}));
        answer("OK");
        EXPECT_EQ(fnd::FileSystem::readFile(file(1).pathDb()), before);
        EXPECT_EQ(
            incomingCount(file(1).pathDb(), "SELECT count(*) FROM workout WHERE name = 'Lacking'"),
            0);
        EXPECT_FALSE(std::filesystem::exists(importArea()));
    }
}

// Received files are taken one at a time in the order they came: each waits until the questions
// about the one before are answered, and every answer is carried out.
TEST_F(IncomingTest, AFileReceivedWhileAnotherIsAskedAboutWaitsForItsTurn) {
    // Works like marked(), but with a marker name for each file, so the test can tell which of the
    // three databases ended up in which slot.
    const auto holds = [&](int id, const std::string& name) {
        return incomingCount(file(id).pathDb(),
                             "SELECT count(*) FROM dbprops WHERE name = '" + name + "'") == 1;
    };
    const auto mark = [&](const std::string& name) {
        return database("INSERT INTO dbprops (name, value) VALUES ('" + name + "', '1');");
    };
    hand(received("first.kvf", {{"kv.db3", mark("first")}}));
    hand(received("second.kvf", {{"kv.db3", mark("second")}}));
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "first.kvf");
    answer("Replace file 1");
    // The third file arrives while the confirmation for the first is open, so waiting must also
    // hold between two questions about the same file.
    hand(received("third.kvf", {{"kv.db3", mark("third")}}));
    answer("Continue");
    loop.advance(1);
    EXPECT_TRUE(holds(0, "first"));

    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "second.kvf");
    answer("Cancel");
    loop.advance(1);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "third.kvf");
    answer("Add as file 2");
    loop.advance(1);
    EXPECT_TRUE(holds(1, "third"));
    EXPECT_TRUE(holds(0, "first"));
    // The cancelled file must leave no trace, even though the files before and after it were
    // taken.
    EXPECT_FALSE(holds(0, "second"));
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(importArea()));
    EXPECT_TRUE(std::filesystem::is_empty(inbox));
}

// The same bytes handed again, under the same name or another, while the first is asked about
// or waits, are the file already taken: one question.
TEST_F(IncomingTest, TheSameFileHandedAgainIsAskedAboutOnce) {
    const auto sent = work / "share1.zip";
    incomingZip(sent, {{"kv.db3", database("")}});
    const auto copy = work / "share1-copy.zip";
    std::filesystem::copy_file(sent, copy);
    const auto other = work / "other.kvf";
    // Changes the marker's value so that this archive differs from the first in content and not
    // just in name.
    incomingZip(other, {{"kv.db3", database("UPDATE dbprops SET value = '2' WHERE name = "
                                            "'received';")}});
    // Four files are handed over but only two differ: the repeat and the renamed copy both match
    // the one being asked about. The title checks below therefore expect share1.zip, then
    // other.kvf, and then nothing.
    hand(sent);
    hand(other);
    hand(sent);
    hand(copy);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "share1.zip");
    answer("Cancel");
    loop.advance(1);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "other.kvf");
    answer("Cancel");
    loop.advance(1);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(inbox));
}

// A received file is kept in the inbox, its owner's alone, when it arrives: what is asked about
// is what was received, though the sender's file goes or changes while it waits. Files waiting
// outlast a killed program and are taken up again, one at a time, at its next start; each copy
// goes once answered, and the senders' files stay theirs.
TEST_F(IncomingTest, AReceivedFileIsKeptWhenItArrivesAndWaitsAcrossAKill) {
    const auto holds = [&](int id, const std::string& name) {
        return incomingCount(file(id).pathDb(),
                             "SELECT count(*) FROM dbprops WHERE name = '" + name + "'") == 1;
    };
    std::vector<std::filesystem::path> sent;
    for (const std::string name : {"first", "second", "third"}) {
        sent.push_back(work / (name + ".kvf"));
        incomingZip(sent.back(),
                    {{"kv.db3", database("INSERT INTO dbprops (name, value) VALUES ('" + name +
                                         "', '1');")}});
    }
    // All three are handed over from the work folder, so the inbox must hold copies of its own
    // before the originals are touched.
    for (const auto& path : sent) hand(path);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "first.kvf");
    // The second original is deleted and the third overwritten while both wait. Each is still
    // asked about later, and the third still brings its marker, which only a copy made on arrival
    // can do.
    std::filesystem::remove(sent[1]);
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(sent[2], "plain text"));
    using std::filesystem::perms;
    // Masking with the group and other bits leaves the owner's rights out of the comparison. The
    // folder is checked here and every file in it below.
    EXPECT_EQ(std::filesystem::status(inbox).permissions() & (perms::group_all | perms::others_all),
              perms::none);
    for (const auto& kept : std::filesystem::directory_iterator(inbox))
        EXPECT_EQ(kept.status().permissions() & (perms::group_all | perms::others_all), perms::none)
            << kept.path();
    answer("Cancel");
    loop.advance(1);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "second.kvf");

    // Killed while one is asked about and another waits.
    ui::Application::shared().setDelegate(nullptr);
    // The shared application has let go of its delegate first, so it does not keep a pointer to
    // the destroyed program. quit() is not called, which leaves the open question unanswered as a
    // kill would.
    app.reset();
    ASSERT_TRUE(launch());
    loop.advance(1);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "second.kvf");
    answer("Cancel");
    loop.advance(1);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), "third.kvf");
    answer("Add as file 2");
    loop.advance(1);
    EXPECT_TRUE(holds(1, "third"));
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(inbox));
    // The first file was cancelled and the third added, yet both originals remain, the third with
    // the text written over it.
    EXPECT_TRUE(std::filesystem::exists(sent[0]));
    EXPECT_EQ(fnd::FileSystem::readFile(sent[2]), "plain text");
}

// A file that cannot be kept when it arrives is named in a message that says why, in its turn.
TEST_F(IncomingTest, AReceivedFileThatCannotBeKeptIsNamedWithTheReason) {
    std::filesystem::create_directories(work / "folder.kvf");
    const auto locked = work / "locked.kvf";
    incomingZip(locked, {{"kv.db3", database("")}});
    // Without any permission bits an ordinary user cannot open the file, although it exists and
    // holds a sound archive.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    struct Case {
        std::filesystem::path path;
        const char* message;
    };
    std::vector<Case> cases = {{work / "gone.kvf", "rcvGone"},
                               {work / "folder.kvf", "rcvNotAFile"}};
    // Whoever may read every file (root) keeps a file locked to others.
    if (geteuid() != 0) cases.push_back({locked, "rcvNoAccess"});
    // A good file is asked about first, so the failures that follow have to wait for their turn
    // instead of covering the open sheet.
    hand(received("asked.kvf", {{"kv.db3", database("")}}));
    for (const auto& c : cases) hand(c.path);
    answer("Cancel");
    // Answering one message brings up the next, in the order the files were handed over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        loop.advance(1);
        auto* alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), formatText(fnd::Bundle::main().localizedString(c.message),
                                               {c.path.filename().string()}));
        answer("OK");
    }
    loop.advance(1);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(inbox));
    EXPECT_FALSE(std::filesystem::exists(importArea()));
}

TEST_F(IncomingTest, ARedirectReachesItsClientAndTheSettingsScreenRefreshesLater) {
    app->screenContext().open.shell.showSettings();
    loop.advance(1);
    auto* settings = dynamic_cast<SettingsController*>(app->navController()->topViewController());
    ASSERT_NE(settings, nullptr);
    const auto* cell = settings->cellOf(SettingsModel::Row::SyncRK);
    ASSERT_NE(cell, nullptr);
    // Searches the cell's whole view tree by identifier. A view that is not found counts as not
    // shown, and only the view's own hidden flag is read, not those of the views around it.
    const auto shown = [&](const std::string& name) {
        const ui::View* found = nullptr;
        // A std::function is used because the lambda has to call itself by name.
        std::function<void(const ui::View&)> visit = [&](const ui::View& v) {
            if (v.identifier() == name) found = &v;
            for (const auto& sub : v.subviews()) visit(*sub);
        };
        visit(*cell);
        return found != nullptr && !found->isHidden();
    };
    // The client's sign-in keeps the token the redirect brought.
    app->prefsTexts().rkAccessToken = "token";
    const std::string url = app->web().runKeeper().authRedirectScheme() + "://oauth2?code=9";
    ui::Application::shared().handleURL(url);
    EXPECT_EQ(app->web().runKeeper().handledURLs(), (std::vector<std::string>{url}));
    // The client has the redirect at once, but the cell still shows the old button until the loop
    // runs. Checking before and after the advance pins down that order.
    EXPECT_TRUE(shown("btnRKConnect"));
    loop.advance(0.1);
    EXPECT_FALSE(shown("btnRKConnect"));
    EXPECT_TRUE(shown("btnRKDisconnect"));
    EXPECT_TRUE(app->web().underArmour().handledURLs().empty());
}

// A start through a received file that first makes or upgrades the user file: the sheet waits
// until the screen stack is in the window, so nothing it shows sits on the upgrade's screen.
TEST_F(IncomingTest, AFileReceivedAtAStartThatUpgradesIsOfferedOnceTheStackIsInPlace) {
    for (const bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "first start" : "upgrading start");
        // Ends the program that SetUp started, so that the files can be prepared while nothing has
        // them open.
        quit();
        if (firstStart) {
            // Emptying the documents folder removes the user file, which makes the next start a
            // first one. The inbox and work folders go with it and are made again because the
            // archive below needs them.
            fnd::FileSystem::removeContents(docs.path());
            std::filesystem::create_directories(inbox);
            std::filesystem::create_directories(work);
        } else {
            ASSERT_TRUE(launch());
            // Sets the stored version back, so that the next start finds a file to upgrade.
            ASSERT_TRUE(app->kv()->dbProp("version", "78"));
            quit();
        }
        // Written only after the folder has been prepared, since the first round would otherwise
        // delete it.
        const auto path = received("anna.kvf", {{"kv.db3", database("")}});
        // The start is done in two steps here, and the loop is not advanced before the checks
        // below, so the state right after the launch can be seen.
        makeApp();
        ASSERT_TRUE(ui::Application::shared().launch(MyApp::fileUrlForPath(path)));
        if (firstStart) {
            // A new user file is made ready to open: the stack is in place at once.
            EXPECT_EQ(app->emptyController(), nullptr);
        } else {
            // During the upgrade its own screen is in the window, and the sheet must not be
            // presented on it.
            ASSERT_NE(app->emptyController(), nullptr);
            EXPECT_EQ(app->window()->rootViewController()->presentedViewController(), nullptr);
        }
        loop.advance(0.1);
        EXPECT_EQ(app->window()->rootViewController(), app->navController());
        app->window()->layoutIfNeeded();
        EXPECT_EQ(titles(), (std::vector<std::string>{"Replace file 1", "Add as file 2",
                                                      "View as a friend's data", "Cancel"}));
        answer("View as a friend's data");
        loop.advance(0.1);
        EXPECT_EQ(app->fileInfo()->idn(), KVPrefs::kFriendSlot);
        EXPECT_TRUE(marked(KVPrefs::kFriendSlot));
    }
}

// A kill while a received file is copied in: the next start asks about the file as it was sent,
// never about the piece of it that was copied.
TEST_F(IncomingTest, ACopyCutOffByAKillIsRemovedAndTheFileAskedAboutAgain) {
    // Both rounds leave a partial copy behind. With the original still in place the file is asked
    // about again; without it there is nothing whole to offer, so no question may appear.
    for (const bool originalLeft : {true, false}) {
        SCOPED_TRACE(originalLeft ? "the file still there" : "the file gone since");
        const auto sent = work / "anna.kvf";
        // Bytes deflate cannot shrink, so that the copy takes several writes.
        std::string noise(400000, '\0');
        // A xorshift generator with a fixed seed, so every run produces the same bytes. The seed
        // must not be 0, because the shifts and XORs would then give 0 for ever.
        std::uint32_t x = 2463534242u;
        for (char& c : noise) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        incomingZip(sent, {{"kv.db3", database("")}, {"noise.bin", noise}});
        // The copy runs in a child process, so that the kill ends only the child and the test can
        // go on to look at what was left on disk.
        const pid_t child = ::fork();
        if (child == 0) {
            // Killed in the middle of the copy's bytes.
            int chunks = 0;
            fnd::DiskRoom::setStandIn([&chunks](std::size_t bytes) {
                // Requests of up to 1000 bytes are passed over, and the second larger one ends the
                // process. SIGKILL cannot be caught, so no destructor or clean-up code runs.
                if (bytes > 1000 && ++chunks == 2) ::raise(SIGKILL);
                return bytes;
            });
            MyAppInbox(docs.path()).keep(sent);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // If the copy finished without reaching the kill, the child would exit normally with 0 and
        // the test would stop here instead of passing on a whole copy.
        ASSERT_TRUE(WIFSIGNALED(status));
        if (!originalLeft) std::filesystem::remove(sent);

        ASSERT_TRUE(launch());
        loop.advance(0.1);
        if (originalLeft) {
            ASSERT_NE(shownAlert(), nullptr);
            EXPECT_EQ(shownAlert()->alertTitle(), "anna.kvf");
            EXPECT_EQ(titles(), (std::vector<std::string>{"Replace file 1", "Add as file 2",
                                                          "View as a friend's data", "Cancel"}));
            answer("Cancel");
        } else {
            EXPECT_EQ(shownAlert(), nullptr);
        }
        // In both rounds the inbox ends up empty: the partial copy is gone, and so is the full one
        // made for the question that was cancelled.
        EXPECT_TRUE(fnd::FileSystem::contents(inbox).empty());
    }
}

}  // namespace
