#pragma once

// The measurements' last choices of their history views, which the next one opens with.
struct MeasureState {
    // The period a measurement chart opens with when a user file opens: the last year.
    static constexpr int kFileChartPeriod = 3;

    // 1: the last measurement history shown was a table, 0: a chart or a comparison.
    int lastMsrHistoryViewType = 0;
    // 0 every year, 1 to 3 the periods of the charts' segment.
    int lastMsrHistoryChartPeriod = 0;

    // Another user file opens its charts at the default period.
    void forgetFile() { lastMsrHistoryChartPeriod = kFileChartPeriod; }
};
