#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/KVUtils.h"

namespace {

// A gap longer than this starts a new range.
constexpr double kRangeGap = 15.0;

// Every range is stored at the offset of the first one's start, as the session's times are.
std::string rangeText(const std::vector<HrValue>& range, fnd::AbsTime samplesStart) {
    const HrValue& first = range.front();
    char start[64];
    std::snprintf(start, sizeof start, "%.0f`%d`", toDbTimeSince(first.tm, samplesStart),
                  first.val);
    return start + HrValue::encodeHrVals(range);
}

}  // namespace

std::string LogStore::exlogEncodeHrRanges(const std::vector<HrValue>& vals) {
    std::string text;
    const fnd::AbsTime samplesStart = vals.empty() ? 0 : vals.front().tm;
    auto append = [&text, samplesStart](const std::vector<HrValue>& range) {
        if (range.empty()) return;
        if (!text.empty()) text += ' ';
        text += rangeText(range, samplesStart);
    };
    std::vector<HrValue> range;
    for (const HrValue& val : vals) {
        if (!range.empty() && val.tm - range.back().tm > kRangeGap) {
            append(range);
            range.clear();
        }
        range.push_back(val);
    }
    append(range);
    return text;
}

void LogStore::exlogDecodeHrRangesStr(const std::string& text, std::vector<HrValue>& result) {
    fnd::AbsTime samplesStart = 0;
    for (std::string_view piece : KVUtils::split(text, ' ')) {
        std::vector<std::string_view> fields = KVUtils::split(piece, '`');
        if (fields.size() != 3) continue;
        double start = std::strtod(std::string(fields[0]).c_str(), nullptr);
        // "nan" or "inf" is no time of ours: it reads as 0 like any other field that is no number.
        if (!std::isfinite(start)) start = 0;
        int value = std::atoi(std::string(fields[1]).c_str());
        const fnd::AbsTime from =
            samplesStart == 0 ? fromDbTimeOfStart(start) : fromDbTimeSince(start, samplesStart);
        if (samplesStart == 0) samplesStart = from;
        HrValue::decodeHrStr(fields[2], from, value, result);
    }
}
