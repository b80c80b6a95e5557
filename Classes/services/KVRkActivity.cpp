/*
 * Reads a feed page and the members of its activities, and writes a start time in the same form it
 * reads. text() and number() check a member's kind before converting it, so a wrong kind gives an
 * empty result instead of an exception. The constructor and itemPath() pass on only paths that
 * KVServiceRequests::isApiPath() accepts.
 */
#include "Classes/services/KVRkActivity.h"

#include "Classes/services/KVServiceRequests.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TimeZone.h"

namespace {

// The text names no zone, as in "Sat, 1 Jan 2011 12:00:00", so "utc_offset" has to travel beside
// it. The fixed locale keeps the day and month names independent of the device's language.
constexpr const char* kRkJsonPattern = "EE, d MMM yyyy HH:mm:ss";
constexpr const char* kRkLocale = "en_US_POSIX";

}  // namespace

KVRkActivity::KVRkActivity(const nlohmann::json& reply) {
    if (!reply.is_object()) return;
    if (const auto found = reply.find("items"); found != reply.end() && found->is_array())
        for (const auto& item : *found)
            if (item.is_object()) items.push_back(item);
    next = text(reply, "next");
    if (!next.empty() && !KVServiceRequests::isApiPath(next)) {
        fnd::logMessage("RunKeeper: a next page off the API host is not followed");
        next.clear();
    }
}

void KVRkActivity::setStartTime(nlohmann::json& body, fnd::AbsTime start) {
    const auto zone = fnd::TimeZone::current();
    body["start_time"] = fnd::DateFormatter::withPattern(kRkJsonPattern, kRkLocale, zone).format(start);
    // The offset is the one at `start`, not now, so daylight time counts as on that date: 7200
    // seconds give 2.
    body["utc_offset"] = zone.offsetAt(start) / 3600;
}

fnd::AbsTime KVRkActivity::startTimeFromJs(const nlohmann::json& activity) {
    const auto gmt = fnd::DateFormatter::withPattern(kRkJsonPattern, kRkLocale, fnd::TimeZone::gmt())
                         .parse(text(activity, "start_time"));
    if (!gmt) return 0;
    const auto offset = number(activity, "utc_offset").value_or(0);
    // The clock text was parsed as if it were GMT, so the offset comes off: 12:00 with
    // "utc_offset" 2 is 10:00 GMT.
    return *gmt - static_cast<int>(offset) * 3600.0;
}

std::optional<fnd::AbsTime> KVRkActivity::localStartTimeFromJs(const nlohmann::json& activity) {
    return fnd::DateFormatter::withPattern(kRkJsonPattern, kRkLocale, fnd::TimeZone::current())
        .parse(text(activity, "start_time"));
}

bool KVRkActivity::isOwn(const nlohmann::json& activity) {
    // A search pinned to position 0 is a starts-with test; a missing "source" reads as empty and
    // fails it.
    return text(activity, "source").rfind(kOwnPrefix, 0) == 0;
}

std::string KVRkActivity::text(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return {};
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<double> KVRkActivity::number(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

std::string KVRkActivity::itemPath(const nlohmann::json& item) {
    auto path = text(item, "uri");
    if (path.empty() || KVServiceRequests::isApiPath(path)) return path;
    fnd::logMessage("RunKeeper: an item off the API host is not read");
    return {};
}
