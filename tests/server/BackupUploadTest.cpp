/*
 * Runs whole backups against a test server and checks what is sent, what is stored locally and
 * what a failure leaves behind. The fixture opens an account, stores the same login for the model
 * and turns the uploader's onIdle callback into an optional result. A test starts a backup, runs
 * the loop until that result is set, then reads the call the server recorded, the model's
 * properties and the backup counter. The picture list is asked for before the database goes up, so
 * a refusal there ends the exchange early. The uploader is destroyed before the context it was
 * built on.
 */
#include "Classes/server/BackupUpload.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <regex>
#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/server/KVServerLogin.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/foundation/TimeZone.h"
#include "tests/server/ServerFrameTest.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

class BackupUploadTest : public ServerFrameTest {
  protected:
    BackupUploadTest() {
        // One hour ahead of UTC in winter, so the file name test can tell local time from UTC.
        fnd::TimeZone::setCurrent("Europe/Berlin");
        server.addAccount("anna", {.password = "pw", .email = "anna@mail.example"});
        KVServerLogin(ctx->model()).store("anna", "pw", "anna@mail.example");
        auto user = std::make_shared<KVUserInfo>(0);
        user->enabled = true;
        user->fname = "Anna";
        // Any value but 1 would do: the snapshot test checks that a backup has moved it to 1.
        user->lastPage = 80;
        user->lastPageInfo = "log";
        ctx->userInfos[0] = user;
        upload = std::make_unique<BackupUpload>(ctx->context());
        upload->onIdle = [this](bool done) { ended = done; };
    }
    ~BackupUploadTest() override {
        // The uploader holds the context and a callback into this fixture, so it goes first. The
        // secret and the time zone are reached through static calls and would otherwise carry over
        // into later tests.
        upload.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
        fnd::TimeZone::useHost();
    }
    // Starts a backup and runs the loop until it ended.
    void backup(const BackupUpload::Request& request = {}) {
        // Clears the result of an earlier backup; without this a second call would stop waiting at
        // once.
        ended.reset();
        ASSERT_TRUE(upload->start(request));
        ASSERT_TRUE(until([this] { return ended.has_value(); }));
    }
    // A note with a picture of these bytes; its MD5.
    std::string note(int id, const std::string& bytes) {
        const std::string md5 = KVUtils::md5ForData(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        EXPECT_TRUE(ctx->model().sqlExecStatement("INSERT INTO notes (id, md5) VALUES (" +
                                                  std::to_string(id) + ", '" + md5 + "')"));
        // The temporary stream closes at the end of this statement, so the picture is complete on
        // disk before a backup reads it.
        std::ofstream(ctx->model().notePicFile(id), std::ios::binary) << bytes;
        return md5;
    }

    std::unique_ptr<BackupUpload> upload;
    // Empty until onIdle runs, then true for a finished backup and false for a failed one.
    std::optional<bool> ended;
};

TEST_F(BackupUploadTest, TheObjectCarriesTheTimeTheFileAndTheProfileWithShortNotes) {
    auto& user = *ctx->userInfos[0];
    // The first three lists come out as pics, md5s and nmd5s; the third has two entries to show
    // the comma between them.
    const BackupPictures::Match match{{"a.jpg"}, {"A1"}, {"B1", "C1"}, {}};
    // 2026-12-15 12:34:56 UTC, 13:34:56 in Berlin.
    const fnd::AbsTime now = 819030896;
    // 40 units is the longest note sent whole: 38 letters and the emoji fit, while 39 letters and
    // the emoji make 41 and are cut.
    for (const int length : {40, 41}) {
        SCOPED_TRACE(length);
        // The emoji is two units: a cut inside it keeps the 39 units before it and "...".
        user.notes = std::string(length - 2, 'n') + "💪";
        const auto o = upload->object({}, match, now);
        EXPECT_EQ(o["lgn"], "anna");
        EXPECT_EQ(o["psw"], "pw");
        EXPECT_EQ(o["fn"], "20261215133456");
        EXPECT_EQ(o["ac"], "0");
        EXPECT_EQ(o["acn"], "Anna");
        EXPECT_EQ(o["pics"], "a.jpg");
        EXPECT_EQ(o["md5s"], "A1");
        EXPECT_EQ(o["nmd5s"], "B1,C1");
        KVUserInfo sent(0);
        sent.fromString(o["acp"].get<std::string>(), 0, 0);
        if (length == 40)
            EXPECT_EQ(sent.notes, user.notes);
        else
            EXPECT_EQ(sent.notes, std::string(39, 'n') + "...");
        // Only the sent copy is shortened; the profile in memory keeps its full notes.
        EXPECT_EQ(user.notes, std::string(length - 2, 'n') + "💪");
    }
}

TEST_F(BackupUploadTest, TheMailOptionIsSentAndStoredOnlyWhenOn) {
    KVModel& kv = ctx->model();
    kv.dbProp("bckmailemail", "old@mail.example");
    // The cases share one model, so their order counts. Off ignores the typed address, on with an
    // empty field sets the flag but keeps the stored address, and only the last case replaces it.
    const struct {
        bool on;
        const char* typed;
        const char* em;
        const char* bckmail;
        const char* kept;
    } cases[] = {{false, "new@mail.example", "", "0", "old@mail.example"},
                 {true, "", "", "1", "old@mail.example"},
                 {true, "new@mail.example", "new@mail.example", "1", "new@mail.example"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        backup({c.on, c.typed, "File 1: Anna"});
        EXPECT_EQ(ended, true);
        const auto o = server.lastCall("extbackup")->object;
        EXPECT_EQ(o["em"], c.em);
        // Both texts depend on the option alone: they are filled even when it is on without an
        // address.
        EXPECT_EQ(o["ems"].get<std::string>().empty(), !c.on);
        EXPECT_EQ(o["emm"].get<std::string>().find("File 1: Anna") != std::string::npos, c.on);
        EXPECT_EQ(kv.dbPropRead("bckmail"), c.bckmail);
        EXPECT_EQ(kv.dbPropRead("bckmailemail"), c.kept);
    }
}

TEST_F(BackupUploadTest, TheUploadIsAWholeSnapshotWithTheSyncedValuesAndOnlyNewPictures) {
    KVModel& kv = ctx->model();
    // A weight as the health sync keeps it: in the recent values at once.
    kv.measurements().msrLoadCache();
    Msr synced;
    synced.date = kv.tdDate();
    synced.val = 81.5;
    synced.src = 1;
    ASSERT_EQ(kv.measurements().msrSaveInCache(synced), MeasurementStore::kMsrWritten);
    const std::string n3 = note(3, "a note picture"), n4 = note(4, "another");
    backup();
    ASSERT_EQ(ended, true);
    EXPECT_EQ(ctx->prefs.backupDoneCount, 1);
    auto kept = server.backups("anna");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].pictures.size(), 2u);
    const auto call = server.lastCall("extbackup");
    ASSERT_NE(call->request.part("file"), nullptr);
    EXPECT_EQ(call->request.part("file")->fileName, "kv.db3.gz");
    // The higher note id comes first, here and in the picture names of the second backup.
    EXPECT_EQ(call->object["nmd5s"], n4 + "," + n3);
    // The backup also writes the profile into the database, and the stored text matches the
    // profile in memory afterwards.
    EXPECT_EQ(kv.dbPropRead("usr"), ctx->userInfos[0]->toString());
    EXPECT_EQ(ctx->userInfos[0]->lastPage, 1);

    // The database inflates whole, with the synced measurement.
    const std::string& gz = kept[0].database;
    const auto inflated =
        dataWithGzippedData({reinterpret_cast<const std::uint8_t*>(gz.data()), gz.size()}, 1 << 30);
    ASSERT_TRUE(inflated);
    TempDir dir;
    std::ofstream(dir / "restored.db3", std::ios::binary)
        .write(reinterpret_cast<const char*>(inflated->data()),
               static_cast<std::streamsize>(inflated->size()));
    EXPECT_EQ(storedText((dir / "restored.db3").string(), "PRAGMA integrity_check"), "ok");
    // 81.5 has an exact binary form, so comparing with = is reliable here.
    EXPECT_EQ(storedText((dir / "restored.db3").string(),
                         "SELECT COUNT(*) FROM msr WHERE idn=0 AND val=81.5"),
              "1");

    // The next backup sends none of the pictures again.
    backup();
    // The server now holds both pictures, so they move from nmd5s to pics and md5s, which list
    // them in the same order.
    EXPECT_EQ(server.lastCall("extbackup")->object["nmd5s"], "");
    EXPECT_EQ(server.lastCall("extbackup")->object["pics"], "gn4.jpg,gn3.jpg");
    EXPECT_EQ(server.lastCall("extbackup")->object["md5s"], n4 + "," + n3);
    EXPECT_EQ(ctx->prefs.backupDoneCount, 2);
}

TEST_F(BackupUploadTest, AFailingExchangeShowsItsAlertAndCountsNoBackup) {
    struct Case {
        const char* what;
        const char* service;
        kvtest::PeerReply reply;
        bool connection;
    };
    // Only the dropped connection counts as a connection error; in the other cases an answer
    // arrived and its content is the failure.
    const Case cases[] = {
        {"list refused", "listextbackuppics", PeerReply::json({{"rc", 1}, {"em", "No"}}), false},
        {"500", "extbackup", PeerReply{.status = 500, .body = "oops"}, false},
        {"full", "extbackup", PeerReply::json({{"rc", 3}, {"em", "Full"}}), false},
        {"HTML", "extbackup", PeerReply{.body = "<html/>", .contentType = "text/html"}, false},
        {"dropped", "extbackup", PeerReply{.drop = true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case keeps scripted answers and recorded calls apart; configure
        // points the app at it.
        VendorServerPeer fresh(kWord);
        fresh.addAccount("anna", {.password = "pw"});
        fresh.answer(c.service, c.reply);
        configure(fresh.baseUrl());
        ctx->clearCalls();
        backup();
        EXPECT_EQ(ended, false);
        // The context is shared by the cases, so a backup counted by an earlier one would show
        // here too.
        EXPECT_EQ(ctx->prefs.backupDoneCount, 0);
        EXPECT_EQ(ctx->called("showKVConnectionError"), c.connection);
        if (!c.connection) EXPECT_TRUE(shownError());
        if (std::string(c.service) == "listextbackuppics")
            EXPECT_FALSE(fresh.lastCall("extbackup"));
    }
}

TEST_F(BackupUploadTest, LeavingMidRequestLeavesNothingLater) {
    // The answer is held back by 1 and the wait below lasts 1.5, so it falls due after the
    // uploader is gone but before the checks.
    server.answer("listextbackuppics", PeerReply{.body = R"({"rc":0})", .delay = 1});
    ASSERT_TRUE(upload->start({}));
    // Waits until the request has reached the server, so the reset really happens in the middle of
    // it.
    ASSERT_TRUE(until([this] { return !server.calls().empty(); }));
    upload.reset();
    waitFor(
        ctx->loop(), [] { return false; }, 1.5);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(server.lastCall("extbackup"));
    EXPECT_EQ(ctx->prefs.backupDoneCount, 0);
}

}  // namespace
}  // namespace kvtest
