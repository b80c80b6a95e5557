/*
 * Turns JSON requests into changes of a SimulatedWatch and describes that watch as JSON for
 * display. prepare() only checks a request: it answers with a refusal or with a closure, and the
 * watch changes when that closure is run. describe() reads the current state back and offers
 * buttons whose requests have the form prepare() accepts. The two share scriptName_, which the
 * closure of a load sets.
 */
#include "Platform/watch/WatchFeed.h"

#include "Platform/foundation/DeviceFile.h"
#include "Platform/foundation/JsonInput.h"
#include "Platform/watch/SimulatedWatch.h"

namespace watch {
namespace {

using nlohmann::json;

// Leaves `on` untouched when it returns false. Only a JSON boolean passes, so 1 or "true" is
// refused.
bool watchFeedFlag(const json& r, bool& on) {
    if (!r.contains("on") || !r["on"].is_boolean()) return false;
    on = r["on"].get<bool>();
    return true;
}

}  // namespace

fnd::DeviceFeedAnswer WatchFeed::prepare(const json& request) {
    using Answer = fnd::DeviceFeedAnswer;
    // The type is tested first because get() throws when the value is not a string.
    const std::string action = request.contains("action") && request["action"].is_string()
                                   ? request["action"].get<std::string>()
                                   : "";
    if (action == "load") {
        if (!request.contains("text") || !request["text"].is_string())
            return Answer::refused("no watch script was sent");
        const std::string name = request.contains("name") && request["name"].is_string()
                                     ? request["name"].get<std::string>()
                                     : "the watch script";
        const auto& text = request["text"].get_ref<const std::string&>();
        // The size is checked before parsing, so an oversized text is refused without being read
        // line by line.
        if (auto refusal = fnd::DeviceFile::tooLarge(text.size()))
            return Answer::refused(name + ": " + *refusal);
        auto parsed = WatchScript::parse(text);
        if (auto* fault = std::get_if<WatchScript::Fault>(&parsed))
            return Answer::refused(name + ": " + fault->describe());
        // The fault case has returned by now, so std::get finds a WatchScript. The closure is
        // mutable because it moves the script out into play(), which makes it good for one run.
        return {{}, [this, name, script = std::get<WatchScript>(std::move(parsed))]() mutable {
                    scriptName_ = name;
                    watch_.play(std::move(script));
                }};
    }
    bool on = false;
    if (action == "pair") {
        if (!watchFeedFlag(request, on)) return Answer::refused("\"on\" is true or false");
        return {{}, [this, on] { watch_.setPaired(on); }};
    }
    if (action == "reachable") {
        if (!watchFeedFlag(request, on)) return Answer::refused("\"on\" is true or false");
        return {{}, [this, on] { watch_.setReachable(on); }};
    }
    if (action == "send") {
        json message = request.contains("message") ? request["message"] : json();
        // When a request has both "message" and a string "text", the text wins.
        if (request.contains("text") && request["text"].is_string())
            message = fnd::JsonInput::parse(request["text"].get<std::string>());
        // Checks both sources at once; a request with neither leaves a null message, which is
        // refused here too.
        if (!message.is_object() || !message.contains("msg") || !message["msg"].is_string())
            return Answer::refused("a message is a JSON object with a \"msg\" text");
        return {{}, [this, message] { watch_.send(message); }};
    }
    return Answer::refused("unknown watch action \"" + action + "\"");
}

json WatchFeed::describe() const {
    const bool paired = watch_.paired(), reachable = watch_.reachable();
    // Each button carries the opposite of the present state: while a watch is paired, the first
    // reads "Unpair" and sends "on": false.
    json out = {
        {"title", "Watch"},
        {"file", {{"label", "Play a watch script"}, {"action", "load"}}},
        {"input",
         {{"label", "Message"},
          {"button", "Send"},
          {"action", "send"},
          {"placeholder", "{\"msg\": \"resend\"}"}}},
        {"buttons", json::array({{{"label", paired ? "Unpair" : "Pair"},
                                  {"request", {{"action", "pair"}, {"on", !paired}}}},
                                 {{"label", reachable ? "Out of reach" : "In reach"},
                                  {"request", {{"action", "reachable"}, {"on", !reachable}}}}})}};
    json items = json::array();
    // Pairing is tested first, so an unpaired watch is never described by its reach.
    std::string state = !paired     ? "no watch paired"
                        : reachable ? "paired, in reach"
                                    : "paired, out of reach";
    if (!scriptName_.empty()) state += "; script " + scriptName_;
    items.push_back({{"text", state}});
    const auto contexts = watch_.contexts();
    // Only the latest context is shown. The replace handler matters in these dumps: with the
    // default one, dump() throws on text that is not valid UTF-8.
    if (!contexts.empty())
        items.push_back(
            {{"text", "context " + contexts.back().dump(
                                       -1, ' ', false, nlohmann::json::error_handler_t::replace)}});
    const auto messages = watch_.messages();
    // Shows the last three messages, oldest first: with 5 stored, i runs from 2 to 4. The size is
    // compared before subtracting because size_t would wrap round below zero.
    for (size_t i = messages.size() > 3 ? messages.size() - 3 : 0; i < messages.size(); ++i)
        items.push_back(
            {{"text", "message " + messages[i].dump(-1, ' ', false,
                                                    nlohmann::json::error_handler_t::replace)}});
    const auto files = watch_.files();
    if (!files.empty())
        items.push_back({{"text", std::to_string(files.size()) + " files received"}});
    out["items"] = std::move(items);
    return out;
}

}  // namespace watch
