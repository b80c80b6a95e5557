/*
 * Checks how a server's backup list becomes rows, how rows are ordered and titled, and how listing
 * and deleting run against a scripted server. The plain tests call static functions on hand-made
 * JSON and records, without a server. The fixture tests drive a BackupListing object whose
 * callbacks fill an optional; the test waits for that before it looks at requests, preferences or
 * rows.
 */
#include "Classes/server/BackupListing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/foundation/TimeZone.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

using nlohmann::json;
using Sort = BackupListing::Sort;
using Listed = BackupListing::Listed;

std::shared_ptr<ExtBackup> record(int num, std::string name, double dtUsr) {
    auto b = std::make_shared<ExtBackup>();
    b->num = num;
    b->name = std::move(name);
    b->dtUsr = dtUsr;
    b->file = b->name + std::to_string(num) + "_" + std::to_string(static_cast<int>(dtUsr));
    return b;
}

std::vector<std::string> files(const BackupListing::Backups& backups) {
    std::vector<std::string> out;
    for (const auto& b : backups) out.push_back(b->file);
    return out;
}

TEST(BackupListing, HostileListsLeaveDefaultsAndNeverThrow) {
    fnd::TimeZone::setCurrent("Europe/Berlin");
    // There is one row per nm entry, here 3, and the other lists are read by index, so the third
    // row keeps num 0 and an empty name. Values are read loosely: the string "3" gives 3 and "1"
    // gives true, but the numbers 5 and 7 give empty strings.
    const auto read =
        BackupListing::read(json{{"nm", {"anna_20261215120000_20261215133456_1", "x", 7}},
                                 {"fnum", {2, "3"}},
                                 {"fname", {"Anna", 5}},
                                 {"pics", {"1", 0, 1}},
                                 {"props", "no array"}});
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->num, 2);
    EXPECT_EQ(read[1]->num, 3);
    EXPECT_EQ(read[2]->num, 0);
    EXPECT_EQ(BackupListing::rowTitle(*read[2]), "1: (" + fnd::localized("noname") + ")");
    EXPECT_EQ(read[0]->name, "Anna");
    EXPECT_EQ(read[1]->name, "");
    EXPECT_EQ(read[2]->file, "");
    EXPECT_TRUE(read[0]->hasPics);
    EXPECT_FALSE(read[1]->hasPics);
    EXPECT_TRUE(read[2]->hasPics);
    EXPECT_EQ(read[0]->props, "");
    // 13:34:56 in Berlin is 12:34:56 UTC; an entry of fewer than three parts has no times.
    EXPECT_EQ(read[0]->dtUsr, 819030896);
    // Times are seconds since 2001-01-01 UTC. The entry's second part, 12:00:00, goes to dtSrv and
    // its third, 13:34:56, to dtUsr; they lie 1 h 34 min 56 s apart, or 5696 s.
    EXPECT_EQ(read[0]->dtSrv, 819030896 - 5696);
    EXPECT_EQ(read[1]->dtUsr, 0);
    EXPECT_EQ(read[1]->dtSrv, 0);
    EXPECT_TRUE(BackupListing::read(json{{"nm", "no array"}}).empty());
    EXPECT_TRUE(BackupListing::read(json::object()).empty());
    auto none = std::make_shared<ExtBackup>();
    none->num = -1;
    EXPECT_EQ(BackupListing::rowTitle(*none), "-");
    fnd::TimeZone::useHost();
}

TEST(BackupListing, SortsByFileNameOrDate) {
    const BackupListing::Backups all = {record(1, "Ben", 300), record(0, "Cid", 100),
                                        record(1, "Ann", 200), record(0, "Ann", 400)};
    // File order goes by num first and alphabetically within it, so Cid0_100 comes before
    // Ann1_200. Under Name the two Anns show that num does not break a tie: Ann1_200 precedes
    // Ann0_400.
    const struct {
        Sort by;
        bool recentFirst;
        std::vector<std::string> order;
    } cases[] = {
        {Sort::File, false, {"Ann0_400", "Cid0_100", "Ann1_200", "Ben1_300"}},
        {Sort::Name, false, {"Ann1_200", "Ann0_400", "Ben1_300", "Cid0_100"}},
        {Sort::Date, false, {"Cid0_100", "Ann1_200", "Ben1_300", "Ann0_400"}},
        {Sort::Date, true, {"Ann0_400", "Ben1_300", "Ann1_200", "Cid0_100"}},
    };
    for (const auto& c : cases) {
        auto sorted = all;
        BackupListing::sort(sorted, c.by, c.recentFirst);
        EXPECT_EQ(files(sorted), c.order) << static_cast<int>(c.by) << c.recentFirst;
    }
    const std::string date = fnd::localized("Date");
    EXPECT_EQ(BackupListing::sortTitle(Sort::Date, Sort::Date, true), date + " ▲");
    EXPECT_EQ(BackupListing::sortTitle(Sort::Date, Sort::Date, false), date + " ▼");
    // The recentFirst flag turns the arrow for the date column but not for Name, and a column that
    // is not the current sort key gets no arrow.
    EXPECT_EQ(BackupListing::sortTitle(Sort::Name, Sort::Name, true),
              fnd::localized("Name") + " ▼");
    EXPECT_EQ(BackupListing::sortTitle(Sort::File, Sort::Date, true), fnd::localized("File"));
}

class BackupListingTest : public ServerFrameTest {
  protected:
    BackupListingTest() {
        server.addAccount("anna", {.password = "pw"});
        server.addAccount("ben", {.password = "bpw", .sharesLog = 1});
        KVServerLogin(ctx->model()).store("anna", "pw", "");
        listing = std::make_unique<BackupListing>(ctx->context());
        listing->onListed = [this](Listed l) { listed = l; };
        listing->onDeleted = [this](bool d) { deleted = d; };
    }
    // The secret store is reached through a static accessor, not through this fixture, so the
    // password stored by the constructor is removed by hand.
    ~BackupListingTest() override {
        listing.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    Listed list(bool friends, const std::string& login = {}) {
        // Without the reset an earlier answer would end the wait at once. If no answer comes, the
        // expectation fails, so the Failed returned then cannot pass for a real one.
        listed.reset();
        listing->list(friends, login);
        EXPECT_TRUE(until([this] { return listed.has_value(); }));
        return listed.value_or(Listed::Failed);
    }
    std::unique_ptr<BackupListing> listing;
    std::optional<Listed> listed;
    std::optional<bool> deleted;
};

TEST_F(BackupListingTest, AFriendsListStoresTheLoginAndEmptiesTheSharePasswords) {
    ctx->prefsAll.gstWkPsw = "old";
    ctx->prefsAll.gstMsPsw = "old";
    // Ben has no backups on the server yet, and an empty list must leave the saved share password
    // alone; only the filled list below clears it.
    EXPECT_EQ(list(true, "ben"), Listed::Empty);
    EXPECT_EQ(ctx->prefsAll.gstWkPsw, "old");
    server.answer("listextbackups", json{{"rc", 0}, {"nm", {"ben_1_2"}}});
    EXPECT_EQ(list(true, "ben"), Listed::Shown);
    EXPECT_EQ(server.lastCall("listextbackups")->object, (json{{"lgn", "ben"}, {"psw", ""}}));
    const auto& s = listing->sharing();
    // The scripted reply has no sharing fields, so the flags are false although ben's account was
    // added with sharesLog = 1.
    EXPECT_FALSE(s.wk || s.ms || s.wkPsw || s.msPsw);
    EXPECT_EQ(ctx->prefsAll.gstLogin, "ben");
    EXPECT_EQ(ctx->prefsAll.gstWkPsw, "");
    EXPECT_EQ(ctx->prefsAll.gstMsPsw, "");
    EXPECT_EQ(listing->backups(true).size(), 1u);
    EXPECT_TRUE(listing->backups(false).empty());
}

TEST_F(BackupListingTest, MarkedRowsAreDeletedInOneRequestAndComeBackWhenRefused) {
    server.answer("listextbackups", json{{"rc", 0}, {"nm", {"a_1_1", "b_1_2", "c_1_3"}}});
    ASSERT_EQ(list(false), Listed::Shown);
    auto raw = listing->backups(false);
    EXPECT_FALSE(listing->deleteMarked(raw));
    EXPECT_FALSE(server.lastCall("delextbackups"));

    // The copied list still points to the listing's own records, so a tag set here marks the row
    // itself. Rows 0 and 2 become "a_1_1,c_1_3" in one request.
    raw[0]->tag = raw[2]->tag = 1;
    ASSERT_TRUE(listing->deleteMarked(raw));
    ASSERT_TRUE(until([this] { return deleted.has_value(); }));
    EXPECT_EQ(deleted, true);
    EXPECT_EQ(server.lastCall("delextbackups")->object,
              (json{{"lgn", "anna"}, {"psw", "pw"}, {"nms", "a_1_1,c_1_3"}}));

    deleted.reset();
    server.answer("delextbackups", json{{"rc", 4}, {"em", "Locked"}});
    // The tags outlast the successful deletion, so the same two rows can be sent again without
    // marking them. The refusal is what sets them back to 0.
    ASSERT_TRUE(listing->deleteMarked(raw));
    ASSERT_TRUE(until([this] { return deleted.has_value(); }));
    EXPECT_EQ(deleted, false);
    EXPECT_EQ(shownError(), "Locked");
    EXPECT_EQ(raw[0]->tag, 0);
    EXPECT_EQ(raw[2]->tag, 0);
}

TEST_F(BackupListingTest, AnEmptyListOrARefusalShowsNoList) {
    EXPECT_EQ(list(false), Listed::Empty);
    EXPECT_TRUE(listing->backups(false).empty());
    server.answer("listextbackups", PeerReply{.status = 500, .body = "<html/>"});
    EXPECT_EQ(list(false), Listed::Failed);
    EXPECT_TRUE(shownError());
}

}  // namespace
}  // namespace kvtest
