/*
 * Runs the list of user files on a phone-sized device, from slots filled by the test to rows,
 * sorting and the calls that leave the screen. The controller keeps its own list of ids, which the
 * tests compare after a new sort order or a return to the screen. Row texts are read from the
 * cells by tag, and opened screens are seen through the calls the context records.
 */
#include "Classes/shell/UsersController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/KVUserInfo.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class UsersControllerTest : public ::testing::Test {
  protected:
    UsersControllerTest() { ui::Device::setProfile(ui::DeviceProfile::phone375x667()); }
    ~UsersControllerTest() override {
        // The screen was built from the context and is released before it.
        screen.reset();
        ctx.reset();
    }

    // Puts a fresh enabled record in the slot, dropping one already there. Call it before show()
    // for the file to be in the first list.
    void enable(int id, const std::string& fname = "", const std::string& lname = "") {
        auto& slot = ctx->userInfos[id];
        slot = std::make_shared<KVUserInfo>(id);
        slot->enabled = true;
        slot->fname = fname;
        slot->lname = lname;
    }
    void show() {
        screen = std::make_shared<UsersController>(ctx->context());
        ctx->show(screen);
    }
    // Formatted text wins over plain text when a label has it. The two placeholders tell a missing
    // row from a missing label.
    std::string rowText(int row, int tag) {
        auto* cell = screen->table()->cellForRow({0, row});
        if (cell == nullptr) return "<none>";
        auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(tag));
        if (label == nullptr) return "<no label>";
        return label->attributedText().empty() ? label->text()
                                               : label->attributedText().plainText();
    }

    std::unique_ptr<kvtest::TestScreenContext> ctx =
        std::make_unique<kvtest::TestScreenContext>(KV_BUNDLE_DIR);
    std::shared_ptr<UsersController> screen;
};

TEST_F(UsersControllerTest, RowsShowNumbersAndNamesInOrder) {
    enable(0, "Anna", "Berg");
    enable(1, "Abcdefghijkl", "Cole");
    enable(7, "Abcdefghijklm", "Dorn");
    show();
    ASSERT_EQ(screen->table()->numberOfRows(0), 3);
    EXPECT_EQ(rowText(0, 1), "1");
    EXPECT_EQ(rowText(1, 1), "2");
    EXPECT_EQ(rowText(2, 1), "8");
    EXPECT_EQ(rowText(1, 102), "Abcdefghijkl Cole");
    // Twelve characters still fit, as in the row above; the thirteenth makes the first name be cut
    // to 12 plus dots, and the last name stays whole.
    EXPECT_EQ(rowText(2, 102), "Abcdefghijkl... Dorn");
    ASSERT_NE(screen->sortControl(), nullptr);
    // The arrow marks the segment in force, here the order by number.
    EXPECT_EQ(screen->sortControl()->title(0), fnd::Bundle::main().localizedString("CNum") + " ▼");
}

TEST_F(UsersControllerTest, NoEnabledFileLeavesTheHeaderAndNoRows) {
    show();
    EXPECT_EQ(screen->table()->numberOfSections(), 1);
    EXPECT_EQ(screen->table()->numberOfRows(0), 0);
    EXPECT_NE(screen->table()->headerView(0), nullptr);
}

TEST_F(UsersControllerTest, SortingIsSavedAtOnce) {
    enable(0, "Zoe");
    enable(1, "Al");
    show();
    ASSERT_TRUE(screen->sortControl()->userSelect(1));
    ctx->driver().settle();
    EXPECT_EQ(ctx->prefs.usrSort, 1);
    EXPECT_TRUE(ctx->called("prefsSave"));
    // The list holds ids, not row numbers: Al is file 1 and now comes before Zoe, file 0.
    EXPECT_EQ(screen->users(), (std::vector<int>{1, 0}));
    // The space between the names stays even though the last name is empty.
    EXPECT_EQ(rowText(0, 102), "Al ");
}

TEST_F(UsersControllerTest, AddOffersTheFreeSlotOrTellsTheLimit) {
    enable(0);
    // Files 0 and 2 leave 1 as the lowest free slot, which is the id expected below.
    enable(2);
    show();
    screen->addAction();
    ASSERT_FALSE(ctx->callsNamed("userConfirmCopyTo").empty());
    EXPECT_EQ(ctx->callsNamed("userConfirmCopyTo").back().args, std::vector<std::string>{"1"});

    // Fills ids 0 to 49, after which no slot is offered.
    for (int i = 0; i < 50; ++i) enable(i);
    // Removes the call made by the first addAction, which would otherwise still be found below.
    ctx->clearCalls();
    screen->addAction();
    ctx->driver().settle();
    EXPECT_FALSE(ctx->called("userConfirmCopyTo"));
    auto* alert =
        dynamic_cast<ui::AlertController*>(ctx->navController()->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), fnd::Bundle::main().localizedString("fileLim"));
}

TEST_F(UsersControllerTest, ARowOpensItsFileAndTheListIsRebuiltOnReturn) {
    enable(0);
    enable(3, "Cid");
    show();
    ASSERT_TRUE(screen->table()->userSelectRow({0, 1}));
    // Row 1 holds file 3, so the argument is the id and not the row.
    EXPECT_EQ(ctx->callsNamed("showFileProps").back().args, (std::vector<std::string>{"3", "1"}));
    // Changes the record behind the shown list; the row goes away only once viewWillAppear
    // rebuilds it.
    ctx->userInfos[3]->enabled = false;
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->users(), std::vector<int>{0});
}

}  // namespace
