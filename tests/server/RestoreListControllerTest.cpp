/*
 * Shows a fixed set of three backups in the list screen and checks their order, their labels, the
 * way into a restore and the deletion of rows. Deletions are collected while editing and reach the
 * server as one request when Save is tapped, whereas leaving by the back button drops them. The
 * fixture keeps the unsorted input, so a test can tie a row on the screen to the object it came
 * from.
 */
#include "Classes/server/RestoreListController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/server/KVServerLogin.h"
#include "Classes/server/RestoreFileController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

// The properties are left at their default, since the list tests check only the file, number, name
// and date.
std::shared_ptr<ExtBackup> backup(const std::string& file, int num, const std::string& name,
                                  double dtUsr) {
    auto b = std::make_shared<ExtBackup>();
    b->file = file;
    b->num = num;
    b->name = name;
    b->dtUsr = dtUsr;
    return b;
}

class RestoreListControllerTest : public ServerFrameTest {
  protected:
    RestoreListControllerTest() {
        KVLayoutTypes::registerAll();
        server.addAccount("anna", {.password = "pw"});
        KVServerLogin(ctx->model()).store("anna", "pw", "");
    }
    ~RestoreListControllerTest() override {
        screen.reset();
        ctx.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    // The input is out of order on purpose: the numbers 0, -1, 1 must come out as b, a, c. Sorting
    // by date, 100, 200, 300, would give b, c, a, so the two orders cannot be confused.
    void show(bool myFiles, BackupListing::Sharing sharing = {}) {
        raw = {backup("a_1_1", 0, "Anna", 300), backup("b_1_2", -1, "", 100),
               backup("c_1_3", 1, "", 200)};
        screen = std::make_shared<RestoreListController>(ctx->context(), raw, myFiles, sharing);
        ctx->show(screen);
    }
    ui::testing::Driver& driver() { return ctx->driver(); }
    ui::Button& back() { return *driver().find<ui::Button>("btnNavBack"); }
    ui::Button& editSave() { return *driver().find<ui::Button>("btnEditSave"); }
    std::string label(int row, int tag) {
        auto* cell = driver().cellAt(*screen->table(), {0, row});
        auto* l = cell ? dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(tag)) : nullptr;
        return l ? l->text() : "<none>";
    }
    // Deletes as a user does, by the row's editing control and then the confirmation, so the table
    // must be in editing mode. The row counts among those still shown, not among the original
    // ones.
    bool deleteRow(int row) {
        return driver().tapEditingControl(*screen->table(), {0, row}) &&
               driver().confirmDelete(*screen->table());
    }

    // Adds 1 for each matching call, as the comparison converts to 0 or 1. A count is needed
    // because lastCall() cannot tell a new request from an earlier one.
    std::size_t deletions() const {
        std::size_t n = 0;
        for (const auto& call : server.calls()) n += call.service == "delextbackups";
        return n;
    }

    BackupListing::Backups raw;
    std::shared_ptr<RestoreListController> screen;
};

TEST_F(RestoreListControllerTest, RowsShowNumberAndNameAndOpenTheRestoreWithTheSharing) {
    // One part is shared with a password and the other not at all, so a mix-up of the flags on
    // their way to the restore screen would show.
    show(false, {.wk = true, .ms = false, .wkPsw = true, .msPsw = false});
    // Sorted by file: -1 first, then 0 and 1.
    EXPECT_EQ(label(0, 1), "-");
    EXPECT_EQ(label(1, 1), "1: Anna");
    EXPECT_EQ(label(2, 1), "2: (" + fnd::localized("noname") + ")");
    EXPECT_NE(label(1, 2), "");

    ASSERT_TRUE(driver().selectRow(*screen->table(), {0, 1}));
    auto* restore =
        dynamic_cast<RestoreFileController*>(ctx->navController()->viewControllers().back().get());
    ASSERT_NE(restore, nullptr);
    // Row 1 is raw[0] after sorting, and the addresses are compared: the restore screen must get
    // the very object of the list, not a copy.
    EXPECT_EQ(&restore->backup(), raw[0].get());
    EXPECT_FALSE(restore->myFiles());
    const auto& s = restore->sharing();
    EXPECT_TRUE(s.wk && s.wkPsw);
    EXPECT_FALSE(s.ms || s.msPsw);
}

TEST_F(RestoreListControllerTest, DeletedRowsAreSentOnceOnSaveAndBackInEditingSendsNothing) {
    show(true);
    EXPECT_EQ(back().title(ui::StateNormal), fnd::localized("tbBack"));
    ASSERT_TRUE(driver().tap(editSave()));
    EXPECT_EQ(back().title(ui::StateNormal), fnd::localized("tbCancel"));
    EXPECT_EQ(editSave().title(ui::StateNormal), fnd::localized("tbSave"));
    // Saving without a deletion asks nothing.
    ASSERT_TRUE(driver().tap(editSave()));
    EXPECT_FALSE(server.lastCall("delextbackups"));
    EXPECT_EQ(back().title(ui::StateNormal), fnd::localized("tbBack"));

    ASSERT_TRUE(driver().tap(editSave()));
    // The lower row goes first, so the index of the upper one does not shift. The rows removed are
    // c and then b, yet the request names b before c, so its order is not that of the taps.
    ASSERT_TRUE(deleteRow(2));
    ASSERT_TRUE(deleteRow(0));
    EXPECT_EQ(screen->rows().size(), 1u);
    ASSERT_TRUE(driver().tap(editSave()));
    // Waiting for any such call is enough here, because the check above showed that none had been
    // made before.
    ASSERT_TRUE(until([this] { return server.lastCall("delextbackups").has_value(); }));
    EXPECT_EQ(server.lastCall("delextbackups")->object,
              (nlohmann::json{{"lgn", "anna"}, {"psw", "pw"}, {"nms", "b_1_2,c_1_3"}}));
    EXPECT_EQ(editSave().title(ui::StateNormal), fnd::localized("tbEdit"));

    // Leaving while editing drops the marked rows without a word to the server.
    const auto sent = deletions();
    // One row is left from the deletions above, so row 0 is now "a_1_1".
    ASSERT_TRUE(driver().tap(editSave()));
    ASSERT_TRUE(deleteRow(0));
    ASSERT_TRUE(driver().tap(back()));
    EXPECT_EQ(ctx->callsNamed("viewBackAction").size(), 1u);
    // Gives a delayed request the time to go out; without it the count could match merely because
    // it was read too early.
    ctx->loop().advance(1);
    ctx->loop().runUntilIdle();
    EXPECT_EQ(deletions(), sent);
}

TEST_F(RestoreListControllerTest, OnPhoneAndTabletInTheLightAndDarkSchemes) {
    for (const auto& look : looks()) {
        const std::string name =
            std::string("RestoreList-") + look.name + "-scheme" + std::to_string(look.scheme);
        SCOPED_TRACE(name);
        screen.reset();
        ctx.reset();
        ui::Device::setProfile(look.device);
        ctx = std::make_unique<TestScreenContext>(
            KV_BUNDLE_DIR, TestScreenContext::Options{.scheme = look.scheme});
        KVServerLogin(ctx->model()).store("anna", "pw", "");
        show(true);
        const auto& theme = ctx->context().ui.theme();
        // The expected colour is asked of the theme for each row number, so the check holds in
        // both schemes without naming a colour.
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(driver().cellAt(*screen->table(), {0, row})->backgroundColor(),
                      theme.rowBgndColor(row));
        expectCleanLayout();
        snapshot(name);
        // Editing: the bar's Cancel is whole and each row's date stays inside its cell.
        ASSERT_TRUE(driver().tap(editSave()));
        for (int row = 0; row < 3; ++row) {
            auto* cell = driver().cellAt(*screen->table(), {0, row});
            auto* date = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(2));
            // Editing controls take room from the content view, so two steps are checked: the
            // content view ends within the cell, and the date ends within the content view.
            EXPECT_LE(cell->contentView().frame().maxX(), cell->bounds().width);
            EXPECT_LE(date->frame().maxX(), cell->contentView().bounds().width);
        }
        // The button must be as wide as its title needs; the 1 allows for rounding in the layout.
        EXPECT_GE(back().frame().width, back().sizeThatFits({}).width - 1);
        expectCleanLayout();
        snapshot(name + "-editing");
    }
}

}  // namespace
}  // namespace kvtest
