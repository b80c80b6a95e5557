/*
 * Reads one reply of the workout list into a count, a next-page path and the workouts, and answers
 * questions about a single workout for both directions of the exchange. Lookups go through small
 * helpers that test the JSON kind at each level, so a missing or misshapen member yields null or
 * an empty text instead of an exception. The pointers they return point into the caller's JSON and
 * last only as long as it does.
 */
#include "Classes/services/KVUaWorkoutList.h"

#include <algorithm>
#include <optional>

#include "Classes/services/KVServiceRequests.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TimeZone.h"

namespace {

constexpr const char* kUaJsonPattern = "yyyy-MM-dd'T'HH:mm:ssZZZZZ";

// The first element of `list` when it is a non-empty list whose first element is an object.
const nlohmann::json* uaFirstObject(const nlohmann::json& list) {
    if (!list.is_array() || list.empty() || !list.front().is_object()) return nullptr;
    return &list.front();
}

const nlohmann::json* uaMember(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string uaTextMember(const nlohmann::json& object, const char* key) {
    const auto* member = uaMember(object, key);
    return member && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace

KVUaWorkoutList::KVUaWorkoutList(const nlohmann::json& reply) {
    // Clamped so that the cast to int stays defined for an absurdly large total.
    if (const auto* total = uaMember(reply, "total_count"); total && total->is_number())
        count = static_cast<int>(std::clamp(total->get<double>(), -1e9, 1e9));
    const auto* links = uaMember(reply, "_links");
    const auto* pages = links ? uaMember(*links, "next") : nullptr;
    if (const auto* page = pages ? uaFirstObject(*pages) : nullptr) {
        const std::string href = uaTextMember(*page, "href");
        if (KVServiceRequests::isApiPath(href))
            next = href;
        else if (!href.empty())
            fnd::logMessage("Under Armour: a next page outside the API is not followed");
    }
    // The next link has been taken by now, so a page without a positive count may still lead on to
    // another.
    if (count < 1) return;
    if (const auto* embedded = uaMember(reply, "_embedded")) {
        if (const auto* list = uaMember(*embedded, "workouts"); list && list->is_array())
            workouts.assign(list->begin(), list->end());
    }
}

fnd::AbsTime KVUaWorkoutList::startTimeFromJs(const nlohmann::json& workout) {
    const std::string text = uaTextMember(workout, "start_datetime");
    const auto zone = fnd::TimeZone::named(uaTextMember(workout, "start_locale_timezone"));
    if (!zone) {
        static const auto gmt =
            fnd::DateFormatter::withPattern(kUaJsonPattern, "en_US_POSIX", fnd::TimeZone::gmt());
        return gmt.parse(text).value_or(0);
    }
    const auto instant =
        fnd::DateFormatter::withPattern(kUaJsonPattern, "en_US_POSIX", *zone).parse(text);
    const fnd::AbsTime t = instant.value_or(0);
    // Example: 08:00 at +09:00 is 23:00 GMT of the day before; with the device on GMT, adding 9
    // hours and subtracting 0 gives 08:00 again. Both offsets are taken at t, so daylight saving
    // is that of the workout's date.
    return t + zone->offsetAt(t) - fnd::TimeZone::current().offsetAt(t);
}

bool KVUaWorkoutList::isOwn(const nlohmann::json& workout) {
    return uaTextMember(workout, "reference_key").rfind(kOwnPrefix, 0) == 0;
}

const nlohmann::json* KVUaWorkoutList::linkId(const nlohmann::json& workout, const char* rel) {
    const auto* links = uaMember(workout, "_links");
    const auto* list = links ? uaMember(*links, rel) : nullptr;
    const auto* first = list ? uaFirstObject(*list) : nullptr;
    return first ? uaMember(*first, "id") : nullptr;
}
