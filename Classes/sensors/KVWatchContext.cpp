/*
 * Builds the JSON object published to the watch and decides whether it is worth sending. build
 * picks the newer of the last sent and last received contexts, compares the new texts and extras
 * with it, and gives the result the next sequence number. swks prepares one of those texts from
 * the schedule and the routines. No state is kept between calls, so the caller must pass in both
 * earlier contexts.
 */
#include "Classes/sensors/KVWatchContext.h"

#include <algorithm>
#include <set>

#include "Classes/entities/CDay.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsELDay.h"

namespace {

using nlohmann::json;

// A whole number under the key, 0 when missing or of another kind.
long long watchContextInt(const json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return 0;
    // Fractions are cut toward zero: 1.7 counts as 1 and 0.5 as 0.
    return j[key].is_number_integer() ? j[key].get<long long>()
                                      : static_cast<long long>(j[key].get<double>());
}

// A missing key reads as empty text, so a part that was absent before and is empty now is no
// change.
std::string watchContextText(const json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return "";
    return j[key].get<std::string>();
}

}  // namespace

std::string KVWatchContext::swks(const Schedule& schedule,
                                 const std::vector<std::shared_ptr<Workout>>& routines) {
    json headers = json::array();
    std::set<int> collected;
    for (const auto& day : schedule.orderedDays) {
        if (!day) continue;
        for (int slot = 0; slot < 4; ++slot) {
            const int uid = day->wdUids()[slot];
            // Testing for 0 first keeps empty slots out of the set. The uid is noted before the
            // search, so one that no routine has is also looked for just once.
            if (uid == 0 || !collected.insert(uid).second) continue;
            for (const auto& routine : routines) {
                if (!routine) continue;
                const auto found =
                    std::find_if(routine->days.begin(), routine->days.end(),
                                 [uid](const auto& d) { return d && d->uid == uid; });
                if (found == routine->days.end()) continue;
                auto header = (*found)->wsHdr();
                if (routine->days.size() == 1) {
                    header->title = routine->name;
                    header->subtitle.clear();
                } else {
                    header->title = (*found)->title;
                    header->subtitle = routine->name;
                }
                headers.push_back(header->propsToDic());
                break;
            }
        }
    }
    // Invalid UTF-8 in a title is replaced; the library's default handler would throw.
    return headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<json> KVWatchContext::build(const json& sent, const json& received,
                                          const json& extras, const Texts& texts) {
    const json noExtras = json::object();
    const json& more = extras.is_object() ? extras : noExtras;
    if (watchContextInt(more, "auto") != 0) return std::nullopt;
    const bool resend = watchContextInt(more, "resend") != 0;
    const long long sentId = watchContextInt(sent, "id"),
                    receivedId = watchContextInt(received, "id");
    // The higher id is the newer context, and a tie goes to the sent one. With 5 sent and 7
    // received, the comparison is with the received one and the new id is 8.
    const json& previous = receivedId > sentId ? received : sent;
    const bool anyPrevious =
        (sent.is_object() && !sent.empty()) || (received.is_object() && !received.empty());
    bool changed = resend;
    // Extras alone do not start a first context, but a non-empty text does. A key that was in the
    // previous context and is no longer in the extras is not a change.
    if (anyPrevious)
        for (const auto& [key, value] : more.items())
            if (!previous.contains(key) || previous[key] != value) changed = true;
    const std::pair<const char*, const std::string*> parts[] = {
        {"eld", &texts.eld}, {"sch", &texts.sch}, {"swks", &texts.swks}, {"tmr", &texts.tmr}};
    for (const auto& [key, text] : parts)
        if (watchContextText(previous, key) != *text) changed = true;
    if (!changed) return std::nullopt;
    json context = json::object();
    context["id"] = std::max(sentId, receivedId) + 1;
    for (const auto& [key, text] : parts) context[key] = *text;
    // Written last, so an extra with the same key as a text or "id" replaces it.
    for (const auto& [key, value] : more.items()) context[key] = value;
    return context;
}
