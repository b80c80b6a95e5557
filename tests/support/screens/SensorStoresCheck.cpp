#include "tests/support/screens/SensorStoresCheck.h"

#include <gtest/gtest.h>

#include <optional>

#include "Classes/entities/HrValue.h"
#include "tests/support/StoredRows.h"

namespace kvtest {

namespace {

struct StoredSpan {
    double start = 0;
    double end = 0;
};

std::string spanName(const char* store, const StoredSpan& row) {
    return std::string(store) + " row " + std::to_string(static_cast<long long>(row.start)) + "–" +
           std::to_string(static_cast<long long>(row.end));
}

// A row's end is kept in whole seconds, its start (in the GPS store) to the millisecond.
constexpr double kEndRounding = 0.5;

// Rows read in the order of their start.
void checkSpans(const char* store, const std::vector<StoredSpan>& rows,
                std::vector<std::string>& problems) {
    std::optional<StoredSpan> before;
    for (const StoredSpan& row : rows) {
        if (row.end < row.start - kEndRounding)
            problems.push_back(spanName(store, row) + " ends before it starts");
        if (before && row.start < before->end - kEndRounding)
            problems.push_back(spanName(store, row) + " overlaps " + spanName(store, *before));
        before = row;
    }
}

}  // namespace

std::vector<std::string> hrStoreProblems(const std::filesystem::path& kvhr) {
    std::vector<std::string> problems;
    if (!std::filesystem::exists(kvhr)) return problems;
    std::vector<StoredSpan> spans;
    for (const auto& r :
         storedRows(kvhr.string(), "SELECT dtstart, dtend, val, vals FROM hr ORDER BY dtstart")) {
        const StoredSpan span{std::stod(r[0]), std::stod(r[1])};
        spans.push_back(span);
        std::vector<HrValue> samples;
        // The samples lie at offsets from the row's start: read on the stored time line.
        HrValue::decodeHrStr(r[3], span.start, std::stoi(r[2]), samples);
        for (size_t i = 1; i < samples.size(); ++i)
            if (samples[i].tm < samples[i - 1].tm)
                problems.push_back(spanName("hr", span) + " has samples out of time order");
        // Whole stored seconds: the last sample lies within a second of the row's end.
        if (!samples.empty() && samples.back().tm > span.end + 1)
            problems.push_back(spanName("hr", span) + " has samples after its end");
    }
    checkSpans("hr", spans, problems);
    return problems;
}

std::vector<std::string> gpsStoreProblems(const std::filesystem::path& gps) {
    std::vector<std::string> problems;
    if (!std::filesystem::exists(gps)) return problems;
    std::vector<StoredSpan> spans;
    for (const auto& r :
         storedRows(gps.string(), "SELECT dtstart, dtend FROM gps ORDER BY dtstart, dtend"))
        spans.push_back({std::stod(r[0]), r[1].empty() ? std::stod(r[0]) : std::stod(r[1])});
    checkSpans("gps", spans, problems);
    return problems;
}

void expectSensorStoresHold(const std::filesystem::path& documents) {
    for (const std::string& p : hrStoreProblems(documents / "kvhr.db3")) ADD_FAILURE() << p;
    for (const std::string& p : gpsStoreProblems(documents / "gps.db3")) ADD_FAILURE() << p;
}

}  // namespace kvtest
