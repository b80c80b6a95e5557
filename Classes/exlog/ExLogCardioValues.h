#pragma once

#include <cstdint>
#include <string>

// The values the cardio header and the workout's header show, without views: speed, the
// time-length codes of the totals with their captions, the order of the distance-unit picker and
// the titles of the picker bar's third button. The calories are the session's reckoning's
// (SessionReckoning).
class ExLogCardioValues {
  public:
    ExLogCardioValues() = delete;

    // km/h rounded to two decimals; 0 for a unit without conversion (only miles, km, metres).
    static double speedKmHForDst(double dst, int32_t units, double seconds);

    // The caption under a total written with a time-length code (WsUtils::timeLenFor...).
    static std::string strLblForTimeLen(int32_t code);

    // A length of time in whole minutes, as the session's time field counts them, with its
    // unit: minutes and "min" under an hour, else hours, a colon, two-digit minutes and the
    // short unit of hours.
    static std::string strWholeHMWithUnit(double seconds);

    // The row of a distance unit in the unit picker (0, 1, 5, 7, 2, 3, 6, 4); -1 when absent.
    static int32_t orderOfDistUnit(int32_t unit);

    // The third button's title while calories, heart rate or distance is picked.
    static std::string calBtnTitle(int32_t calType);
    static std::string hrBtnTitle(bool hrauto);
    static std::string dstBtnTitle(bool dstauto);
};
