/*
 * Tests the dialog that takes a video link and the storing of such links with an exercise. The
 * dialog is opened over an owner with setLink(), its test button builds a preview page from the
 * clip id found in the field, and closing it by OK or Cancel decides what link() returns. The base
 * address of the preview comes from the shared settings, which the fixture fills before and
 * empties after each test. ExVideoLinks is tested directly on the model, without the dialog.
 */
#include "Classes/exlib/MviLinkController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/exlib/ExVideoLinks.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/Settings.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Records the result of each closing; saveAction() is expected to give 0.
class LinkOwner : public ui::ViewController, public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

class MviLinkControllerTest : public ::testing::Test {
  protected:
    MviLinkControllerTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        fnd::Settings::shared().replace({{"videoEmbedUrl", "https://www.youtube.com/embed"}});
    }
    // The settings are shared by the whole process and outlive the fixture, so they are emptied
    // here to keep this address out of later tests. The dialog and its owner then leave the screen
    // while the context still exists.
    ~MviLinkControllerTest() override {
        fnd::Settings::shared().replace({});
        dialog.reset();
        ctx.show(std::make_shared<ui::ViewController>());
    }
    void open(std::optional<std::string> link) {
        owner = std::make_shared<LinkOwner>();
        ctx.show(owner);
        dialog = std::make_shared<MviLinkController>(ctx.context());
        // Set before the dialog is presented, so the field shows the link from the start. Without
        // a link the field is empty.
        dialog->setLink(std::move(link));
        dialog->setMessageDelegate(owner.get());
        owner->presentViewController(dialog, false);
        ctx.driver().settle();
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<LinkOwner> owner;
    std::shared_ptr<MviLinkController> dialog;
};

TEST_F(MviLinkControllerTest, TheTestPreviewsTheClipIdOfEachLinkForm) {
    struct Case {
        const char* link;
        const char* src;
    };
    // Each expected address ends with the quote that closes the attribute, so leftovers of the
    // link would fail: "Zy7kQ?si=share" has to give exactly Zy7kQ. Text that is no address is
    // taken as the id itself. Its special characters are percent-encoded, so the quote in the last
    // case becomes %27 and cannot end the attribute early.
    const Case cases[] = {
        {"https://www.youtube.com/watch?v=aB3_x-9&t=42s&list=PL1",
         "https://www.youtube.com/embed/aB3_x-9'"},
        {"https://youtu.be/Zy7kQ?si=share", "https://www.youtube.com/embed/Zy7kQ'"},
        {"Zy7kQ", "https://www.youtube.com/embed/Zy7kQ'"},
        {"a b'<x>", "https://www.youtube.com/embed/a%20b%27%3Cx%3E'"},
    };
    for (const auto& c : cases) {
        open(c.link);
        EXPECT_EQ(dialog->linkField()->text(), c.link);
        ASSERT_TRUE(ctx.driver().tap(*dialog->testButton())) << ctx.driver().lastError();
        EXPECT_FALSE(dialog->preview()->isHidden());
        const std::string page = dialog->preview()->html();
        EXPECT_NE(page.find("id='yt1'"), std::string::npos);
        EXPECT_NE(page.find(c.src), std::string::npos) << page;
        // The player is given the size of the preview in whole numbers, cut rather than rounded: a
        // width of 279.6 would be written as 279.
        const auto f = dialog->preview()->frame();
        EXPECT_NE(page.find("width=" + std::to_string(static_cast<int>(f.width)) +
                            " height=" + std::to_string(static_cast<int>(f.height))),
                  std::string::npos)
            << page;
        dialog->cancelAction();
        ctx.driver().settle();
    }
}

TEST_F(MviLinkControllerTest, TypingHidesThePreviewAndOKReturnsTheFieldUnchanged) {
    open(std::nullopt);
    EXPECT_EQ(dialog->linkField()->text(), "");
    EXPECT_NE(dialog->helpPage()->html().find("<body>"), std::string::npos);
    const std::string typed = "https://www.youtube.com/watch?v=aB3&t=1";
    ASSERT_TRUE(ctx.driver().type(*dialog->linkField(), typed));
    ASSERT_TRUE(ctx.driver().tap(*dialog->testButton()));
    EXPECT_FALSE(dialog->preview()->isHidden());
    // Typing adds to the end of the field, so the text is now the first link plus "x". The preview
    // no longer belongs to it and has to go.
    ASSERT_TRUE(ctx.driver().type(*dialog->linkField(), "x"));
    EXPECT_TRUE(dialog->preview()->isHidden());
    dialog->saveAction();
    ctx.driver().settle();
    EXPECT_EQ(owner->results, std::vector<int>{0});
    // OK hands back the text as typed, not the clip id that the preview took from it.
    EXPECT_EQ(dialog->link(), typed + "x");

    // An emptied field tells the two ways of closing apart: Cancel keeps the link that was set, OK
    // returns an empty text.
    open("kept");
    ASSERT_TRUE(ctx.driver().replaceText(*dialog->linkField(), ""));
    dialog->cancelAction();
    ctx.driver().settle();
    EXPECT_EQ(dialog->link(), "kept");
    open("kept");
    ASSERT_TRUE(ctx.driver().replaceText(*dialog->linkField(), ""));
    dialog->saveAction();
    ctx.driver().settle();
    EXPECT_EQ(dialog->link(), "");
}

TEST_F(MviLinkControllerTest, LinksAreStoredAsClipIdsAndBlankOnesAddNothing) {
    const int idn = -7;
    KVModel& kv = ctx.model();
    EXPECT_TRUE(ExVideoLinks::add(kv, idn, " https://youtu.be/Zy7kQ?si=1 "));
    EXPECT_FALSE(ExVideoLinks::add(kv, idn, ""));
    EXPECT_FALSE(ExVideoLinks::add(kv, idn, "   "));
    EXPECT_TRUE(ExVideoLinks::add(kv, idn, "aB3"));
    EXPECT_TRUE(ExVideoLinks::add(kv, idn, "cC4"));
    // The clips have the numbers 1 to 3 here, as the blank links used none up. After 3 is removed
    // the next clip gets 3 again. Removing 1 then leaves a gap, as the others keep their numbers:
    // 2 and 3 remain.
    ExVideoLinks::remove(kv, idn, 3);
    EXPECT_TRUE(ExVideoLinks::add(kv, idn, "dD5"));
    ExVideoLinks::remove(kv, idn, 1);
    std::vector<std::pair<int, std::string>> links;
    for (const auto& m : kv.exercises().exListMvis(idn)) links.emplace_back(m->mvi, m->clipId);
    EXPECT_EQ(links, (std::vector<std::pair<int, std::string>>{{2, "aB3"}, {3, "dD5"}}));
}

}  // namespace
