/*
 * Drives a health store through the shared feed registry, with JSON requests that name a feed and
 * an action, and checks both the answer and what the store then holds. The fixture registers a
 * feed over its own store for the length of each test. An empty answer means the request was
 * taken; a text says why it was refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/foundation/DeviceFile.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/health/HealthFeed.h"
#include "Platform/health/HealthStore.h"
#include "tests/support/TempDir.h"

namespace {

// The health feed through the registry, as the command line and the Devices panel use it.
class HealthFeedTest : public ::testing::Test {
  protected:
    HealthFeedTest() {
        fnd::DeviceFeeds::shared().add(health::HealthFeed::kName,
                                       std::make_shared<health::HealthFeed>(store));
    }
    // The registry is shared by the whole process, so the feed is taken out here, before the store
    // it works on is destroyed with the members.
    ~HealthFeedTest() override { fnd::DeviceFeeds::shared().remove(health::HealthFeed::kName); }

    std::optional<std::string> apply(nlohmann::json request) {
        request["feed"] = health::HealthFeed::kName;
        return fnd::DeviceFeeds::shared().apply(request);
    }

    kvtest::TempDir dir;
    health::HealthStore store{dir / "HealthStore.json", "local.kvtrainer"};
};

TEST_F(HealthFeedTest, LoadsFilesAndTextsOfOtherSources) {
    const std::string entry =
        R"({"type": "heartRate", "value": 72, "unit": "count/min", "start": "2026-05-09T07:00:00",
            "device": "Apple Watch"})";
    const auto file = dir / "watch.json";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // feed reads it.
    std::ofstream(file) << "{\"samples\": [" << entry << "]}";
    EXPECT_EQ(apply({{"action", "file"}, {"path", file.string()}}), std::nullopt);
    EXPECT_EQ(store.othersFile(), file);
    EXPECT_EQ(store.otherSampleCount(), 1u);

    fnd::LogCapture log;
    // One good entry is enough: sample 2 has an unknown type and is only logged, and the request
    // still succeeds.
    EXPECT_EQ(apply({{"action", "load"},
                     {"name", "more.json"},
                     {"text", "{\"samples\": [" + entry + ", {\"type\": \"x\"}]}"}}),
              std::nullopt);
    EXPECT_EQ(store.otherSampleCount(), 2u);
    EXPECT_TRUE(log.contains("more.json: sample 2 skipped"));
    // Clearing drops the loaded text's sample but keeps the one from the file, so the count goes
    // from 2 to 1.
    EXPECT_EQ(apply({{"action", "clear"}}), std::nullopt);
    EXPECT_EQ(store.otherSampleCount(), 1u);
}

TEST_F(HealthFeedTest, RefusesWhatItCannotUse) {
    std::ofstream(dir / "big.json").close();
    // One byte over the bound, set by resizing so that no content has to be written.
    std::filesystem::resize_file(dir / "big.json", fnd::DeviceFile::kMaxBytes + 1);
    struct Case {
        nlohmann::json request;
        std::string refusal;
    } cases[] = {
        {{{"action", "file"}, {"path", (dir / "missing.json").string()}}, "cannot be read"},
        {{{"action", "load"}, {"name", "a.json"}, {"text", "[1"}}, "a.json: no JSON"},
        {{{"action", "load"}, {"name", "b.json"}, {"text", R"({"samples": [{"type": "x"}]})"}},
         "b.json: sample 1 skipped"},
        {{{"action", "jump"}}, "no action \"jump\""},
        {{{"action", "file"}, {"path", (dir / "big.json").string()}},
         "big.json: the file is larger than 16 MB"},
        {{{"action", "load"},
          {"name", "c.json"},
          {"text", std::string(fnd::DeviceFile::kMaxBytes + 1, ' ')}},
         "c.json: the file is larger than 16 MB"},
    };
    for (const auto& c : cases) {
        const auto refused = apply(c.request);
        ASSERT_TRUE(refused) << c.request.dump();
        EXPECT_NE(refused->find(c.refusal), std::string::npos) << *refused;
    }
    // The cases share one store, so this shows that no refused request left a sample behind.
    EXPECT_EQ(store.otherSampleCount(), 0u);
}

}  // namespace
