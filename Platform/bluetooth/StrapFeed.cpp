/*
 * Turns JSON requests into changes of the simulated radio and describes the outcome as JSON with a
 * title, buttons and items. prepare() checks and parses a request without changing anything; the
 * closure in its answer does the change when it is run. Loaded straps are owned by straps_ as
 * StrapReplay objects, whose constructor and destructor bring the device into range and take it
 * out, so editing the map is what moves a strap.
 */
#include "Platform/bluetooth/StrapFeed.h"

#include <variant>

#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/bluetooth/StrapReplay.h"
#include "Platform/foundation/DeviceFile.h"

namespace bt {
namespace {

using nlohmann::json;

// `contains` has to come first: it is false for JSON that is not an object, and operator[] on a
// const object needs an existing key.
bool hasString(const json& r, const char* key) {
    return r.contains(key) && r[key].is_string();
}

}  // namespace

StrapFeed::StrapFeed(SimulatedRadio& radio, fnd::RunLoop& loop) : radio_(radio), loop_(loop) {}

// Defined here because destroying straps_ needs the complete StrapReplay, which the header only
// declares.
StrapFeed::~StrapFeed() = default;

fnd::DeviceFeedAnswer StrapFeed::prepare(const json& request) {
    using Answer = fnd::DeviceFeedAnswer;
    const std::string action =
        hasString(request, "action") ? request["action"].get<std::string>() : "";
    if (action == "load") {
        if (!hasString(request, "text")) return Answer::refused("no strap file was sent");
        const std::string name =
            hasString(request, "name") ? request["name"].get<std::string>() : "the strap file";
        const auto& text = request["text"].get_ref<const std::string&>();
        if (auto refusal = fnd::DeviceFile::tooLarge(text.size()))
            return Answer::refused(name + ": " + *refusal);
        auto parsed = RecordedStrap::parse(text);
        if (auto* fault = std::get_if<RecordedStrap::Fault>(&parsed))
            return Answer::refused(name + ": " + fault->describe());
        // The parsed strap moves into the closure and from there into load(), so the closure is
        // good for one run.
        return {{}, [this, strap = std::get<RecordedStrap>(std::move(parsed))]() mutable {
                    load(std::move(strap));
                }};
    }
    if (action == "power") {
        if (!request.contains("on") || !request["on"].is_boolean())
            return Answer::refused("\"power\" needs \"on\": true or false");
        const bool on = request["on"].get<bool>();
        return {{}, [this, on] {
                    radio_.setState(on ? ManagerState::PoweredOn : ManagerState::PoweredOff);
                }};
    }
    if (action == "remove") {
        if (!hasString(request, "identifier"))
            return Answer::refused("\"remove\" needs an identifier");
        return {{}, [this, id = request["identifier"].get<std::string>()] { remove(id); }};
    }
    return Answer::refused("the heart-rate feed knows no action \"" + action + "\"");
}

void StrapFeed::load(RecordedStrap strap) {
    const std::string id = strap.identifier;
    // Destroying the earlier replay takes its device out of range before the new one with the same
    // identifier enters. The key and the finished callback use the copy `id`, because `strap` is
    // moved into the replay.
    straps_.erase(id);
    straps_[id] = std::make_unique<StrapReplay>(radio_, std::move(strap), loop_,
                                                [this, id] { straps_.erase(id); });
}

void StrapFeed::remove(const std::string& identifier) {
    straps_.erase(identifier);
}

const StrapReplay* StrapFeed::strap(const std::string& identifier) const {
    auto it = straps_.find(identifier);
    return it == straps_.end() ? nullptr : it->second.get();
}

json StrapFeed::describe() const {
    const bool on = radio_.state() == ManagerState::PoweredOn;
    json items = json::array();
    // Going through the radio's devices leaves out a strap that has played to its end at once: it
    // leaves the radio before its finished callback erases it from straps_.
    for (const auto& status : radio_.devices()) {
        if (!straps_.count(status.device.identifier)) continue;
        const std::string state = status.subscribed        ? "sending"
                                  : status.connections > 0 ? "connected"
                                                           : "advertising";
        items.push_back(
            {{"text", status.device.name + " · " + status.device.identifier + " · " + state},
             {"buttons", json::array({{{"label", "Out of range"},
                                       {"request",
                                        {{"action", "remove"},
                                         {"identifier", status.device.identifier}}}}})}});
    }
    return {{"title", on ? "Heart rate (radio on)" : "Heart rate (radio off)"},
            {"file", {{"label", "Load strap file"}, {"action", "load"}}},
            {"buttons", json::array({{{"label", on ? "Turn radio off" : "Turn radio on"},
                                      {"request", {{"action", "power"}, {"on", !on}}}}})},
            {"items", std::move(items)}};
}

}  // namespace bt
