/*
 * Lets a device feed steer the simulated location service through JSON requests and shows its
 * state as JSON. A request is first checked, which yields either a refusal or a closure that makes
 * the change when run. The description offers buttons whose requests have the very form that the
 * check accepts, so the two must change together. Both share the current replay, of which there is
 * one at most, and the service, which tells the replay through a listener when updating starts or
 * stops.
 */
#include "Platform/location/LocationFeed.h"

#include <cstdio>
#include <variant>

#include "Platform/location/GpxTrack.h"
#include "Platform/location/SimulatedLocationService.h"
#include "Platform/location/TrackReplay.h"

namespace loc {
namespace {

using nlohmann::json;

// The order matters: indexing a const json with a missing key is undefined. For a value that is no
// object, contains is false, so such a request ends as an unknown action.
bool feedHasString(const json& r, const char* key) {
    return r.contains(key) && r[key].is_string();
}

std::string statusText(AuthorizationStatus s) {
    switch (s) {
        case AuthorizationStatus::NotDetermined:
            return "not asked yet";
        case AuthorizationStatus::Restricted:
            return "restricted";
        case AuthorizationStatus::Denied:
            return "denied";
        case AuthorizationStatus::AuthorizedAlways:
            return "always";
        case AuthorizationStatus::AuthorizedWhenInUse:
            return "while in use";
    }
    return "";
}

}  // namespace

LocationFeed::LocationFeed(SimulatedLocationService& service) : service_(service) {
    // Looks up the replay at each call, because replays come and go while the listener stays.
    service_.setUpdatingListener([this](bool updating) {
        if (replay_) replay_->updatingChanged(updating);
    });
}

LocationFeed::~LocationFeed() {
    // The listener holds a pointer to this feed, so it is taken out before the members are
    // destroyed.
    service_.setUpdatingListener({});
}

// Changes nothing itself: the effects sit in the returned closures. These capture this, so the
// feed must still exist when they run.
fnd::DeviceFeedAnswer LocationFeed::prepare(const json& request) {
    using Answer = fnd::DeviceFeedAnswer;
    const std::string action =
        feedHasString(request, "action") ? request["action"].get<std::string>() : "";
    if (action == "load") {
        if (!feedHasString(request, "text")) return Answer::refused("no GPX file was sent");
        const std::string name =
            feedHasString(request, "name") ? request["name"].get<std::string>() : "the GPX file";
        // Parsed here and not in the closure, so a bad file is refused while a running replay goes
        // on undisturbed.
        auto parsed = GpxTrack::parse(request["text"].get<std::string>());
        if (auto* fault = std::get_if<GpxTrack::Fault>(&parsed))
            return Answer::refused(name + ": " + fault->describe());
        // Mutable because running it moves the track on into the replay; a second run would find
        // the track moved from.
        return {{}, [this, name, track = std::get<GpxTrack>(std::move(parsed))]() mutable {
                    // Ends the old replay before the new one is built, so that two never work on
                    // the service at once.
                    replay_.reset();
                    trackName_ = track.name.empty() ? name : track.name;
                    // The callback destroys the replay that holds it, so the replay must not touch
                    // its own members after calling it.
                    replay_ = std::make_unique<TrackReplay>(service_, std::move(track),
                                                            [this] { replay_.reset(); });
                }};
    }
    if (action == "services") {
        if (!request.contains("on") || !request["on"].is_boolean())
            return Answer::refused("\"services\" needs \"on\": true or false");
        const bool on = request["on"].get<bool>();
        return {{}, [this, on] { service_.setServicesEnabled(on); }};
    }
    if (action == "permission") {
        const std::string answer =
            feedHasString(request, "answer") ? request["answer"].get<std::string>() : "";
        // Puts only the status back; the stored answer stays as it was.
        if (answer == "ask")
            return {{}, [this] { service_.setStatus(AuthorizationStatus::NotDetermined); }};
        AuthorizationStatus status;
        if (answer == "always")
            status = AuthorizationStatus::AuthorizedAlways;
        else if (answer == "whenInUse")
            status = AuthorizationStatus::AuthorizedWhenInUse;
        else if (answer == "denied")
            status = AuthorizationStatus::Denied;
        else
            return Answer::refused(
                "\"permission\" needs \"answer\": \"always\", \"whenInUse\", \"denied\" or "
                "\"ask\"");
        return {{}, [this, status] {
                    service_.setPermissionAnswer(status);
                    // Tested when the closure runs, not when the request is checked. A status
                    // already decided changes at once; one not asked yet stays so, and only the
                    // answer is stored.
                    if (service_.status() != AuthorizationStatus::NotDetermined)
                        service_.setStatus(status);
                }};
    }
    if (action == "remove") return {{}, [this] { replay_.reset(); }};
    return Answer::refused("the location feed knows no action \"" + action + "\"");
}

json LocationFeed::describe() const {
    const bool on = service_.servicesEnabled();
    json buttons = json::array();
    // The button carries the opposite of the present state, so pressing it toggles.
    buttons.push_back({{"label", on ? "Turn location services off" : "Turn location services on"},
                       {"request", {{"action", "services"}, {"on", !on}}}});
    // The first entry spells out std::pair so that the type of the list can be deduced from it.
    for (const auto& [label, answer] : {std::pair{"Allow always", "always"},
                                        {"Allow while in use", "whenInUse"},
                                        {"Don't allow", "denied"},
                                        {"Ask again", "ask"}})
        buttons.push_back(
            {{"label", label}, {"request", {{"action", "permission"}, {"answer", answer}}}});
    json items = json::array();
    if (replay_) {
        const auto& t = replay_->track();
        char text[160];
        // Minutes are cut, not rounded: 5230 m in 1810 s reads "5.23 km in 30 min".
        std::snprintf(text, sizeof text, " · %.2f km in %d min · ", t.length() / 1000,
                      static_cast<int>(t.duration() / 60));
        std::string state = replay_->started()
                                ? std::to_string(replay_->delivered()) + " of " +
                                      std::to_string(t.points.size()) + " points sent"
                                : "waiting for location updates";
        // The explicit array keeps the single button inside a list, as the bare braces alone would
        // make an object.
        items.push_back({{"text", trackName_ + text + state},
                         {"buttons", json::array({{{"label", "End track"},
                                                   {"request", {{"action", "remove"}}}}})}});
    }
    return {{"title", std::string("Location (services ") + (on ? "on" : "off") + ", permission " +
                          statusText(service_.status()) + ", answer " +
                          statusText(service_.permissionAnswer()) + ")"},
            {"file", {{"label", "Load GPX track"}, {"action", "load"}}},
            {"buttons", std::move(buttons)},
            {"items", std::move(items)}};
}

}  // namespace loc
