/*
 * Checks where a movie comes from and how it is fetched: the preferred source of an animation, the
 * paths and addresses of movies and manuals, the choice between a downloaded and a bundled
 * introduction, and the download itself. The ExMovies checks are plain static calls, with files on
 * disk only where their presence or size decides. The download tests serve replies from a loopback
 * peer and pump a manual run loop until the completion callback has reported.
 */
#include "Classes/exlib/ExMovies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "Classes/exlib/ExMovieDownload.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/net/HttpClient.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/LoopbackPeer.h"

namespace {

// Only the length matters, so the file is one repeated letter. The folders come first because an
// ofstream doesn't create them, and the temporary stream closes at the end of its statement, so
// the full size is on disk on return.
void writeMovieBytes(const std::filesystem::path& file, std::size_t count) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(count, 'm');
}

// The order is resource, cache, network: the row with all four set still gives Resource. Without a
// network the answer is NoNetwork even when animCache is set; with one, animCache turns Stream
// into Download.
TEST(ExMovies, AnimationSourceByPreference) {
    using S = ExMovies::AnimSource;
    struct Case {
        bool resource, cache, network, animCache;
        S source;
    } cases[] = {
        {true, false, false, false, S::Resource},  {true, true, true, true, S::Resource},
        {false, true, false, false, S::Cache},     {false, false, false, false, S::NoNetwork},
        {false, false, false, true, S::NoNetwork}, {false, false, true, false, S::Stream},
        {false, false, true, true, S::Download},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExMovies::chooseAnim(c.resource, c.cache, c.network, c.animCache), c.source);
}

TEST(ExMovies, PathsAndAddresses) {
    EXPECT_EQ(ExMovies::animCacheFile("/docs", 12), "/docs/mov/exanim/qt480x320/ex12.mov");
    EXPECT_EQ(ExMovies::animRemote("https://w.example", 12),
              "https://w.example/mov/exanim/qt480x320/ex12.mov");
    EXPECT_EQ(ExMovies::introDownloaded("/docs", 11, "ru"), "/docs/Intro/kvintro11_ru.mov");
    EXPECT_EQ(ExMovies::introRemote("https://w.example", 11, "de"),
              "https://w.example/mov/iph/iph_kvintro11_de.mov");
    EXPECT_EQ(ExMovies::manualUrl("https://m.example", 0),
              "https://m.example/help/Kalvora%20User%20Manual.pdf");
    EXPECT_EQ(ExMovies::manualUrl("https://m.example", 1),
              "https://m.example/help/Kalvora%20User%20Manual_ru.pdf");
}

TEST(ExMovies, IntroductionFromTheDownloadOfAtLeast2000BytesElseTheResources) {
    kvtest::TempDir dir;
    const auto docs = dir.path() / "docs";
    const auto res = dir.path() / "res";
    writeMovieBytes(res / "Intro" / "kvintro11_en.mov", 10);
    writeMovieBytes(res / "Intro" / "kvintro11_ru.mov", 10);
    // The path is worked out before the file exists, so the first two checks run with no download
    // present.
    const auto downloaded = ExMovies::introDownloaded(docs, 11, "ru");
    EXPECT_EQ(ExMovies::introToPlay(docs, res, 11, "ru"), res / "Intro" / "kvintro11_ru.mov");
    // No "ja" movie was written to the resources, so the English one stands in.
    EXPECT_EQ(ExMovies::introToPlay(docs, res, 11, "ja"), res / "Intro" / "kvintro11_en.mov");
    // One byte under the limit: being there isn't enough, and the bundled movie still plays. The
    // limit itself, 2000, is accepted below.
    writeMovieBytes(downloaded, 1999);
    EXPECT_EQ(ExMovies::introToPlay(docs, res, 11, "ru"), res / "Intro" / "kvintro11_ru.mov");
    writeMovieBytes(downloaded, 2000);
    EXPECT_EQ(ExMovies::introToPlay(docs, res, 11, "ru"), downloaded);
}

// A download counts only with status 200 and a whole body; anything else leaves no file.
TEST(ExMovieDownload, OnlyACompleteAnswerWithStatus200IsKept) {
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop{clock};
    kvtest::LoopbackPeer peer;
    kvtest::TempDir dir;
    const std::string movie(5000, 'q');
    peer.route("GET", "/ok.mov", {kvtest::PeerReply{200, movie, "video/quicktime"}});
    peer.route("GET", "/error.mov", {kvtest::PeerReply{404, "<html>gone</html>", "text/html"}});
    // Status and body equal those of the good reply, so this case differs by the drop flag alone.
    kvtest::PeerReply cut{200, movie, "video/quicktime"};
    cut.drop = true;
    peer.route("GET", "/cut.mov", {cut});
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {{"/ok.mov", true}, {"/error.mov", false}, {"/cut.mov", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        net::HttpClient client{loop};
        // Two letters of the path give movieok.mov, movieer.mov and moviecu.mov, so a file kept by
        // one case can't disturb the check of another.
        const auto file = dir.path() / ("movie" + c.path.substr(1, 2) + ".mov");
        std::optional<bool> result;
        // The optional tells "no answer yet" from "answered false".
        ExMovieDownload download(peer.url(c.path), file, 5, [&](bool ok) { result = ok; });
        ASSERT_TRUE(download.start(client));
        EXPECT_TRUE(download.running());
        // This has to be an ASSERT, as reading an empty optional below would be undefined.
        ASSERT_TRUE(kvtest::waitFor(
            loop, [&] { return result.has_value(); }, 10));
        EXPECT_EQ(*result, c.ok);
        EXPECT_EQ(std::filesystem::exists(file), c.ok);
        EXPECT_FALSE(std::filesystem::exists(download.partFile()));
        if (c.ok) {
            EXPECT_EQ(std::filesystem::file_size(file), movie.size());
        }
    }
}

TEST(ExMovieDownload, CancelledWhenItGoes) {
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop{clock};
    kvtest::LoopbackPeer peer;
    kvtest::TempDir dir;
    kvtest::PeerReply stall;
    stall.stall = true;
    peer.route("GET", "/slow.mov", {stall});
    net::HttpClient client{loop};
    bool told = false;
    {
        // The inner block destroys the download while the client, the loop and the flag live on,
        // so a late callback would show up as told being true when the loop runs.
        ExMovieDownload download(peer.url("/slow.mov"), dir.path() / "slow.mov", 5,
                                 [&](bool) { told = true; });
        ASSERT_TRUE(download.start(client));
    }
    loop.runUntilIdle();
    EXPECT_FALSE(told);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "slow.mov"));
}

}  // namespace
