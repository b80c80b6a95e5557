/*
 * Taps the play button of the exercise details page and checks which address is handed to
 * playMovie, which alert appears and what is left in the animation cache. A test sets the network
 * state and the cache preference, then calls open(), which makes the exercise current and pushes a
 * fresh page for it. Playing is just recorded by the context, so requests that reach the peer come
 * from downloads alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExMovies.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/WaitFor.h"
#include "tests/support/screens/TestScreenContext.h"
#include "tests/support/web/LoopbackPeer.h"

namespace {

// The play button of the details page: resource, cache, no network, streaming or a download
// into the cache, with the vendor's web host played by a loopback peer.
class ExDetailsAnimationTest : public ::testing::Test {
  protected:
    ExDetailsAnimationTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        // The settings are shared by the whole process, so the host is pointed at the peer before
        // a page exists and the destructor empties them again.
        fnd::Settings::shared().replace({{"vendorWebUrl", peer.url()}});
        peer.route("GET", "/mov/exanim/qt480x320/ex2.mov",
                   {kvtest::PeerReply{200, std::string(3000, 'm'), "video/quicktime"}});
        // This answer has a body too, so a page that looked at the size alone would store the
        // error text as a movie.
        peer.route("GET", "/mov/exanim/qt480x320/ex3.mov",
                   {kvtest::PeerReply{404, "<html>no</html>", "text/html"}});
        kvtest::PeerReply cut{200, std::string(3000, 'm'), "video/quicktime"};
        // Status 200 with the connection dropped: the status by itself must not be enough to keep
        // the file.
        cut.drop = true;
        peer.route("GET", "/mov/exanim/qt480x320/ex5.mov", {cut});
    }
    ~ExDetailsAnimationTest() override {
        // The page has two holders, this pointer and the navigation stack. Releasing the one and
        // showing a plain controller in place of the other lets it go before the network override
        // and the settings are lifted.
        page.reset();
        ctx.show(std::make_shared<ui::ViewController>());
        net::NetworkStatus::setOverride(std::nullopt);
        fnd::Settings::shared().replace({});
    }

    void open(int exIdn) {
        // Set before the page is built, because the constructor gets just the context and finds
        // its exercise there.
        ctx.exlibState.exercise = ctx.model().exercises().exByIdn(exIdn, true);
        page = std::make_shared<ExDetailsController>(ctx.context(), false);
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.navController()->pushViewController(page, false);
        ctx.driver().settle();
        // Calls made while the page was opening are dropped, so the tests see those that follow
        // the tap.
        ctx.clearCalls();
    }
    std::filesystem::path root() {
        return std::filesystem::path(ctx.model().fileInfo()->path()).parent_path();
    }
    std::filesystem::path cached(int exIdn) { return ExMovies::animCacheFile(root(), exIdn); }
    std::vector<std::string> played() {
        std::vector<std::string> urls;
        for (const auto& call : ctx.callsNamed("playMovie")) urls.push_back(call.args.at(0));
        return urls;
    }

    // Declared first and so destroyed last: the peer outlives the context and the page that may
    // still be talking to it.
    kvtest::LoopbackPeer peer;
    kvtest::TestScreenContext ctx;
    std::shared_ptr<ExDetailsController> page;
};

TEST_F(ExDetailsAnimationTest, SourcesWithoutADownload) {
    const auto resource = fnd::Bundle::main().resourcePath() / "ex1.mov";
    ASSERT_TRUE(std::filesystem::exists(resource));
    // Exercise 1 comes from the bundle, even offline. Exercise 2 has no bundled movie: offline it
    // ends in an alert, online without the cache its web address goes straight to the player.
    struct Case {
        int exIdn;
        bool network, animCache;
        std::vector<std::string> played;
        const char* alert;
    } cases[] = {
        // A resource animation plays without network and never touches the cache.
        {1, false, true, {ExMovies::fileUrl(resource)}, nullptr},
        {2, false, false, {}, "showConnectionError"},
        {2, true, false, {peer.url("/mov/exanim/qt480x320/ex2.mov")}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exIdn);
        net::NetworkStatus::setOverride(c.network);
        ctx.prefs.animCache = c.animCache;
        open(c.exIdn);
        page->btnPlayAction();
        EXPECT_EQ(played(), c.played);
        if (c.alert) {
            EXPECT_TRUE(ctx.called(c.alert));
        }
        // Without a download the button is never left switched off.
        EXPECT_TRUE(page->playButton()->isEnabled());
        EXPECT_FALSE(page->downloading());
        EXPECT_FALSE(std::filesystem::exists(ExMovies::animCacheDir(root())));
    }
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(ExDetailsAnimationTest, DownloadsIntoTheCacheOnlyAWholeAnswerWithStatus200) {
    net::NetworkStatus::setOverride(true);
    ctx.prefs.animCache = true;
    struct Case {
        int exIdn;
        bool cachedAfter;
    } cases[] = {{2, true}, {3, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exIdn);
        open(c.exIdn);
        page->btnPlayAction();
        // Holds right after the tap, before the loop has run, so there is no moment in which a
        // second download could start.
        EXPECT_TRUE(page->downloading());
        // A second tap during the download cannot happen: the button is off.
        EXPECT_FALSE(page->playButton()->isEnabled());
        EXPECT_TRUE(ctx.called("showActIndWithOptions"));
        // The button coming back on marks the end for success and failure alike; the last argument
        // limits the wait.
        ASSERT_TRUE(kvtest::waitFor(
            ctx.loop(), [&] { return page->playButton()->isEnabled(); }, 10));
        EXPECT_TRUE(ctx.called("hideActIndMsg"));
        EXPECT_EQ(std::filesystem::exists(cached(c.exIdn)), c.cachedAfter);
        // The data is collected under a .part name, and that file must be gone after a cut or
        // refused answer as well as after a whole one.
        EXPECT_FALSE(std::filesystem::exists(cached(c.exIdn).string() + ".part"));
        if (c.cachedAfter) {
            // The movie is played from the cached copy, not from its web address.
            EXPECT_EQ(played(), std::vector<std::string>{ExMovies::fileUrl(cached(c.exIdn))});
        } else {
            EXPECT_TRUE(played().empty());
            EXPECT_TRUE(ctx.called("showKVConnectionError"));
        }
    }
    // Once cached, the animation plays from the cache without asking the host again.
    const auto asked = peer.requestCount();
    // With the network off, exercise 2 can play only from the file that the first case stored.
    net::NetworkStatus::setOverride(false);
    open(2);
    page->btnPlayAction();
    EXPECT_EQ(played(), std::vector<std::string>{ExMovies::fileUrl(cached(2))});
    EXPECT_EQ(peer.requestCount(), asked);
}

}  // namespace
