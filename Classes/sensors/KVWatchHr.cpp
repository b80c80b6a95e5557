/*
 * Parses a heart rate message from the watch into samples, or gives nothing when the message is
 * malformed, implausible or already covered. The text is split at tabs, the first two fields are
 * read as numbers, and HrValue decodes the optional third.
 */
#include "Classes/sensors/KVWatchHr.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr double kWatchHrAhead = 60;
constexpr int kWatchHrLeast = 31;

}  // namespace

std::optional<std::vector<HrValue>> KVWatchHr::samples(std::string_view text, fnd::AbsTime now,
                                                       fnd::AbsTime lastTime) {
    std::vector<std::string_view> fields;
    for (size_t from = 0;;) {
        const size_t tab = text.find('\t', from);
        fields.push_back(text.substr(from, tab == std::string_view::npos ? tab : tab - from));
        if (tab == std::string_view::npos) break;
        from = tab + 1;
    }
    if (fields.size() < 2) return std::nullopt;
    const std::string timeText(fields[0]), valueText(fields[1]);
    char* end = nullptr;
    const double start = std::strtod(timeText.c_str(), &end);
    // An unmoved end pointer means that no number was read. Infinity and NaN, which strtod
    // accepts, are refused here as well.
    if (end == timeText.c_str() || !std::isfinite(start)) return std::nullopt;
    const long value = std::strtol(valueText.c_str(), &end, 10);
    if (end == valueText.c_str()) return std::nullopt;
    if (start > now + kWatchHrAhead) return std::nullopt;
    std::vector<HrValue> out;
    const std::optional<std::string_view> rest =
        fields.size() > 2 ? std::optional<std::string_view>(fields[2]) : std::nullopt;
    HrValue::decodeHrStr(rest, start, static_cast<std::int32_t>(value), out);
    // Only the last sample is tested, so older ones in the same message may lie before lastTime.
    if (out.empty() || out.back().val < kWatchHrLeast || out.back().tm <= lastTime)
        return std::nullopt;
    return out;
}
