/*
 * Turns one workout object of Under Armour's list into a WMove, or into null when it does not
 * belong to the import. The start and origin are checked first, then the link ids and the name are
 * read, then the totals, where a missing member does not stop the rest. Helpers check the JSON
 * kind of a number and bound it before it is narrowed to 32 bits. Calories and heart rates must
 * also be plausible; those that are not are left out and counted.
 */
#include "Classes/services/KVUaWorkoutImport.h"

#include <cmath>
#include <optional>
#include <string>

#include "Classes/entities/KVTimeBounds.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVUaWorkoutList.h"

namespace {

constexpr int kUaImportMetres = 5;

// A number's integer value, a text's leading integer; -1 for anything else.
std::int32_t uaIdValue(const nlohmann::json* id) {
    // A null pointer, which linkId gives for a missing link, ends as -1. The clamp comes before
    // the cast because casting a double beyond the 32-bit range is undefined: 3000000000 becomes
    // 2147483647.
    if (id && id->is_number())
        return static_cast<std::int32_t>(
            std::clamp(id->get<double>(), -2147483648.0, 2147483647.0));
    if (id && id->is_string()) return WsUtils::strToInt(id->get<std::string>(), 0);
    return -1;
}

std::optional<double> uaNumber(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

std::int32_t uaWhole(double value) {
    // Drops the fraction toward zero, so 59.9 gives 59.
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

std::shared_ptr<WMove> KVUaWorkoutImport::move(const nlohmann::json& workout,
                                               const KVTimeBounds& period) {
    const double start = KVUaWorkoutList::startTimeFromJs(workout);
    // The period is half open: a start equal to period.max is left to the period that follows.
    // Workouts this application posted are refused so that an export does not come back as a
    // second move.
    if (start < period.min || start >= period.max || KVUaWorkoutList::isOwn(workout))
        return nullptr;
    const std::int32_t id = uaIdValue(KVUaWorkoutList::linkId(workout, "self"));
    const std::int32_t type = uaIdValue(KVUaWorkoutList::linkId(workout, "activity_type"));
    auto move = std::make_shared<WMove>(start, -1, nullptr);
    move->dstunit = kUaImportMetres;
    move->tmStart = start;
    move->setLink("workout/" + std::to_string(id), "ua");
    move->mvPlan = std::make_shared<WMove>(start, type, nullptr);
    const auto name = workout.find("name");
    const bool named = name != workout.end() && name->is_string();
    if (named) move->mvPlan->descr = name->get<std::string>();

    const auto totals = workout.find("aggregates");
    if (totals == workout.end() || !totals->is_object()) return move;
    if (const auto distance = uaNumber(*totals, "distance_total")) move->ttldst = *distance;
    if (const auto seconds = uaNumber(*totals, "elapsed_time_total"))
        move->ttltm = uaWhole(*seconds);
    // The end and the calorie limit below both use ttltm, so the elapsed time has to be read
    // before either.
    move->tmEnd = move->tmStart + move->ttltm;
    // Values no person reaches are the service's error: skipped, and counted in the log.
    int implausible = 0;
    if (const auto joules = uaNumber(*totals, "metabolic_energy_total")) {
        // Joules to kilocalories: 836800 / 4.184 / 1000 gives 200, kept as ttlcal 200 and caltype
        // -200.
        const double kcal = std::round(uaWhole(*joules) / 4.184 / 1000);
        if (kcal >= 0 && kcal <= PlausibleRange::maxCalories(move->ttltm)) {
            // The service's figure stays the move's, as calories typed for it would.
            move->ttlcal = kcal;
            move->caltype = -static_cast<std::int32_t>(kcal);
        } else {
            ++implausible;
        }
    }
    const auto heartRate = PlausibleRange::of(PlausibleRange::Kind::HeartRate);
    if (const auto max = uaNumber(*totals, "heartrate_max")) {
        if (heartRate.contains(*max))
            move->hrMax = uaWhole(*max);
        else
            ++implausible;
    }
    if (const auto avg = uaNumber(*totals, "heartrate_avg")) {
        if (heartRate.contains(*avg))
            move->hrAvg = uaWhole(*avg);
        else
            ++implausible;
    }
    PlausibleRange::logSkipped("Under Armour", implausible);
    const auto notes = totals->find("notes");
    const std::string text =
        notes != totals->end() && notes->is_string() ? notes->get<std::string>() : std::string();
    const std::string& title = move->mvPlan->descr;
    if (!text.empty())
        move->descr = title.empty() ? text : title + "\n" + text;
    else if (named)
        move->descr = title;
    return move;
}
