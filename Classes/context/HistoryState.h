#pragma once

// The training history's last choices of its views, which the next history screen opens with.
struct HistoryState {
    // The period a history chart opens with when a user file opens: the last year.
    static constexpr int kFileChartPeriod = 3;

    // 1: the last history shown was a table, 0: a chart or a comparison; the training log's
    // pages link their exercises to the same kind.
    int lastExHistoryViewType = 0;
    // The statistic the exercise history last charted or compared (MoveStats' kinds).
    int lastExHistoryStatsType = 0;
    // 0 every year, 1 to 3 the periods of the charts' segment.
    int lastExHistoryChartPeriod = 0;

    // Another user file opens its charts at the default period.
    void forgetFile() { lastExHistoryChartPeriod = kFileChartPeriod; }
};
