/*
 * Converts between JSON text and the store's sample objects. Both readers check the nesting depth,
 * parse, find their list and pass each entry to healthEntry, which builds a quantity sample or a
 * workout or says why it cannot. They differ in how they treat a bad entry: readOthers skips it
 * and notes a fault, readOwn gives up the whole file. writeOwn produces the form readOwn takes, so
 * a field added to one belongs in the other as well.
 */
#include "Platform/health/HealthFile.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Platform/foundation/IsoTime.h"
#include "Platform/foundation/JsonInput.h"
#include "Platform/health/QuantitySample.h"
#include "Platform/health/Workout.h"

namespace health {
namespace {

using nlohmann::json;

// Returns nothing with `why` set both for a missing text and for one that does not parse; the
// second message quotes the text.
std::optional<fnd::AbsTime> healthEntryTime(const json& entry, const char* key, std::string& why) {
    if (!entry.contains(key) || !entry[key].is_string()) {
        why = std::string("\"") + key + "\" is missing or no text";
        return std::nullopt;
    }
    const auto text = entry[key].get<std::string>();
    auto t = HealthFile::parseTime(text);
    if (!t) why = "\"" + text + "\" is no time such as 2026-12-14T07:00:00";
    return t;
}

// Reads "value" and "unit" from the given object, which is the entry itself for a sample and the
// nested "energy" or "distance" object for a workout. Without a `dimension` any known unit will
// do.
std::optional<Quantity> healthEntryQuantity(const json& entry, std::optional<Dimension> dimension,
                                            std::string& why) {
    if (!entry.contains("value") || !entry["value"].is_number()) {
        why = "\"value\" is missing or no number";
        return std::nullopt;
    }
    const double value = entry["value"].get<double>();
    // Zero passes here, since a total of 0 is acceptable; types that need more than that, such as
    // the heart rate, check it themselves.
    if (!std::isfinite(value) || value < 0) {
        why = "the value " + entry["value"].dump() + " is negative or no finite number";
        return std::nullopt;
    }
    // A missing unit is looked up as an empty name, so it takes the same path as a misspelt one.
    const std::string name =
        entry.contains("unit") && entry["unit"].is_string() ? entry["unit"].get<std::string>() : "";
    const auto unit = unitNamed(name);
    if (!unit) {
        why = "the unit \"" + name + "\" is unknown";
        return std::nullopt;
    }
    if (dimension && unitDimension(*unit) != *dimension) {
        why = "the unit \"" + name + "\" does not fit the type";
        return std::nullopt;
    }
    return Quantity(*unit, value);
}

// An absent or null total is allowed and returns nothing with `why` untouched; a faulty one
// returns nothing with `why` set. The result alone cannot tell the two apart, so the caller has to
// look at `why`.
std::optional<Quantity> healthTotal(const json& entry, const char* key, Dimension dimension,
                                    std::string& why) {
    if (!entry.contains(key) || entry[key].is_null()) return std::nullopt;
    if (!entry[key].is_object()) {
        why = std::string("\"") + key + "\" is no object";
        return std::nullopt;
    }
    return healthEntryQuantity(entry[key], dimension, why);
}

// One entry as an object of the store, or nullptr with `why` set.
std::shared_ptr<Sample> healthEntry(const json& entry, bool own, std::string& why) {
    if (!entry.is_object()) {
        why = "the entry is no object";
        return nullptr;
    }
    const std::string typeName =
        entry.contains("type") && entry["type"].is_string() ? entry["type"].get<std::string>() : "";
    const auto type = sampleTypeNamed(typeName);
    // Workouts are accepted from the own file only; in other sources' data they are reported like
    // an unknown type.
    if (!type || (!own && *type == SampleType::Workout)) {
        why = "the type \"" + typeName + "\" is unknown";
        return nullptr;
    }
    const auto start = healthEntryTime(entry, "start", why);
    if (!start) return nullptr;
    // Without an "end" the sample is a single moment. An "end" that is present must parse: a bad
    // one rejects the entry instead of falling back to the start.
    auto end = start;
    if (entry.contains("end") && !(end = healthEntryTime(entry, "end", why))) return nullptr;
    // Equal times pass, as they must for samples without an "end".
    if (*end < *start) {
        why = "it ends before it starts";
        return nullptr;
    }
    std::shared_ptr<Sample> made;
    if (*type == SampleType::Workout) {
        if (!entry.contains("activityType") || !entry["activityType"].is_number_integer() ||
            !entry.contains("duration") || !entry["duration"].is_number()) {
            why = "a workout needs \"activityType\" and \"duration\"";
            return nullptr;
        }
        // From here an empty `why` means that the optional totals were fine, so nothing may be
        // left in it from before.
        why.clear();
        auto energy = healthTotal(entry, "energy", Dimension::Energy, why);
        if (!why.empty()) return nullptr;
        auto distance = healthTotal(entry, "distance", Dimension::Length, why);
        if (!why.empty()) return nullptr;
        auto workout = std::make_shared<Workout>(entry["activityType"].get<int>(), *start, *end,
                                                 entry["duration"].get<double>(), energy, distance);
        // Ids that are no text are left out without failing the workout, and the ids are not
        // compared with the objects in the file.
        if (entry.contains("samples") && entry["samples"].is_array())
            for (const auto& id : entry["samples"])
                if (id.is_string()) workout->sampleUuids.push_back(id.get<std::string>());
        made = workout;
    } else {
        const auto quantity = healthEntryQuantity(entry, sampleTypeDimension(*type), why);
        if (!quantity) return nullptr;
        // A heart rate of 0 or above 300 beats a minute is no reading.
        if (*type == SampleType::HeartRate) {
            // The value is converted first, so the limits hold whatever unit the entry was written
            // in: exactly 300 a minute passes, 0 does not.
            const double rate = quantity->valueIn(Unit::CountPerMinute);
            if (rate <= 0 || rate > 300) {
                why = "the heart rate " + entry["value"].dump() + " is not above 0 and up to 300";
                return nullptr;
            }
        }
        made = std::make_shared<QuantitySample>(*type, *quantity, *start, *end);
    }
    if (entry.contains("source") && entry["source"].is_string())
        made->sourceBundleId = entry["source"].get<std::string>();
    if (entry.contains("device") && entry["device"].is_string())
        made->deviceName = entry["device"].get<std::string>();
    // Own objects are stored by their id and cannot do without one. An "id" in another source's
    // entry is not read.
    if (own) {
        if (!entry.contains("id") || !entry["id"].is_string()) {
            why = "\"id\" is missing";
            return nullptr;
        }
        made->uuid = entry["id"].get<std::string>();
    }
    return made;
}

std::string healthTooDeep() {
    return "nested deeper than " + std::to_string(fnd::JsonInput::kMaxDepth) + " levels";
}

// The value is written in the quantity's own unit, so saving and reading again involves no
// conversion between units.
json healthQuantityJson(const Quantity& q) {
    const Unit unit = q.unit();
    return {{"value", q.valueIn(unit)}, {"unit", unitName(unit)}};
}

}  // namespace

std::optional<fnd::AbsTime> HealthFile::parseTime(std::string_view text) {
    return fnd::IsoTime::parse(text, fnd::IsoTime::Unzoned::Local);
}

std::string HealthFile::formatTime(fnd::AbsTime t) {
    return fnd::IsoTime::formatLocal(t);
}

// Never fails as a whole: a file that cannot be used gives no samples and one fault, otherwise the
// good entries come back beside one fault for each skipped one. `fileName` serves only to begin
// the fault messages.
HealthFile::Others HealthFile::readOthers(std::string_view text, const std::string& fileName,
                                          const std::string& ownSource) {
    Others out;
    // Checked on the raw text before parsing, so that text nested too deep does not reach the
    // parser.
    if (!fnd::JsonInput::nestsWithin(text)) {
        out.faults.push_back(fileName + ": " + healthTooDeep());
        return out;
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        out.faults.push_back(fileName + ": no JSON (" + e.what() + ")");
        return out;
    }
    if (!root.is_object() || !root.contains("samples") || !root["samples"].is_array()) {
        out.faults.push_back(fileName + ": no \"samples\" list");
        return out;
    }
    const auto& entries = root["samples"];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string why;
        auto sample = healthEntry(entries[i], false, why);
        // Such an entry would otherwise appear in queries as one of the program's own objects
        // without being among the stored ones.
        if (sample && sample->sourceBundleId == ownSource) {
            sample.reset();
            why = "it names the program's own source";
        }
        if (!sample) {
            // Positions count from 1 for the reader: entries[0] is reported as "sample 1".
            out.faults.push_back(fileName + ": sample " + std::to_string(i + 1) +
                                 " skipped: " + why);
            continue;
        }
        // Filled in only after the comparison with `ownSource`, which has to see the source as the
        // file gave it.
        if (sample->sourceBundleId.empty()) sample->sourceBundleId = "com.example.health";
        out.samples.push_back(std::move(sample));
    }
    return out;
}

// All or nothing: the first bad object ends the reading with its position and reason, so the
// caller never takes a partly read file for a complete one and later overwrites the rest.
std::variant<std::vector<std::shared_ptr<Sample>>, std::string> HealthFile::readOwn(
    std::string_view text) {
    if (!fnd::JsonInput::nestsWithin(text)) return healthTooDeep();
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        return std::string("no JSON (") + e.what() + ")";
    }
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
        return std::string("no \"objects\" list");
    std::vector<std::shared_ptr<Sample>> objects;
    const auto& entries = root["objects"];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string why;
        auto object = healthEntry(entries[i], true, why);
        if (!object) return "object " + std::to_string(i + 1) + ": " + why;
        objects.push_back(std::move(object));
    }
    return objects;
}

// Writes the objects in the order given; the caller sorts them. Optional parts are left out when
// unset, which healthEntry reads back as absent.
std::string HealthFile::writeOwn(const std::vector<SamplePtr>& objects) {
    json list = json::array();
    for (const auto& object : objects) {
        json entry = {{"id", object->uuid},
                      {"type", sampleTypeName(object->type)},
                      {"start", formatTime(object->start)},
                      {"end", formatTime(object->end)},
                      {"source", object->sourceBundleId}};
        if (!object->deviceName.empty()) entry["device"] = object->deviceName;
        // The concrete class decides the remaining fields: a quantity sample puts "value" and
        // "unit" directly into its entry, a workout nests them under "energy" and "distance".
        if (const auto* sample = dynamic_cast<const QuantitySample*>(object.get())) {
            entry.update(healthQuantityJson(sample->quantity));
        } else if (const auto* workout = dynamic_cast<const Workout*>(object.get())) {
            entry["activityType"] = workout->activityType;
            entry["duration"] = workout->duration;
            if (workout->totalEnergyBurned)
                entry["energy"] = healthQuantityJson(*workout->totalEnergyBurned);
            if (workout->totalDistance)
                entry["distance"] = healthQuantityJson(*workout->totalDistance);
            entry["samples"] = workout->sampleUuids;
        }
        list.push_back(std::move(entry));
    }
    // With the `replace` handler, bytes that are not valid UTF-8, for example in a device name,
    // become replacement characters; the default handler would throw and nothing would be written.
    return json{{"objects", std::move(list)}}.dump(2, ' ', false,
                                                   nlohmann::json::error_handler_t::replace) +
           "\n";
}

}  // namespace health
