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

std::string rangeText(const std::vector<HrValue>& range) {
    const HrValue& first = range.front();
    char start[64];
    std::snprintf(start, sizeof start, "%.0f`%d`", toDbTime(first.tm), first.val);
    return start + HrValue::encodeHrVals(range);
}

}  // namespace

std::string LogStore::exlogEncodeHrRanges(const std::vector<HrValue>& vals) {
    std::string text;
    auto append = [&text](const std::vector<HrValue>& range) {
        if (range.empty()) return;
        if (!text.empty()) text += ' ';
        text += rangeText(range);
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
    for (std::string_view piece : KVUtils::split(text, ' ')) {
        std::vector<std::string_view> fields = KVUtils::split(piece, '`');
        if (fields.size() != 3) continue;
        double start = std::strtod(std::string(fields[0]).c_str(), nullptr);
        // "nan" or "inf" is no time of ours: it reads as 0 like any other field that is no number.
        if (!std::isfinite(start)) start = 0;
        int value = std::atoi(std::string(fields[1]).c_str());
        HrValue::decodeHrStr(fields[2], fromDbTime(start), value, result);
    }
}
