/*
 * Shows the tools list on a phone-sized device and checks its rows and what selecting them opens.
 * A test first enables user files in the context's slots, then shows the screen, then reads cells
 * by view tag or selects rows. The context records the calls that the screen makes to open other
 * screens, and the tests compare their names and arguments.
 */
#include "Classes/shell/ToolsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/KVUserInfo.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ToolsControllerTest : public ::testing::Test {
  protected:
    ToolsControllerTest() { ui::Device::setProfile(ui::DeviceProfile::phone375x667()); }
    // The screen was built from the context, so it is let go first.
    ~ToolsControllerTest() override {
        screen.reset();
        ctx.reset();
    }
    // Ids count from 0 while rows show id + 1; an existing slot is replaced by a fresh record.
    void enable(int id, const std::string& fname) {
        auto& slot = ctx->userInfos[id];
        slot = std::make_shared<KVUserInfo>(id);
        slot->enabled = true;
        slot->fname = fname;
    }
    // The open file has to be in the preferences before the controller is made. A repeated call
    // replaces the earlier screen.
    void show(int openFile) {
        ctx->prefs.fileId = openFile;
        screen = std::make_shared<ToolsController>(ctx->context());
        ctx->show(screen);
    }
    std::string text(int section, int row) {
        auto* cell = screen->table()->cellForRow({section, row});
        auto* label = cell ? dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1)) : nullptr;
        return label ? label->text() : "<none>";
    }
    // The icon view may exist without an image; only an image counts as a mark.
    bool marked(int row) {
        auto* cell = screen->table()->cellForRow({0, row});
        auto* icon =
            cell ? dynamic_cast<ui::ImageView*>(cell->contentView().viewWithTag(2)) : nullptr;
        return icon && icon->image() != nullptr;
    }

    std::unique_ptr<kvtest::TestScreenContext> ctx =
        std::make_unique<kvtest::TestScreenContext>(KV_BUNDLE_DIR);
    std::shared_ptr<ToolsController> screen;
};

TEST_F(ToolsControllerTest, TheFirstSectionShowsFileZeroTheOpenFileAndAllFiles) {
    enable(0, "Anna");
    enable(1, "Ben");
    enable(7, "Gus");
    struct Case {
        int open;
        std::vector<std::string> texts;
        std::vector<bool> marks;
    };
    // With file 0 open the second row falls to file 1, "2: Ben"; with file 7 open it becomes "8:
    // Gus" and takes the mark.
    for (const Case& c : {Case{0, {"1: Anna", "2: Ben", "All user files"}, {true, false, false}},
                          Case{7, {"1: Anna", "8: Gus", "All user files"}, {false, true, false}}}) {
        SCOPED_TRACE(c.open);
        show(c.open);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(text(0, row), c.texts[row]);
            EXPECT_EQ(marked(row), c.marks[row]);
        }
    }
}

TEST_F(ToolsControllerTest, AnEmptySlotStartsTheNewFileChoiceAndTheListReloadsOnReturn) {
    enable(0, "Anna");
    show(0);
    // Only file 0 is enabled, so row 1 stands for free slot 1 and passes that id, not the shown
    // number 2.
    ASSERT_TRUE(screen->table()->userSelectRow({0, 1}));
    EXPECT_EQ(ctx->callsNamed("userConfirmCopyTo").back().args, std::vector<std::string>{"1"});
    enable(1, "Ben");
    // Called by hand to stand for the return to this screen, which is when the new name is picked
    // up.
    screen->viewWillAppear(false);
    ctx->driver().settle();
    EXPECT_EQ(text(0, 1), "2: Ben");
}

TEST_F(ToolsControllerTest, EveryRowReachesItsOpener) {
    enable(0, "Anna");
    show(0);
    // Row 1 of section 0 is absent because with one enabled file it starts a new file, as tested
    // above.
    const struct {
        int section, row;
        const char* call;
        std::vector<std::string> args;
    } cases[] = {
        {0, 0, "showFileProps", {"0", "1"}},
        {0, 2, "showFiles", {}},
        {1, 0, "showBackupToServer", {}},
        {1, 1, "showRestoreFromServer", {}},
        {1, 2, "showSrvAcc", {}},
        {2, 0, "showArticle", {"abcMs", "Strength training basics"}},
        {2, 1, "showArticle", {"abcFat", "Cardio and fat loss"}},
        {2, 2, "showArticle", {"abcPlyo", "Plyometrics"}},
        {2, 3, "showProtein", {}},
        {2, 4, "showGlossary", {}},
        {3, 0, "showSettings", {}},
        {3, 1, "showFileProps", {"0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.section) + "/" + std::to_string(c.row));
        // showFileProps appears twice in the table, so without clearing, the last case would count
        // two calls.
        ctx->clearCalls();
        ASSERT_TRUE(screen->table()->userSelectRow({c.section, c.row}));
        const auto calls = ctx->callsNamed(c.call);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.args);
    }
}

}  // namespace
