/*
 * Turns one move of a logged day into the JSON object of an Under Armour workout. workout() writes
 * the fixed fields and takes the rest from aggregates(), notes() and the time series helper. Empty
 * notes and series are left out, while the aggregates go in even as an empty object. The day and
 * the move are only read.
 */
#include "Classes/services/KVUaWorkoutExport.h"

#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/TimeZone.h"

namespace {

constexpr int kUaRestBit = 4;
constexpr int kUaMetres = 5;
constexpr int kUaYards = 7;
constexpr int kUaCardio = 4;
constexpr double kUaYard = 0.9144;

nlohmann::json uaTimeSeries(const ELDay& day, const WMove& move) {
    nlohmann::json series = nlohmann::json::object();
    nlohmann::json heartrate = nlohmann::json::array();
    for (const auto& sample : day.hrVals)
        if (sample.tm >= move.tmStart && sample.tm <= move.tmEnd)
            heartrate.push_back({sample.tm - move.tmStart, sample.val});
    if (!heartrate.empty()) series["heartrate"] = std::move(heartrate);
    // Positions go only with a cardio move, though the heart rate above is sent for any exercise
    // type.
    if (day.gpsData && move.ex && move.ex->getExType() == kUaCardio) {
        nlohmann::json position = nlohmann::json::array();
        for (const auto& fix : day.gpsData->locationsFromTime(move.tmStart, move.tmEnd))
            position.push_back({fix.time - move.tmStart,
                                {{"elevation", fix.alt}, {"lat", fix.lat}, {"lng", fix.lon}}});
        if (!position.empty()) series["position"] = std::move(position);
    }
    return series;
}

}  // namespace

nlohmann::json KVUaWorkoutExport::workout(const ELDay& day, const WMove& move,
                                          std::int32_t activityType, std::uint32_t referenceUid) {
    const auto zone = fnd::TimeZone::current();
    // Falls back to the day's own date when no start time can be made from the move.
    const auto start = WsUtils::dateCopyTime(day.date, move.tmStart, false).value_or(day.date);
    // The day's title names the workout only when the day has a single move, else several workouts
    // would share it. In the other cases the name comes from move.ex, which must then be set.
    const bool titled = day.moves && day.moves->size() == 1 && !day.title.empty();
    nlohmann::json object = {
        {"reference_key", "Kalvora_" + std::to_string(referenceUid)},
        {"start_datetime",
         fnd::DateFormatter::withPattern("yyyy-MM-dd'T'HH:mm:ssZZZZZ", "en_US_POSIX", zone)
             .format(start)},
        {"start_locale_timezone", zone.id()},
        {"name", titled ? day.title : move.ex->getName()},
        {"privacy", "/v7.1/privacy_option/1/"},
        {"activity_type", "/v7.1/activity_type/" + std::to_string(activityType) + "/"},
        {"aggregates", aggregates(move)}};
    if (const auto text = notes(move); !text.empty()) object["notes"] = text;
    if (auto series = uaTimeSeries(day, move); !series.empty()) {
        object["time_series"] = std::move(series);
        // The flag is the text "true", not a JSON boolean, and is present only together with a
        // series.
        object["has_time_series"] = "true";
    }
    return object;
}

std::string KVUaWorkoutExport::notes(const WMove& move) {
    // The rest bit is cleared from the mask of logged values before the sets are written out: a
    // mask of 7 goes in as 3.
    const std::string sets =
        WsTexts::exlogMoveToStr(&move, false, move.actLogVals & ~kUaRestBit, ", ", " \u2022 ");
    if (sets.empty()) return move.descr;
    // The user's description comes first, then a blank line and the sets; with only one of the two
    // present, it stands alone.
    return move.descr.empty() ? sets : move.descr + " \n\n" + sets;
}

// A total that is zero or less is left out, so the service gets no key for it rather than a 0.
nlohmann::json KVUaWorkoutExport::aggregates(const WMove& move) {
    nlohmann::json totals = nlohmann::json::object();
    if (move.ttltm > 0) {
        totals["elapsed_time_total"] = move.ttltm;
        totals["active_time_total"] = move.ttltm;
    }
    // Yards are no unit of the conversion; the service takes metres only.
    const double metres = move.dstunit == kUaYards
                              ? move.ttldst * kUaYard
                              : WMove::convertDst(move.ttldst, move.dstunit, kUaMetres, nullptr);
    if (metres > 0) totals["distance_total"] = metres;
    // A ttlcal of 100 is sent as 418400.
    if (move.ttlcal > 0) totals["metabolic_energy_total"] = move.ttlcal * 4184;
    if (move.hrMax > 0) totals["heartrate_max"] = move.hrMax;
    if (move.hrAvg > 0) totals["heartrate_avg"] = move.hrAvg;
    return totals;
}
