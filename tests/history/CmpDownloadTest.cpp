/*
 * Runs CmpDownload against a temporary cache folder and a loopback peer, checking which names it
 * wants fetched, how a batch goes over the wire and how it ends. Callbacks in its Env supply the
 * time, the folder's age, the logged exercises and the readability check, so the tests steer these
 * through the fixture. Tests that fetch create the folder, then start a batch and turn the loop
 * until onFinished or onFailed moves a counter. Both counters must be zero before that wait, or it
 * ends at once.
 */
#include "Classes/history/CmpDownload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVCmpScreen.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/ui/ViewController.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/LoopbackPeer.h"

namespace {

namespace fs = std::filesystem;

constexpr fnd::AbsTime kNow = 800000000;

// A cache in a temporary documents folder whose age the test sets (a birth time cannot be
// set), with the exercises 3, 5 and a custom one logged lately; fetched from a loopback peer
// that serves every file under "/kvteam/" after a short pause.
class CmpDownloadTest : public ::testing::Test {
  protected:
    CmpDownloadTest() {
        CmpDownload::Env env;
        env.documents = dir.path();
        env.now = [this] { return clock.now(); };
        // A missing folder has no age. One that is there reports the created field, so a folder
        // made during a test counts as new until the test moves that field back.
        env.createdAt = [this](const fs::path& folder) -> std::optional<fnd::AbsTime> {
            if (!fs::is_directory(folder)) return std::nullopt;
            return created;
        };
        // Notes each window asked for, then returns a custom -2, a 0 and 5 twice: a batch must
        // drop the first two and list 5 once, before 3, as first met.
        env.loggedExercises = [this](fnd::AbsTime from, fnd::AbsTime to) {
            windows.emplace_back(from, to);
            return std::vector<int>{5, -2, 0, 3, 5};
        };
        // The peer's files stand for statistics; a page does not.
        env.readable = [](const fs::path& file) {
            // Only the first character counts: '<' marks a page. An empty file gives end of file
            // here and passes.
            std::ifstream in(file);
            return in.peek() != '<';
        };
        download = std::make_unique<CmpDownload>(std::move(env));
        download->onFinished = [this] { ++finished; };
        download->onFailed = [this] { ++failures; };
        peer.route("GET", "/kvteam/*", [](const kvtest::PeerRequest& request) {
            kvtest::PeerReply reply{200, "gzipped statistics of " + request.path,
                                    "application/gzip"};
            // The pause keeps requests open long enough to overlap, so maxOpen can tell how many
            // ran together. Tests add exact paths beside this wildcard for replies of their own.
            reply.delay = 0.1;
            return reply;
        });
    }

    void writeFile(const std::string& name, std::size_t bytes) {
        fs::create_directories(dir.path() / "kvteam");
        std::ofstream(dir.path() / "kvteam" / name) << std::string(bytes, 'x');
    }
    bool stored(const std::string& name) const { return fs::exists(dir.path() / "kvteam" / name); }
    // The names of the folder's files.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / "kvteam"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void run(const std::vector<std::string>& names, const std::string& base) {
        download->start(names, client, base);
        ASSERT_TRUE(kvtest::waitFor(
            loop, [this] { return finished + failures > 0; }, 20));
    }

    kvtest::TempDir dir;
    fnd::ManualClock clock{kNow};
    fnd::ManualRunLoop loop{clock};
    kvtest::LoopbackPeer peer;
    net::HttpClient client{loop};
    // Declared after the loop, peer and client, so it is destroyed before them.
    std::unique_ptr<CmpDownload> download;
    fnd::AbsTime created = kNow;
    std::vector<std::pair<fnd::AbsTime, fnd::AbsTime>> windows;
    int finished = 0;
    int failures = 0;
};

TEST_F(CmpDownloadTest, NewCacheFetchesTheFileFirstThenRecentExercisesThenMeasurements) {
    // The file asked for leads, then come the logged exercises, then the measurements; a file
    // already at the front is not listed again.
    const struct {
        std::string id;
        std::vector<std::string> batch;
    } cases[] = {
        {"msr", {"kvteam_msr.txt.gz", "kvteam_ex5.txt.gz", "kvteam_ex3.txt.gz"}},
        {"ex3", {"kvteam_ex3.txt.gz", "kvteam_ex5.txt.gz", "kvteam_msr.txt.gz"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        fs::remove_all(dir.path() / "kvteam");
        EXPECT_TRUE(download->needDownload(c.id));
        EXPECT_EQ(download->batchFor(c.id), c.batch);
        EXPECT_TRUE(fs::is_directory(dir.path() / "kvteam"));
    }
    ASSERT_FALSE(windows.empty());
    // 5184000 seconds are 60 days of 86400.
    EXPECT_EQ(windows.back().first, kNow - 5184000);
    EXPECT_EQ(windows.back().second, kNow);

    // A cache that is not new fetches the missing file alone.
    windows.clear();
    // The folder is still empty, yet it is no longer new: the wide batch is given once, and after
    // that the log is not even asked.
    EXPECT_EQ(download->batchFor("ex8"), std::vector<std::string>{"kvteam_ex8.txt.gz"});
    EXPECT_TRUE(windows.empty());
}

TEST_F(CmpDownloadTest, SmallFilesAndOldFoldersCountAsMissing) {
    // Ten bytes are the least that counts as a stored file, and 5400 seconds, 90 minutes, the
    // greatest valid age. One second more and needDownload removes the whole folder, not just the
    // file.
    const struct {
        std::size_t bytes;
        double age;
        bool need;
        bool folderKept;
    } cases[] = {
        {10, 0, false, true},
        {9, 0, true, true},
        {10, 5400, false, true},
        {10, 5401, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes, " + std::to_string(c.age) + " s");
        fs::remove_all(dir.path() / "kvteam");
        writeFile("kvteam_ex3.txt.gz", c.bytes);
        created = kNow - c.age;
        EXPECT_EQ(download->needDownload("ex3"), c.need);
        EXPECT_EQ(fs::is_directory(dir.path() / "kvteam"), c.folderKept);
    }
    // A present file in a valid cache: nothing to fetch, and nothing is started.
    fs::remove_all(dir.path() / "kvteam");
    writeFile("kvteam_ex3.txt.gz", 10);
    created = kNow;
    EXPECT_TRUE(download->batchFor("ex3").empty());
}

TEST_F(CmpDownloadTest, BatchStoresEveryFileTwoAtATime) {
    fs::create_directories(dir.path() / "kvteam");
    const std::vector<std::string> names{"kvteam_ex3.txt.gz", "kvteam_ex5.txt.gz",
                                         "kvteam_ex7.txt.gz", "kvteam_msr.txt.gz"};
    run(names, peer.url());

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_LE(peer.maxOpen(), 2);
    EXPECT_EQ(peer.requestCount(), 4u);
    // The first two go out together, in either order; the others wait for them.
    std::vector<std::string> first{peer.requests()[0].path, peer.requests()[1].path};
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first,
              (std::vector<std::string>{"/kvteam/kvteam_ex3.txt.gz", "/kvteam/kvteam_ex5.txt.gz"}));
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(files(), sorted);
    // The reply names its path, so this shows that the last file in the queue got its own body.
    std::ifstream in(dir.path() / "kvteam" / "kvteam_msr.txt.gz");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "gzipped statistics of /kvteam/kvteam_msr.txt.gz");
}

TEST_F(CmpDownloadTest, AFailedRequestFailsTheBatchOnceAndStoresNothing) {
    kvtest::PeerReply stall;
    stall.stall = true;
    peer.route("GET", "/kvteam/kvteam_ex404.txt.gz",
               {kvtest::PeerReply{404, "<html>not here</html>", "text/html"}});
    peer.route("GET", "/kvteam/kvteam_exstall.txt.gz", {stall});
    peer.route("GET", "/kvteam/kvteam_expage.txt.gz",
               {kvtest::PeerReply{200, "<html>down for maintenance</html>", "text/html"}});
    std::string refused;
    {
        // The peer is destroyed at the end of this block, so nothing listens at its address and
        // the connection is refused.
        kvtest::LoopbackPeer gone;
        refused = gone.url();
    }
    const struct {
        const char* what;
        std::string base;
        std::string name;
    } cases[] = {
        {"404", peer.url(), "kvteam_ex404.txt.gz"},
        {"refused", refused, "kvteam_ex3.txt.gz"},
        {"stalled", peer.url(), "kvteam_exstall.txt.gz"},
        {"unreadable 200", peer.url(), "kvteam_expage.txt.gz"},
    };
    download->timeout = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path() / "kvteam");
        fs::create_directories(dir.path() / "kvteam");
        finished = failures = 0;
        // The failing file goes first, so good requests are running or still queued when the batch
        // fails.
        run({c.name, "kvteam_msr.txt.gz", "kvteam_ex5.txt.gz"}, c.base);
        // Whatever was still running reports nothing more.
        loop.advance(0.5);
        // The condition is never true: this only turns the loop for a while, longer than the
        // peer's 0.1 pause, so that a late reply could still raise a counter.
        kvtest::waitFor(
            loop, [] { return false; }, 0.3);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(finished, 0);
        // Only the failed name and partial files are checked; another file of the batch may have
        // arrived before the failure.
        EXPECT_FALSE(stored(c.name));
        for (const auto& name : files()) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        EXPECT_FALSE(download->running());
    }
}

TEST_F(CmpDownloadTest, ASecondBatchCancelsTheFirstSilently) {
    kvtest::PeerReply stall;
    stall.stall = true;
    peer.route("GET", "/kvteam/kvteam_ex3.txt.gz", {stall});
    fs::create_directories(dir.path() / "kvteam");
    download->start({"kvteam_ex3.txt.gz"}, client, peer.url());
    // Waits until the request has reached the peer, so that the second batch cancels one under way
    // and not one still unsent.
    ASSERT_TRUE(kvtest::waitFor(
        loop, [this] { return peer.requestCount() == 1; }, 5));

    run({"kvteam_ex5.txt.gz"}, peer.url());

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(files(), std::vector<std::string>{"kvteam_ex5.txt.gz"});
}

// tellComparisonScreen has to find the KVCmpScreen base of a view controller; a plain controller
// or null gives false.
class CmpTestScreen final : public ui::ViewController, public KVCmpScreen {
  public:
    void openFile() override { ++opened; }
    int opened = 0;
};

TEST(CmpDownloadEnd, TellsOnlyAComparisonScreenOnTop) {
    CmpTestScreen comparison;
    ui::ViewController other;
    EXPECT_TRUE(CmpDownload::tellComparisonScreen(&comparison));
    EXPECT_EQ(comparison.opened, 1);
    EXPECT_FALSE(CmpDownload::tellComparisonScreen(&other));
    EXPECT_FALSE(CmpDownload::tellComparisonScreen(nullptr));
}

}  // namespace
