#pragma once

// A goal of an exercise statistic or a measurement: start, short-term and long-term value with
// their dates (absolute times, 0 = not set).
struct MsrGoalStruct {
    double startval = 0;
    double startdt = 0;
    double shortval = 0;
    double shortdt = 0;
    double longval = 0;
    double longdt = 0;
};
