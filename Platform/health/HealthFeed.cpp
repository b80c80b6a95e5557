/*
 * Turns device-feed requests into changes of the health store and describes the store for a panel.
 * A request is first checked in full without touching the store; only the function returned with
 * an accepted answer changes it. Loaded text goes through HealthFile, while a file path is handed
 * to the store, which reads the file itself.
 */
#include "Platform/health/HealthFeed.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "Platform/foundation/DeviceFile.h"
#include "Platform/foundation/Log.h"
#include "Platform/health/HealthFile.h"
#include "Platform/health/HealthStore.h"

namespace health {
namespace {

using nlohmann::json;

// A missing key and a value that is no text both give an empty string, so the callers need only
// one check.
std::string healthFeedText(const json& r, const char* key) {
    return r.contains(key) && r[key].is_string() ? r[key].get<std::string>() : std::string();
}

}  // namespace

fnd::DeviceFeedAnswer HealthFeed::prepare(const json& request) {
    using Answer = fnd::DeviceFeedAnswer;
    const std::string action = healthFeedText(request, "action");
    if (action == "file") {
        const std::filesystem::path path = healthFeedText(request, "path");
        if (path.empty()) return Answer::refused("\"file\" needs a \"path\"");
        // This read is only a check, so that an unreadable file is refused now; its bytes are
        // dropped and setOthersFile reads the file again.
        if (auto read = fnd::DeviceFile::read(path); !read.bytes)
            return Answer::refused(read.refusal);
        return {{}, [this, path] { store_.setOthersFile(path); }};
    }
    if (action == "load") {
        std::string name = healthFeedText(request, "name");
        if (name.empty()) name = "the health file";
        const std::string text = healthFeedText(request, "text");
        if (auto refusal = fnd::DeviceFile::tooLarge(text.size()))
            return Answer::refused(name + ": " + *refusal);
        auto read = HealthFile::readOthers(text, name, store_.defaultSourceBundleId().value_or(""));
        // One good entry is enough to accept the load: with 1 good and 3 faulty entries the sample
        // is added and the 3 faults are logged.
        if (read.samples.empty())
            return Answer::refused(read.faults.empty() ? name + ": no samples"
                                                       : read.faults.front());
        // The lambda is not mutable, so a vector captured by value would be const; through the
        // pointer its contents can be moved into the store, which also means they are delivered
        // once.
        auto samples =
            std::make_shared<std::vector<std::shared_ptr<Sample>>>(std::move(read.samples));
        auto faults = std::move(read.faults);
        return {{}, [this, samples, faults] {
                    for (const auto& fault : faults) fnd::logMessage("health store: " + fault);
                    store_.addOtherSamples(std::move(*samples));
                }};
    }
    if (action == "clear") return {{}, [this] { store_.clearOtherSamples(); }};
    return Answer::refused("the health feed knows no action \"" + action + "\"");
}

json HealthFeed::describe() const {
    json items = json::array();
    const auto file = store_.othersFile();
    if (!file.empty()) items.push_back({{"text", "Other sources' file: " + file.string()}});
    return {
        {"title", "Health store (" + std::to_string(store_.ownObjects().size()) + " own objects, " +
                      std::to_string(store_.otherSampleCount()) + " samples of other sources)"},
        {"file", {{"label", "Load health samples"}, {"action", "load"}}},
        {"buttons",
         json::array({{{"label", "Remove loaded samples"}, {"request", {{"action", "clear"}}}}})},
        {"items", std::move(items)}};
}

}  // namespace health
