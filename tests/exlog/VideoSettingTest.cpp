// The video service's player is one setting of the settings file: the library's page and the
// log's pane both play an exercise's clips through it, and without it both say why.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/context/ExlibState.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExDetailsLogic.h"
#include "Classes/exlib/ExVideoLinks.h"
#include "Classes/exlog/ExLogShortInfo.h"
#include "Platform/foundation/Settings.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Settings are shared by the whole process and not owned by the fixture, so every test here has to
// leave them empty.
class VideoSettingTest : public ::testing::Test {
  protected:
    VideoSettingTest() : ctx(KV_BUNDLE_DIR) {}
    // Without this, the last case's address would stay in force for tests that run later in the
    // same process.
    ~VideoSettingTest() override { fnd::Settings::shared().replace({}); }

    kvtest::TestScreenContext ctx;
};

TEST_F(VideoSettingTest, LibraryAndLogPlayClipsOnlyWithTheSettingAndOtherwiseSayWhy) {
    auto ex = std::make_shared<Exercise>();
    ex->name = "Cable row";
    ex->exType = 2;
    ex->equipType = 1;
    ex->resetLogType();
    // Saved first, because the video link is attached to the exercise by its number.
    ASSERT_TRUE(ctx.model().exercises().exSave(*ex));
    ASSERT_TRUE(ExVideoLinks::add(ctx.model(), ex->idn, "https://youtu.be/abc123"));
    // The library page takes its exercise from this state, while the log's pane is given it
    // directly.
    ctx.exlibState.exercise = ex;

    struct Case {
        const char* what;
        std::map<std::string, std::string> settings;
        bool plays;
    };
    // An address without https counts the same as no address: no player is shown and the reason
    // appears.
    const Case cases[] = {
        {"set", {{"videoEmbedUrl", "https://video.example/embed"}}, true},
        {"not set", {}, false},
        {"no https address", {{"videoEmbedUrl", "http://video.example/embed/"}}, false},
    };
    for (const auto& c : cases) {
        // Replaced before the pages are built, since each page's HTML is produced once per case
        // and only searched afterwards.
        fnd::Settings::shared().replace(c.settings);
        ExDetailsLogic library(ctx.context(), false);
        const std::string pages[] = {library.html(), ExLogShortInfo::html(ExLogShortInfo::inputFor(
                                                         ctx.model(), *ex, false))};
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(c.what) + (&page == &pages[0] ? ", library" : ", log"));
            // The clip's id is the last part of the saved link, appended to the configured address
            // after a slash. Player and reason exclude each other, so each check compares with
            // plays or its opposite.
            EXPECT_EQ(page.find("src='https://video.example/embed/abc123'") != std::string::npos,
                      c.plays);
            EXPECT_EQ(page.find("<iframe") != std::string::npos, c.plays);
            // The reason names the key and the settings file.
            EXPECT_EQ(page.find("&quot;videoEmbedUrl&quot;") != std::string::npos, !c.plays);
            EXPECT_EQ(page.find(KVServiceSettings::file().string()) != std::string::npos, !c.plays);
        }
    }
}

}  // namespace
