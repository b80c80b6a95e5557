/*
 * Turns logged moves into the JSON that RunKeeper takes. cardioActivity() makes a whole activity
 * from one move and cuts the session's heart-rate samples and GPS fixes to the move's time. For
 * strength work, strengthEntry() makes one entry per move, and strengthActivity() wraps the
 * collected entries with the session's start, notes and remaining calories. What has a member of
 * its own is mostly left out of the notes text. The tables are shared with the import, which reads
 * them in the other direction.
 */
#include "Classes/services/KVRkWorkoutExport.h"

#include <cmath>

#include "Classes/entities/BodyMap.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVRkActivity.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr int kRkKm = 1;
constexpr int kRkMetres = 5;
constexpr int kRkYards = 7;
constexpr double kRkMile = 1609.343989;
constexpr double kRkYard = 0.9144;
constexpr double kRkPound = 0.45359237;

// Units whose distance the value text need not repeat.
bool rkDistanceBitFree(int unit) {
    return unit == kRkKm || unit == kRkMetres || unit == kRkYards;
}

// The first muscle of a target link, else of a primary link, skipping `other`.
Muscle* rkMuscle(const Exercise& ex, const Muscle* other) {
    // Two passes, so a target link wins wherever it stands: with a primary link first and a target
    // link second, the second one's muscle is returned. Links without a muscle are passed over in
    // both.
    for (const auto& link : ex.muscles)
        if (link && link->ms && link->opt == 1 && (!other || link->ms->idn != other->idn))
            return link->ms;
    for (const auto& link : ex.muscles)
        if (link && link->ms && link->lvl == 0 && (!other || link->ms->idn != other->idn))
            return link->ms;
    return nullptr;
}

std::string rkSetNotes(const WMove& move, std::size_t index, int mask,
                       const std::string& vendorWebUrl) {
    // The caller must have checked that move.sets exists and that `index` is inside it, as the
    // loop in strengthEntry() does.
    const auto& set = *(*move.sets)[index];
    std::string html;
    // The set type picks the picture by number: type 2 asks for "SPicWSet2.png". Type 0 has none.
    if (set.settype != 0 && !vendorWebUrl.empty())
        html += "<img src=\"" + htmlEscaped(vendorWebUrl) + "/img/SPicWSet" +
                std::to_string(set.settype) + ".png\"> ";
    if (set.color != 0) html += "<font color=red>\u25A0</font> ";
    if (!set.note.empty()) html += "<b>" + htmlEscaped(set.note) + "</b>";
    // A set without picture, colour or note gets an empty box, so its line still has something
    // ahead of the values.
    if (html.empty()) html = "\u2610";
    if (const auto values = WsTexts::wmove(&move, static_cast<std::int64_t>(index), mask);
        !values.empty())
        html += "<br>" + htmlEscaped(values);
    return html + "<p style=\"font-size:5px;\">&nbsp;</p>";
}

}  // namespace

// Rows with an empty id are skipped on export but still serve the import, which searches by name
// and then reads the empty id as 0. The array size must equal the number of rows: a spare row
// would hold null pointers, which the loops over the table dereference.
const std::array<std::pair<const char*, const char*>, 31>& KVRkWorkoutExport::cardioTypeTable() {
    static const std::array<std::pair<const char*, const char*>, 31> table = {{
        {"", "Arc Trainer"},       {"", "Barre"},
        {"", "Bootcamp"},          {"383", "Boxing / MMA"},
        {"", "Circuit Training"},  {"385", "Core Strengthening"},
        {"387", "Cross-Country Skiing"}, {"", "CrossFit"},
        {"30", "Cycling"},         {"342", "Dance"},
        {"389", "Downhill Skiing"}, {"343", "Elliptical"},
        {"", "Group Workout"},     {"344", "Hiking"},
        {"399", "Meditation"},     {"400", "Mountain Biking"},
        {"401", "Nordic Walking"}, {"403", "Pilates"},
        {"404", "Rowing"},         {"31", "Running"},
        {"407", "Skating"},        {"408", "Snowboarding"},
        {"42", "Spinning"},        {"410", "Sports"},
        {"38", "Stairmaster / Stepwell"}, {"", "Strength Training"},
        {"39", "Swimming"},        {"35", "Walking"},
        {"414", "Wheelchair"},     {"416", "Yoga"},
        {"", "Zumba"},
    }};
    return table;
}

// The order matters, because muscleMapTable() refers to these rows by index. Each id here also
// appears there with its own row, such as 13 with row 2, "Back"; the two tables have to change
// together.
const std::array<std::pair<const char*, const char*>, 6>& KVRkWorkoutExport::muscleGroupTable() {
    static const std::array<std::pair<const char*, const char*>, 6> table = {{
        {"Arms", "34"}, {"Chest", "17"}, {"Back", "13"}, {"Shoulders", "15"}, {"Abs", "2"},
        {"Legs", "20"},
    }};
    return table;
}

// {30, 3} puts muscle 30 in row 3 of the group table, "Shoulders". muscleGroup() uses the row
// without a range check, so it must stay within 0 to 5.
const std::array<std::pair<int, int>, 21>& KVRkWorkoutExport::muscleMapTable() {
    static const std::array<std::pair<int, int>, 21> table = {{
        {30, 3}, {15, 3}, {17, 1}, {34, 0}, {9, 0},  {3, 4},  {2, 4},
        {20, 5}, {28, 5}, {36, 5}, {12, 2}, {32, 3}, {31, 3}, {8, 0},
        {11, 2}, {13, 2}, {24, 5}, {21, 5}, {22, 5}, {19, 5}, {26, 5},
    }};
    return table;
}

nlohmann::json KVRkWorkoutExport::cardioActivity(const ELDay& day, const WMove& move) {
    const int id = move.ex->getIdn();
    std::string type;
    // The empty-id test keeps rows that have no library exercise out of the match. An exercise
    // that matches no row goes out as "Other" with its own name in "secondary_type", where the
    // import looks for it.
    for (const auto& [idText, name] : cardioTypeTable())
        if (*idText && std::to_string(id) == idText) {
            type = name;
            break;
        }
    nlohmann::json body = {{"type", type.empty() ? "Other" : type}, {"equipment", "None"}};
    if (type.empty()) body["secondary_type"] = move.ex->getName();
    KVRkActivity::setStartTime(body, move.tmStart);
    if (move.ttldst > 0) {
        // Unit 0 is miles, and metres pass through unchanged: 5 km become 5000, and 100 yards
        // become 91.44.
        double metres = move.ttldst;
        if (move.dstunit == kRkKm)
            metres = move.ttldst * 1000;
        else if (move.dstunit == 0)
            metres = move.ttldst * kRkMile;
        else if (move.dstunit == kRkYards)
            // The service takes metres only.
            metres = move.ttldst * kRkYard;
        body["total_distance"] = metres;
    }
    body["duration"] = move.ttltm;
    if (move.hrAvg >= 1) body["average_heart_rate"] = move.hrAvg;
    if (move.ttlcal > 0) body["total_calories"] = move.ttlcal;
    nlohmann::json heartRate = nlohmann::json::array();
    // Both ends of the move's time count as inside. Timestamps are sent as seconds from the move's
    // start, so a sample 30 seconds in goes out as 30; the import adds the start back.
    for (const auto& sample : day.hrVals)
        if (sample.tm >= move.tmStart && sample.tm <= move.tmEnd)
            heartRate.push_back({{"timestamp", sample.tm - move.tmStart}, {"heart_rate", sample.val}});
    if (!heartRate.empty()) body["heart_rate"] = std::move(heartRate);
    if (day.gpsData) {
        nlohmann::json path = nlohmann::json::array();
        for (const auto& fix : day.gpsData->locationsFromTime(move.tmStart, move.tmEnd))
            path.push_back({{"timestamp", fix.time - move.tmStart},
                            {"latitude", fix.lat},
                            {"longitude", fix.lon},
                            {"altitude", fix.alt},
                            {"type", "gps"}});
        if (!path.empty()) body["path"] = std::move(path);
    }
    if (auto notes = cardioNotes(move); !notes.empty()) body["notes"] = std::move(notes);
    return body;
}

std::string KVRkWorkoutExport::cardioNotes(const WMove& move) {
    // Time, calories and average heart rate have members of their own in the activity, so the text
    // leaves them out. A distance in miles stays in the text, as rkDistanceBitFree() does not list
    // unit 0.
    int mask = move.actLogVals & ~(LogVal::Time | LogVal::Calories | LogVal::HrAvg);
    if (rkDistanceBitFree(move.dstunit)) mask &= ~LogVal::Distance;
    std::string text = WsTexts::exlogMoveToStr(&move, false, mask, ", ", " \u2022 ");
    if (!move.descr.empty()) text += (text.empty() ? "" : " \u2022 ") + move.descr;
    return text;
}

nlohmann::json KVRkWorkoutExport::strengthEntry(const WMove& move,
                                                const std::string& vendorWebUrl) {
    int mask = move.actLogVals;
    // With unit 1 the sets carry the weight as it was logged, and the repetitions too, so the text
    // can drop both. Pounds are converted for the sets, and the text keeps the logged figure.
    if (!move.ex->getWgtx2() && move.wgtunit == 1) mask &= ~(LogVal::AnyWeight | LogVal::Reps);
    nlohmann::json entry = {{"primary_type", "Other"}, {"secondary_type", move.ex->getName()}};
    const auto* ex = dynamic_cast<const Exercise*>(move.ex.get());
    Muscle* primary = ex ? rkMuscle(*ex, nullptr) : nullptr;
    // The entry gets a primary group in any case: "Arms" stands in when the exercise has no muscle
    // or its muscle has no group.
    const auto primaryGroup = muscleGroup(primary).value_or("Arms");
    entry["primary_muscle_group"] = primaryGroup;
    // A non-null primary also proves that `ex` is non-null. Two muscles of one group give no
    // secondary: those shown as 20 and 28 are both "Legs", while 17 and 30 give "Chest" and
    // "Shoulders".
    if (primary)
        if (const auto secondary = muscleGroup(rkMuscle(*ex, primary));
            secondary && *secondary != primaryGroup)
            entry["secondary_muscle_group"] = *secondary;
    if (!move.descr.empty()) entry["notes"] = move.descr;
    nlohmann::json sets = nlohmann::json::array();
    for (std::size_t i = 0; move.sets && i < move.sets->size(); ++i) {
        const auto& set = *(*move.sets)[i];
        // Weights go out in kilograms, so 100 pounds become 45.359237. Repetitions lose their
        // fraction: 8.5 is sent as 8.
        sets.push_back({{"weight", move.wgtunit == 0 ? set.weight * kRkPound : set.weight},
                        {"repetitions", static_cast<std::int64_t>(std::trunc(set.reps))},
                        {"notes", rkSetNotes(move, i, mask, vendorWebUrl)}});
    }
    entry["sets"] = std::move(sets);
    return entry;
}

nlohmann::json KVRkWorkoutExport::strengthActivity(const ELDay& day,
                                                   const std::string& routineName,
                                                   double cardioCalories, nlohmann::json entries) {
    nlohmann::json body = nlohmann::json::object();
    KVRkActivity::setStartTime(body, day.tmStart);
    const std::string titleText =
        day.title.empty() ? fnd::localized("noname") : day.title;
    std::string notes = "\u2022 " + fnd::localized("Title") + ": " + titleText;
    std::string second;
    if (!day.subtitle.empty())
        second = fnd::localized("Subtitle") + ": " + day.subtitle;
    else if (!routineName.empty())
        second = fnd::localized("Routine") + ": " + routineName;
    if (!second.empty() && second != titleText) notes += " \u2022 " + second;
    // Cardio time is reported by its own activities, so it comes off here: 3600 seconds in all
    // with 1200 of cardio leave 2400. Less than a second is not mentioned.
    if (const int strength = day.ttltm - day.cartm; strength >= 1)
        notes += " \u2022 " + fnd::localized("wkDur") + ": " +
                 WsUtils::strHMSOfSeconds(strength, false, true, false);
    if (!day.descr.empty()) notes += " \u2022 " + day.descr;
    body["notes"] = notes;
    // Subtracting the calories the cardio activities carry keeps them from counting twice: 500
    // less 180.5 is sent as 319. A rest below 1, or a negative one, is left out.
    if (const auto calories = std::trunc(day.ttlcal - cardioCalories); calories >= 1)
        body["total_calories"] = static_cast<std::int64_t>(calories);
    body["exercises"] = std::move(entries);
    return body;
}

std::optional<std::string> KVRkWorkoutExport::muscleGroup(Muscle* muscle) {
    // The lookup uses the muscle the body map shows in place of the given one, so the ids in
    // muscleMapTable() are those of shown muscles.
    const Muscle* shown = BodyMap::mappedMuscleFor(muscle);
    if (!shown) return std::nullopt;
    for (const auto& [id, row] : muscleMapTable())
        if (id == shown->idn) return std::string(muscleGroupTable()[row].first);
    return std::nullopt;
}
