#include "Classes/server/BackupRestore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/server/KVServerLogin.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/server/ServerFrameTest.h"
#include "tests/support/SchemaTraps.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

namespace fs = std::filesystem;

std::string gzipped(const std::string& bytes) {
    const auto packed =
        gzipDeflate({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    return {packed->begin(), packed->end()};
}

std::string md5Of(const std::string& bytes) {
    return KVUtils::md5ForData({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BackupRestoreTest : public ServerFrameTest {
  protected:
    BackupRestoreTest() {
        server.addAccount("anna", {.password = "pw"});
        server.addAccount("bob", {.shared = 1, .sharesLog = 1, .sharesMeasurements = 1});
        KVServerLogin(ctx->model()).store("anna", "pw", "");
        ctx->prefsTexts().gstLogin = "bob";
        auto user = std::make_shared<KVUserInfo>(0);
        user->enabled = true;
        user->fname = "Anna";
        ctx->userInfos[0] = user;
        openFile = ctx->model().fileInfo();
        // The screen the restore's alerts are shown over.
        ctx->show(std::make_shared<ui::ViewController>());
        // The open file's own marker, which a restore that went wrong must leave.
        ctx->model().sqlExecStatement("INSERT INTO workout (id, name) VALUES (-9, 'Kept')");
    }
    ~BackupRestoreTest() override {
        restore.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }

    // A user database made from the template, with a routine, a logged move, a measurement and
    // an old password row; `version` as given, and `more` run last.
    std::string database(const std::string& version = "79", const std::string& more = "") {
        const fs::path file = dir / ("db" + std::to_string(++made) + ".db3");
        storeTemplateWith(file.string(),
                          "INSERT INTO workout (id, name) VALUES (-5, 'Only in backup');"
                          "INSERT INTO exlog (dt, movenum, ex) VALUES (800000000, 1, 1);"
                          "INSERT INTO sch (rowid) VALUES (1);"
                          "INSERT INTO msr (dt, idn, val) VALUES (800000000, 0, 70);"
                          "INSERT OR REPLACE INTO dbprops VALUES ('srvpsw', 'secret');"
                          "INSERT OR REPLACE INTO dbprops VALUES ('version', '" +
                              version + "');" + more);
        return readAll(file);
    }
    // Keeps a backup of `login` with these bytes as its body and these pictures.
    std::shared_ptr<ExtBackup> keep(const std::string& login, const std::string& body,
                                    std::vector<std::pair<std::string, std::string>> pics = {}) {
        VendorServerPeer::Backup kept;
        kept.name = login + "_20260101120000_20261201100000_" + std::to_string(++made);
        kept.database = body;
        for (const auto& [name, bytes] : pics) {
            kept.pictures.emplace_back(name, md5Of(bytes));
            kept.pictureBytes[md5Of(bytes)] = bytes;
        }
        server.addBackup(login, kept);
        auto backup = std::make_shared<ExtBackup>();
        backup->file = kept.name;
        backup->num = 0;
        backup->hasPics = !pics.empty();
        return backup;
    }
    // Restores and runs the loop until the restore ended; what it ended with.
    std::optional<bool> run(std::shared_ptr<ExtBackup> backup, bool myFiles = true,
                            BackupListing::Sharing sharing = {},
                            RestorePswLogic* answer = nullptr) {
        restore =
            std::make_unique<BackupRestore>(ctx->context(), std::move(backup), myFiles, sharing);
        restore->setLimitsForTesting(limits);
        if (swap) restore->setSwapForTesting(*swap);
        if (answer) restore->takePasswords(*answer);
        std::optional<bool> ended;
        restore->onIdle = [&ended](bool done) { ended = done; };
        if (!restore->restore()) return std::nullopt;
        EXPECT_TRUE(until([&ended] { return ended.has_value(); }));
        ctx->loop().advance(1);
        ctx->loop().runUntilIdle();
        if (ended == true) {
            // What the application's reload does: the open file again.
            ctx->model().switchToFile(openFile);
            ctx->model().openUDb();
            // The restored file of the same account signs in as before.
            KVServerLogin(ctx->model()).store("anna", "pw", "");
        }
        return ended;
    }
    // The alert on screen as "title|message", or "<none>"; it is answered (closed) on the way.
    std::string shownAlert() {
        ctx->loop().runUntilIdle();
        auto* alert = ctx->driver().alert();
        if (alert == nullptr) return "<none>";
        const std::string shown = alert->alertTitle() + "|" + alert->message();
        EXPECT_TRUE(ctx->driver().answerAlert(0));
        ctx->loop().runUntilIdle();
        return shown;
    }
    static std::string error(const char* key) {
        return fnd::localized("Error") + "|" + fnd::localized(key);
    }
    std::string userDb(int fileId) const { return KVFileInfo(fileId, ctx->pathDbRoot()).pathDb(); }
    std::string routineNamed(int fileId, int id) const {
        return storedText(userDb(fileId),
                          "SELECT name FROM workout WHERE id=" + std::to_string(id));
    }
    // Nothing was replaced, and the data layer is back on the open file.
    void expectUntouched() {
        EXPECT_FALSE(ctx->called("reloadFile"));
        EXPECT_EQ(routineNamed(0, -9), "Kept");
        EXPECT_EQ(routineNamed(0, -5), "?");
        ASSERT_NE(ctx->model().db(), nullptr);
        EXPECT_EQ(ctx->model().fileInfo()->idn(), 0);
    }

    std::shared_ptr<const KVFileInfo> openFile;
    TempDir dir;
    int made = 0;
    BackupRestore::Limits limits;
    std::optional<KVUserFileSwap> swap;
    std::unique_ptr<BackupRestore> restore;
};

TEST_F(BackupRestoreTest, AnOwnRestoreReplacesTheOpenFileAndReloadsIt) {
    const auto ended = run(keep("anna", gzipped(database())));
    ASSERT_EQ(ended, true);
    const auto request = server.lastCall("getextbackup")->object;
    EXPECT_EQ(request["lgn"], "anna");
    EXPECT_EQ(request["psw"], "pw");
    EXPECT_FALSE(request.contains("swp"));
    ASSERT_EQ(ctx->callsNamed("reloadFile").size(), 1u);
    EXPECT_EQ(ctx->callsNamed("reloadFile")[0].args, (std::vector<std::string>{"0", "0"}));
    EXPECT_TRUE(ctx->called("cmpCancel"));
    EXPECT_EQ(routineNamed(0, -5), "Only in backup");
    EXPECT_EQ(routineNamed(0, -9), "?");
    // Nothing stands aside, and the restore area went into place.
    EXPECT_FALSE(fs::exists(KVFileInfo(0, ctx->pathDbRoot()).path() + ".old"));
    EXPECT_FALSE(fs::exists(KVFileInfo(202, ctx->pathDbRoot()).pathDb()));
}

TEST_F(BackupRestoreTest, ValuesNoPersonCouldLogAreLeftOutAndCounted) {
    const auto ended = run(keep(
        "anna",
        gzipped(database("79",
                         "INSERT INTO msr (dt, idn, val) VALUES (800000001, 0, 1e308);"
                         // The move and its session hold the figures of all its sets, as
                         // sent: the session ends before the move does.
                         "UPDATE exlog SET wgtunit = 1, dstunit = 1, ttlrep = 10, maxrep = 5, "
                         "ttlwgt = 1e308, maxwgt = 1e308, ttldst = 1e308, maxdst = 1e308, "
                         "tmstart = 800000000, tmend = 800003000 WHERE dt = 800000000;"
                         "INSERT INTO wklog (dt, tmstart, tmend, ttltm) "
                         "VALUES (800000000, 800000000, 800000600, 600);"
                         "INSERT INTO exlogset (dt, movenum, setnum, reps, weight, dst) VALUES "
                         "(800000000, 1, 1, 5, 1e308, 0), (800000000, 1, 2, 0, 0, 1e308), "
                         "(800000000, 1, 3, 5, 80, 0);"))));
    ASSERT_EQ(ended, true);
    EXPECT_EQ(shownAlert(), "|" + formatText(fnd::localized("rcvImplausible"), {"3"}));
    EXPECT_EQ(storedText(userDb(0), "SELECT group_concat(val) FROM msr WHERE dt >= 800000000"),
              "70.0");
    EXPECT_EQ(storedText(userDb(0), "SELECT group_concat(weight) FROM exlogset"), "80.0");
    // The move's totals are worked out again from the set it kept, and its session reckoned as
    // the log's store reckons it once the file opens (the log's invariants, read on the restored
    // file as the test ends).
    EXPECT_EQ(
        storedText(userDb(0),
                   "SELECT ttlrep || ' ' || maxrep || ' ' || ttlwgt || ' ' || maxwgt || ' ' || "
                   "ttldst || ' ' || maxdst FROM exlog WHERE dt = 800000000"),
        "5 5 400.0 80.0 0.0 0.0");
    ctx->model().openUDb();
    EXPECT_EQ(storedText(userDb(0), "SELECT tmend FROM wklog WHERE dt = 800000000"), "800003000.0");
    EXPECT_EQ(storedText(userDb(0), "SELECT count(*) FROM dbprops WHERE name = 'reckondts'"), "0");
}

TEST_F(BackupRestoreTest, ABodyThatHoldsNoSoundDatabaseReplacesNothing) {
    std::mt19937 random(7);
    std::string noise(5000, '\0'), text(5000, 'a');
    for (auto& c : noise) c = static_cast<char>(random());
    for (auto& c : text) c = static_cast<char>('a' + random() % 26);
    const std::string whole = gzipped(database());
    const std::string refusing =
        nlohmann::json{{"rc", 5}, {"em", "No such backup"}, {"pad", std::string(940, 'x')}}.dump();
    const std::string passing = nlohmann::json{{"rc", 0}, {"pad", std::string(980, 'x')}}.dump();
    struct Case {
        const char* name;
        PeerReply reply;
        const char* shown;       // the recorded call that must follow, if any
        const char* alertKey;    // the restore's own "Error" alert, if any
        std::string checkError;  // what the reply check shows
    } cases[] = {
        {"empty", {.body = ""}, nullptr, "srvErPsws", {}},
        // The check's alert says what went wrong, alone.
        {"refusing JSON", {.body = refusing}, nullptr, nullptr, "No such backup"},
        {"web page",
         {.body = "<html><head><title>Service Unavailable</title></head><body>Down for "
                  "maintenance</body></html>",
          .contentType = "text/html"},
         nullptr,
         nullptr,
         fnd::localized("srvErUnreadable")},
        {"passing JSON", {.body = passing}, "showMsgSrvWrongBackup", nullptr, {}},
        {"cut stream",
         {.body = whole.substr(0, whole.size() / 2)},
         "showMsgSrvWrongBackup",
         nullptr,
         {}},
        {"random bytes", {.body = noise}, "showMsgSrvWrongBackup", nullptr, {}},
        {"gzipped text", {.body = gzipped(text)}, "showMsgSrvWrongBackup", nullptr, {}},
        {"a trigger under a name only SQLite gives",
         {.body = gzipped(database("79", sqliteNamedTrigger()))},
         "showMsgSrvWrongBackup",
         nullptr,
         {}},
        // The server answered: it was reached, and its error says so.
        {"status 500",
         {.status = 500, .body = whole},
         nullptr,
         nullptr,
         formatText(fnd::localized("srvErStatus"), {"500"})},
        {"dropped", {.body = whole, .drop = true}, "showKVConnectionError", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx->clearCalls();
        server.answer("getextbackup", c.reply);
        ASSERT_EQ(run(keep("anna", whole)), false);
        if (c.shown != nullptr) EXPECT_TRUE(ctx->called(c.shown));
        EXPECT_FALSE(ctx->called("showMessage"));
        EXPECT_EQ(shownAlert(), c.alertKey != nullptr ? error(c.alertKey) : "<none>");
        if (!c.checkError.empty()) EXPECT_EQ(shownError(), c.checkError);
        expectUntouched();
    }

    // A body beyond what may come says so.
    ctx->clearCalls();
    server.answer("getextbackup", PeerReply{.body = whole});
    limits.download = whole.size() - 1;
    ASSERT_EQ(run(keep("anna", whole)), false);
    EXPECT_EQ(shownError(), fnd::localized("srvErTooLarge"));
    expectUntouched();
}

TEST_F(BackupRestoreTest, OnlyADatabaseThisVersionCanReadIsRestored) {
    // The newest version is restored (the first test); a newer one says so, one too old to
    // upgrade is a wrong backup.
    ASSERT_EQ(run(keep("anna", gzipped(database("80")))), false);
    EXPECT_EQ(shownAlert(), error("srvErNewerBackup"));
    expectUntouched();
    ctx->clearCalls();
    ASSERT_EQ(run(keep("anna", gzipped(database("3")))), false);
    EXPECT_TRUE(ctx->called("showMsgSrvWrongBackup"));
    expectUntouched();
}

TEST_F(BackupRestoreTest, AFailedSwapAtAnyStepKeepsTheOpenFile) {
    const std::string body = gzipped(database());
    for (const int failing : {1, 2, 3}) {
        SCOPED_TRACE(failing);
        ctx->clearCalls();
        int moves = 0;
        // 1: moving the old folder aside, 2: moving the restored one in, 3: opening it there.
        swap = KVUserFileSwap(
            [&moves, failing](const fs::path& from, const fs::path& to) {
                ++moves;
                if (moves == failing) return false;
                std::error_code ec;
                fs::rename(from, to, ec);
                return !ec;
            },
            [failing](const fs::path&) { return failing != 3; });
        ASSERT_EQ(run(keep("anna", body)), false);
        EXPECT_TRUE(ctx->called("showMsgSrvWrongBackup"));
        expectUntouched();
        EXPECT_FALSE(fs::exists(KVFileInfo(0, ctx->pathDbRoot()).path() + ".old"));
    }
}

TEST_F(BackupRestoreTest, AFriendsUnsharedPartsAreDeletedAndLocked) {
    struct Case {
        const char* name;
        BackupListing::Sharing sharing;
        const char* wkPsw;  // the answer of the passwords dialog, or null for no dialog
        bool log, measurements;
    } cases[] = {
        {"log behind a password not given", {true, true, true, false}, "", false, true},
        {"log behind a password given", {true, true, true, false}, "lp", true, true},
        {"nothing shared", {false, false, false, false}, nullptr, false, false},
        {"all shared openly", {true, true, false, false}, nullptr, true, true},
    };
    server.addAccount("bob",
                      {.shared = 1, .sharesLog = 1, .sharesMeasurements = 1, .logPassword = "lp"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx->clearCalls();
        RestorePswLogic answer;
        answer.wk = {true, c.wkPsw != nullptr && *c.wkPsw != '\0', c.wkPsw ? c.wkPsw : ""};
        ASSERT_EQ(run(keep("bob", gzipped(database())), false, c.sharing, &answer), true);
        const auto request = server.lastCall("getextbackup")->object;
        EXPECT_EQ(request["lgn"], "bob");
        EXPECT_EQ(request["psw"], "");
        EXPECT_EQ(request["swp"], c.wkPsw ? c.wkPsw : "");
        const std::string db = userDb(200);
        EXPECT_EQ(storedText(db, "SELECT count(*) FROM exlog"), c.log ? "1" : "0");
        EXPECT_EQ(storedText(db, "SELECT count(*) FROM sch"), c.log ? "1" : "0");
        EXPECT_EQ(storedText(db, "SELECT count(*) FROM msr"), c.measurements ? "1" : "0");
        EXPECT_EQ(storedText(db, "SELECT value FROM dbprops WHERE name='lockwk'"),
                  c.log ? "?" : "1");
        EXPECT_EQ(storedText(db, "SELECT value FROM dbprops WHERE name='lockms'"),
                  c.measurements ? "?" : "1");
        // The friend's own password never arrives here.
        EXPECT_EQ(storedText(db, "SELECT count(*) FROM dbprops WHERE name='srvpsw'"), "0");
        ASSERT_TRUE(ctx->called("reloadFile") && ctx->called("renameGuestFile"));
        EXPECT_EQ(ctx->callsNamed("reloadFile")[0].args[0], "200");
        EXPECT_EQ(ctx->callsNamed("renameGuestFile")[0].args[0], "bob");
        EXPECT_TRUE(ctx->shellState.needHintFiles);
        // The open file stays as it was.
        EXPECT_EQ(routineNamed(0, -9), "Kept");
    }
    // A wrong password is refused by the server with an empty body.
    ctx->clearCalls();
    RestorePswLogic wrong;
    wrong.wk = {true, true, "nope"};
    ASSERT_EQ(run(keep("bob", gzipped(database())), false, {true, true, true, false}, &wrong),
              false);
    EXPECT_EQ(shownAlert(), error("srvErPsws"));
}

TEST_F(BackupRestoreTest, PicturesComeFromNeighbouringFilesFirstThenFromTheServer) {
    // User file 1 holds one of the backup's pictures under its recorded digest.
    auto second = std::make_shared<KVUserInfo>(1);
    second->enabled = true;
    ctx->userInfos[1] = second;
    const KVFileInfo neighbour(1, ctx->pathDbRoot());
    neighbour.checkOrMakePaths();
    fs::copy_file(fs::path(KV_BUNDLE_DIR) / "kv.db3", neighbour.pathDb());
    const std::string local = "local picture", remote = "remote picture";
    ASSERT_EQ(storedText(neighbour.pathDb(), "SELECT count(*) FROM expic"), "0");
    sqlite3* db = nullptr;
    sqlite3_open(neighbour.pathDb().c_str(), &db);
    const std::string insert = "INSERT INTO expic (ex, pic, md5) VALUES (-1, 1, 'x_" +
                               md5Of(local) +
                               "'); INSERT INTO expic (ex, pic, md5) VALUES (-1, "
                               "2, 'y_" +
                               md5Of(remote) + "')";
    ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::ofstream(fs::path(neighbour.pathPics()) / "a.jpg", std::ios::binary) << local;
    // The second digest matches, but its file is not there: it is downloaded.

    ASSERT_EQ(run(keep("anna", gzipped(database()), {{"a.jpg", local}, {"b.jpg", remote}})), true);
    const auto asked = server.lastCall("getextbackuppics")->object;
    EXPECT_EQ(asked["pics"], "b.jpg");
    EXPECT_EQ(asked["md5s"], md5Of(remote));
    const fs::path pics = KVFileInfo(0, ctx->pathDbRoot()).pathPics();
    EXPECT_EQ(readAll(pics / "a.jpg"), local);
    EXPECT_EQ(readAll(pics / "b.jpg"), remote);
    EXPECT_FALSE(fs::exists(pics / "pics.zip"));

    // Everything found locally: nothing is asked for.
    ctx->clearCalls();
    const auto before = server.calls().size();
    ASSERT_EQ(run(keep("anna", gzipped(database()), {{"a.jpg", local}})), true);
    for (auto i = before; i < server.calls().size(); ++i)
        EXPECT_NE(server.calls()[i].service, "getextbackuppics");

    // A refused archive ends the restore before anything is replaced.
    ctx->clearCalls();
    server.answer("getextbackuppics", PeerReply{.status = 404, .body = "gone"});
    ASSERT_EQ(run(keep("anna", gzipped(database()), {{"c.jpg", "third"}})), false);
    EXPECT_EQ(shownAlert(), error("srvErRestorePics"));
    EXPECT_FALSE(ctx->called("reloadFile"));
}

TEST(RestorePictures, TheWindowHoldsUpToFiveFilesAroundTheCurrentOne) {
    struct Case {
        int enabled, current;
        std::vector<int> window;
    } cases[] = {{9, 8, {4, 5, 6, 7, 8}}, {9, 0, {0, 1, 2, 3, 4}},  {9, 4, {2, 3, 4, 5, 6}},
                 {3, 1, {0, 1, 2}},       {9, -1, {0, 1, 2, 3, 4}}, {0, -1, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(RestorePictures::window(c.enabled, c.current), c.window)
            << c.enabled << " " << c.current;
}

TEST(RestorePictures, OnlyRequestedPlainNamesAreTakenFromTheArchiveWithinTheCap) {
    TempDir dir;
    const auto write = [&dir](const std::string& name, const std::string& bytes) {
        const auto path = dir / ("src" + std::to_string(std::hash<std::string>{}(name)));
        std::ofstream(path, std::ios::binary) << bytes;
        return std::make_pair(name, path.string());
    };
    const auto archive = (dir / "pics.zip").string();
    ASSERT_TRUE(KVZip::writeArchive(archive, {write("../x.jpg", "x"), write("a/b.jpg", "b"),
                                              write("other.jpg", "o"), write("want.jpg", "w")}));
    const auto out = dir / "out";
    const auto unpacked =
        KVZip::extractOnly(archive, out.string(), {"want.jpg", "b.jpg", "x.jpg"}, 1000);
    EXPECT_TRUE(unpacked.ok);
    EXPECT_EQ(unpacked.written, 1);
    EXPECT_EQ(unpacked.refused, 3);
    EXPECT_EQ(readAll(out / "want.jpg"), "w");
    EXPECT_FALSE(fs::exists(dir / "x.jpg"));
    EXPECT_FALSE(fs::exists(out / "a"));
    // Beyond the cap nothing of the entry stays.
    const auto capped = KVZip::extractOnly(archive, (dir / "capped").string(), {"want.jpg"}, 0);
    EXPECT_FALSE(capped.ok);
    EXPECT_FALSE(fs::exists(dir / "capped" / "want.jpg"));
    // Server names with a folder part are never copied nor asked for.
    const auto plan = RestorePictures::plan({}, {"../evil.jpg", "ok.jpg"}, {"m1", "m2"});
    EXPECT_EQ(plan.names, (std::vector<std::string>{"ok.jpg"}));
}

}  // namespace
}  // namespace kvtest
