#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/foundation/Time.h"
#include "Platform/health/Sample.h"

namespace health {

// The store's two JSON files: what other sources wrote, which a person feeds in, and the
// store's own objects, which it keeps beside the program's documents.
//
//   {"samples": [{"type": "bodyMass", "value": 72.4, "unit": "kg",
//                 "start": "2026-12-14T07:00:00", "end": "...",      end: optional, the start
//                 "source": "com.example.scale", "device": "Scale"}]} both optional
//
// Times are local unless they end in "Z" or an offset ("+01:00"). The own file holds the same
// entries with an "id", and workouts: {"type": "workout", "activityType": 50, "duration": 3600,
// "energy": {"value": 300, "unit": "kcal"}, "distance": {...}, "samples": [ids]}.
class HealthFile {
  public:
    struct Others {
        std::vector<std::shared_ptr<Sample>> samples;
        // One line per entry skipped (or for a file that is no JSON at all), with its position.
        std::vector<std::string> faults;
    };
    // Samples of other sources; an entry that names `ownSource` is not theirs and is skipped.
    static Others readOthers(std::string_view text, const std::string& fileName,
                             const std::string& ownSource);

    // The own objects, or why the file is damaged.
    static std::variant<std::vector<std::shared_ptr<Sample>>, std::string> readOwn(
        std::string_view text);
    static std::string writeOwn(const std::vector<SamplePtr>& objects);

    static std::optional<fnd::AbsTime> parseTime(std::string_view text);
    // Local time with its offset: "2026-12-15T00:00:00+01:00".
    static std::string formatTime(fnd::AbsTime t);
};

}  // namespace health
