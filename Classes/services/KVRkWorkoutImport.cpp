/*
 * Turns RunKeeper activities into logged sessions. carMoveFromJson() reads a cardio activity into
 * a move with its samples and points, and wgtWkFromJson() reads a strength activity into a whole
 * day. sessions() then joins cardio to a session close in time or gives it one of its own, numbers
 * the sessions of a date and hands over the samples. matchLibrary() works on the finished sessions
 * and aligns their exercises with the library. Until then an exercise id of 0 means that only the
 * name is known.
 */
#include "Classes/services/KVRkWorkoutImport.h"

#include <algorithm>
#include <cmath>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVRkActivity.h"
#include "Classes/services/KVRkWorkoutExport.h"

namespace {

constexpr double kRkImportPound = 0.45359237;
constexpr double kRkImportHour = 3600;

std::shared_ptr<Exercise> rkExercise(const std::string& name, int idn, int type) {
    auto ex = std::make_shared<Exercise>();
    ex->name = name;
    ex->idn = idn;
    ex->exType = type;
    ex->equipType = 1;
    ex->isoType = 1;
    return ex;
}

// std::stoi throws on text without leading digits and on numbers too large for an int; both become
// 0, like empty text. Digits followed by other text still count, so "12ab" gives 12.
int rkIntOf(const std::string& text) {
    try {
        return text.empty() ? 0 : std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string rkLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The name of an activity or entry: its type, "secondary_type" for "Other".
std::string rkName(const nlohmann::json& object, bool* other) {
    // A cardio activity is named by "type", an entry of a strength activity by "primary_type". The
    // presence of "type" decides, even if its value is no text. "Other" without a "secondary_type"
    // stays the name.
    auto name = KVRkActivity::text(object, "type");
    if (!object.contains("type")) name = KVRkActivity::text(object, "primary_type");
    *other = rkLower(name) == "other";
    if (const auto secondary = KVRkActivity::text(object, "secondary_type");
        *other && !secondary.empty())
        name = secondary;
    return name;
}

// The result is a reference into `object`, which therefore has to outlive it. The static empty
// array gives the missing case something lasting to refer to, so callers can loop without a check.
const nlohmann::json& rkArray(const nlohmann::json& object, const char* name) {
    static const nlohmann::json none = nlohmann::json::array();
    if (!object.is_object()) return none;
    const auto found = object.find(name);
    return found != object.end() && found->is_array() ? *found : none;
}

template <class Item, class Time>
void rkMergeByTime(std::vector<Item>& into, const std::vector<Item>& more, Time time) {
    for (const auto& item : more) {
        // The search runs backwards from the end, so `into` must already be in time order. An item
        // goes ahead of those with an equal time: 20 put into 10, 20, 30 lands before the old 20.
        auto at = into.end();
        while (at != into.begin() && time(*(at - 1)) >= time(item)) --at;
        into.insert(at, item);
    }
}

void rkJoin(ELDay& day, const WMove& move) {
    if (move.tmStart < day.tmStart) {
        // The gain in length has to be taken before tmStart is overwritten: a move that starts 600
        // seconds earlier adds 600.
        day.ttltm += static_cast<std::int32_t>(day.tmStart - move.tmStart);
        day.tmStart = move.tmStart;
    } else if (move.tmEnd > day.tmEnd) {
        day.tmEnd = move.tmEnd;
        day.ttltm = static_cast<std::int32_t>(day.tmEnd - day.tmStart);
    }
}

}  // namespace

std::string KVRkWorkoutImport::uriToHumanPageFromJs(const nlohmann::json& activity,
                                                    const std::string& webHost) {
    const auto page = KVRkActivity::text(activity, "activity");
    if (page.empty() || webHost.empty()) return page;
    // Only what follows the host is kept: with host "web", the page "web/a/7" gives "a/7". A page
    // that does not name the host, or names it twice, is returned whole.
    const auto marker = webHost + "/";
    const auto at = page.find(marker);
    if (at == std::string::npos || page.find(marker, at + 1) != std::string::npos) return page;
    return page.substr(at + marker.size());
}

KVRkWorkoutImport::Cardio KVRkWorkoutImport::carMoveFromJson(
    const nlohmann::json& activity, const std::string& webHost,
    const std::map<std::string, std::string>& exMap) {
    bool other = false;
    const auto name = rkName(activity, &other);
    int idn = 0;
    // An "Other" activity skips the table, since its name comes from "secondary_type" and is not
    // one of the service's types.
    if (!other)
        for (const auto& [id, type] : KVRkWorkoutExport::cardioTypeTable())
            if (name == type) {
                idn = rkIntOf(id);
                break;
            }
    // The caller's map is looked up last, so it overrides the table and can also give an id to an
    // "Other" name. A mapped text that is no number sets the id to 0.
    if (const auto mapped = exMap.find(name); mapped != exMap.end()) idn = rkIntOf(mapped->second);
    const double start = KVRkActivity::startTimeFromJs(activity);
    Cardio cardio;
    auto move = std::make_shared<WMove>(start, -1, rkExercise(name, idn, Exercise::kTypeCardio));
    move->setLink(uriToHumanPageFromJs(activity, webHost), "rk");
    move->mvPlan = std::make_shared<WMove>(move->date, -1, nullptr);
    // The plan keeps the service's name for the activity, as matchLibrary() may later replace the
    // one in the exercise.
    move->mvPlan->descr = name;
    move->tmStart = start;
    // Unit 1 is kilometres, the counterpart of kRkKm in the export, so 5000 metres are stored as
    // 5.
    move->dstunit = 1;
    if (const auto metres = KVRkActivity::number(activity, "total_distance"))
        move->ttldst = *metres / 1000;
    if (const auto seconds = KVRkActivity::number(activity, "duration")) move->ttltm = *seconds;
    // The end depends on the start and the duration, so it is set after both.
    move->tmEnd = move->tmStart + move->ttltm;
    // Values no person reaches are the service's error: skipped, and counted in the log.
    const auto heartRate = PlausibleRange::of(PlausibleRange::Kind::HeartRate);
    int implausible = 0;
    if (const auto hr = KVRkActivity::number(activity, "average_heart_rate")) {
        if (heartRate.contains(*hr)) {
            move->hrAvg = static_cast<std::int32_t>(std::trunc(*hr));
            move->hrauto = false;
        } else {
            ++implausible;
        }
    }
    if (const auto kcal = KVRkActivity::number(activity, "total_calories")) {
        // The upper limit depends on the move's length, so "duration" must have been read before
        // this point.
        if (*kcal >= 0 && *kcal <= PlausibleRange::maxCalories(move->ttltm)) {
            move->ttlcal = *kcal;
            // The calorie type holds the negated whole calories: 312.7 is stored as -312, while
            // ttlcal keeps the fraction.
            move->caltype = -static_cast<std::int32_t>(std::trunc(*kcal));
        } else {
            ++implausible;
        }
    }
    for (const auto& sample : rkArray(activity, "heart_rate")) {
        const auto at = KVRkActivity::number(sample, "timestamp");
        const auto value = KVRkActivity::number(sample, "heart_rate");
        // A sample that lacks its time or its value is dropped without being counted; only a value
        // out of range adds to the logged number.
        if (!at || !value) continue;
        if (!heartRate.contains(*value)) {
            ++implausible;
            continue;
        }
        HrValue hr;
        // Sample times arrive as seconds from the activity's start and are stored as absolute
        // times, which sessions() needs in order to merge several activities.
        hr.tm = start + *at;
        hr.val = static_cast<std::int32_t>(std::trunc(*value));
        cardio.samples.push_back(hr);
    }
    for (const auto& point : rkArray(activity, "path")) {
        const auto at = KVRkActivity::number(point, "timestamp");
        const auto lat = KVRkActivity::number(point, "latitude");
        const auto lon = KVRkActivity::number(point, "longitude");
        if (!at || !lat || !lon) continue;
        // A point needs time, latitude and longitude; a missing altitude becomes 0 instead of
        // costing the point.
        cardio.points.emplace_back(start + *at, *lat, *lon,
                                   KVRkActivity::number(point, "altitude").value_or(0));
    }
    PlausibleRange::logSkipped("RunKeeper", implausible);
    move->descr = KVRkActivity::text(activity, "notes");
    cardio.move = std::move(move);
    return cardio;
}

std::shared_ptr<ELDay> KVRkWorkoutImport::wgtWkFromJson(const nlohmann::json& activity,
                                                        const std::string& webHost,
                                                        const Muscles* muscles) {
    const auto& exercises = rkArray(activity, "exercises");
    const auto localStart = KVRkActivity::localStartTimeFromJs(activity);
    // Null tells the caller that there is no session here: the activity has no exercises or its
    // start cannot be read.
    if (exercises.empty() || !localStart) return nullptr;
    auto day = std::make_shared<ELDay>();
    day->devuid = 1;
    day->moves.emplace();
    day->tmStart = *localStart;
    day->date = ELDay::dateTimeForDate(WsUtils::dateRemoveTime(day->tmStart), 1);
    // No duration is read from the activity, so the session is given one hour. sessions() can
    // lengthen it later through rkJoin().
    day->ttltm = static_cast<std::int32_t>(kRkImportHour);
    day->tmEnd = day->tmStart + kRkImportHour;
    day->descr = KVRkActivity::text(activity, "notes");
    const double start = KVRkActivity::startTimeFromJs(activity);
    const auto page = uriToHumanPageFromJs(activity, webHost);
    for (const auto& entry : exercises) {
        const auto& sets = rkArray(entry, "sets");
        // An entry without sets makes no move. If that holds for all the entries, the day is still
        // returned, with an empty list of moves.
        if (sets.empty()) continue;
        bool other = false;
        auto ex = rkExercise(rkName(entry, &other), 0, Exercise::kTypeWeights);
        const auto& groups = KVRkWorkoutExport::muscleGroupTable();
        // The primary group's link gets 1 and the secondary's 0. The export's rkMuscle() looks for
        // opt 1 first.
        for (const auto& [member, opt] :
             {std::pair{"primary_muscle_group", 1}, std::pair{"secondary_muscle_group", 0}}) {
            const auto group = KVRkActivity::text(entry, member);
            const int linkOpt = opt;
            // The group's text must equal a name in the table exactly. An unknown group, or a call
            // without `muscles`, leaves the exercise without that link.
            for (const auto& [groupName, msId] : groups)
                if (!group.empty() && group == groupName)
                    if (Muscle* ms = muscles ? muscles->muscleByIdn(rkIntOf(msId)) : nullptr)
                        ex->muscles.push_back(std::make_shared<ExMs>(ms, 0, linkOpt));
        }
        auto move = std::make_shared<WMove>(start, -1, ex);
        move->setLink(page, "rk");
        move->descr = KVRkActivity::text(entry, "notes");
        move->sets.emplace();
        for (const auto& setJson : sets) {
            auto set = std::make_shared<WSet>();
            // The service's weights are kilograms. A move with unit 0 holds pounds, so 45.359237
            // is stored as 100, the reverse of the export.
            if (const auto kg = KVRkActivity::number(setJson, "weight"))
                set->weight = move->wgtunit == 0 ? *kg / kRkImportPound : *kg;
            if (const auto reps = KVRkActivity::number(setJson, "repetitions"))
                set->reps = std::trunc(*reps);
            move->sets->push_back(set);
        }
        day->moves->push_back(move);
    }
    return day;
}

std::vector<std::shared_ptr<ELDay>> KVRkWorkoutImport::sessions(
    std::vector<Cardio> cardio, std::vector<std::shared_ptr<ELDay>> strength,
    const std::string& title) {
    // Cardio is handled in order of start because each join can move a session's start or end, and
    // the next activity is measured against the result. The stable sort keeps the given order for
    // equal starts.
    std::stable_sort(cardio.begin(), cardio.end(), [](const Cardio& a, const Cardio& b) {
        return a.move->tmStart < b.move->tmStart;
    });
    std::stable_sort(strength.begin(), strength.end(),
                     [](const auto& a, const auto& b) { return a->tmStart < b->tmStart; });
    auto days = std::move(strength);
    // The cardio each session took, by the session's place in `days`.
    std::vector<std::vector<const Cardio*>> carried(days.size());
    for (const auto& item : cardio) {
        const auto& move = *item.move;
        ELDay* nearest = nullptr;
        std::size_t index = 0;
        // The scan also covers the sessions added for earlier cardio, so two runs close together
        // share one. On equal distance the earlier place in `days` wins.
        for (std::size_t i = 0; i < days.size(); ++i)
            if (!nearest || std::abs(days[i]->tmStart - move.tmStart) <
                                std::abs(nearest->tmStart - move.tmStart)) {
                nearest = days[i].get();
                index = i;
            }
        // Both the date and the hour must fit. With a session at 18:00, a run at 18:45 joins it
        // and one at 19:10 gets its own; 23:40 and 00:10 stay apart, being on different dates.
        if (nearest &&
            WsUtils::dateRemoveTime(nearest->tmStart) == WsUtils::dateRemoveTime(move.tmStart) &&
            std::abs(nearest->tmStart - move.tmStart) <= kRkImportHour) {
            rkJoin(*nearest, move);
            nearest->moves->push_back(item.move);
            // The pointer stays valid because `cardio` is not changed after its sort. Samples are
            // merged only once all the joins are done.
            carried[index].push_back(&item);
            continue;
        }
        auto day = std::make_shared<ELDay>();
        day->devuid = 1;
        day->title = title;
        day->tmStart = move.tmStart;
        day->tmEnd = move.tmEnd;
        day->ttltm = static_cast<std::int32_t>(move.ttltm);
        day->moves.emplace();
        day->moves->push_back(item.move);
        // `days` and `carried` must grow together, as the last loop uses one index for both.
        days.push_back(day);
        carried.push_back({&item});
    }
    int number = 0;
    double lastMidnight = -1;
    for (std::size_t i = 0; i < days.size(); ++i) {
        auto& day = *days[i];
        const double midnight = WsUtils::dateRemoveTime(day.tmStart);
        // Neighbours in `days` on the same date count up and stop at 4: five in a row get 1, 2, 3,
        // 4, 4. A change of date starts again at 1.
        number = i > 0 && midnight == lastMidnight ? std::min(number, 3) + 1 : 1;
        lastMidnight = midnight;
        day.date = ELDay::dateTimeForDate(midnight, number);
        for (const Cardio* item : carried[i]) {
            if (!item->samples.empty()) {
                // The first activity's samples are taken over as they came; those of later ones
                // are merged in by time. The merge relies on the first list being in time order.
                if (day.hrVals.empty())
                    day.hrVals = item->samples;
                else
                    rkMergeByTime(day.hrVals, item->samples, [](const HrValue& v) { return v.tm; });
            }
            if (item->points.empty()) continue;
            if (!day.gpsData) {
                day.gpsData = std::make_shared<GpsCombo>();
                day.gpsData->addLocations(item->points);
                continue;
            }
            // The points are fetched, merged in a copy and put back. reset() comes between the
            // fetch and the add, so that the merged list takes the place of the old points instead
            // of following them.
            auto points = day.gpsData->locationsFromTime(0, 0);
            rkMergeByTime(points, item->points, [](const KVLocation& p) { return p.time; });
            day.gpsData->reset();
            day.gpsData->addLocations(points);
        }
    }
    return days;
}

void KVRkWorkoutImport::matchLibrary(const std::vector<std::shared_ptr<ELDay>>& sessions,
                                     KVModel& kv) {
    KVExFilter filter;
    filter.msIdn = -1;
    filter.eqZ = filter.eqW = filter.eqM = filter.eqP = true;
    filter.isoIso = filter.isoCmp = true;
    filter.maxDif = 3;
    filter.maxLvl = 99;
    ExerciseHdrList cardioList, strengthList;
    // Cardio and the other kinds are listed apart, so that a cardio activity cannot take the id of
    // a strength exercise with the same name. The filter is used twice, which is why exCar is
    // switched off before the second query.
    filter.exCar = true;
    kv.exercises().exHdrListFiltered(filter, std::nullopt, cardioList);
    filter.exCar = false;
    filter.exWgt = filter.exStr = filter.exPlyo = true;
    kv.exercises().exHdrListFiltered(filter, std::nullopt, strengthList);
    // The loop runs over a copy of the list, but its pointers lead to the sessions' own moves, so
    // the changes reach them. A day without a list counts as empty.
    for (const auto& day : sessions)
        for (const auto& move : day->moves ? *day->moves : std::vector<std::shared_ptr<WMove>>())
            if (auto ex = std::dynamic_pointer_cast<Exercise>(move->ex)) {
                const auto& list = ex->exType == Exercise::kTypeCardio ? cardioList : strengthList;
                const auto lowered = rkLower(ex->name);
                for (const auto& hdr : list)
                    if (ex->idn != 0 && hdr->idn == ex->idn) {
                        ex->name = hdr->name;
                        break;
                    } else if (ex->idn == 0 && !ex->name.empty() && rkLower(hdr->name) == lowered) {
                        ex->idn = hdr->idn;
                        break;
                    }
            }
}
