#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ELDay;
class KVModel;
class WMove;

// The values the cardio header and the workout's header compute, without views: speed, MET
// calories of a move and of the workout, the time-length codes of the totals with their
// captions, the order of the distance-unit picker and the titles of the picker bar's third
// button.
class ExLogCardioValues {
  public:
    ExLogCardioValues() = delete;

    // What a calorie formula needs to know of the person on a date.
    struct Person {
        double weightKg = 0;
        double heightCm = 0;
        int32_t gender = 2;  // 0 male, 1 female, 2 not given
        int64_t age = 0;
    };
    using PersonOnDate = std::function<Person(double date)>;

    // km/h rounded to two decimals; 0 for a unit without conversion (only miles, km, metres).
    static double speedKmHForDst(double dst, int32_t units, double seconds);
    // MET calories of `seconds` of the move at that speed; sets the move's `metWgt` (kcal an
    // hour). A move without MET item gives 0.
    static double autoCaloriesForMove(WMove& move, int32_t seconds, double speedKmH,
                                      const Person& person);
    // Recomputes the day's `cartm` and `carcal` from its performed moves and answers the
    // calories of the rest of the workout (`tmWkTtl` less the cardio time), which count only
    // when a weights move was performed; sets the day's `metWgt` when they come from its MET.
    static double calcWkCalories(ELDay& day, int32_t tmWkTtl, KVModel* kv,
                                 const PersonOnDate& person);

    // The caption under a total written with a time-length code (WsUtils::timeLenFor...).
    static std::string strLblForTimeLen(int32_t code);

    // A length of time to the nearest minute with its unit: two-digit minutes and "min" under
    // an hour, else hours, a colon, two-digit minutes and the short unit of hours.
    static std::string strRoundedHMWithUnit(double seconds);

    // The row of a distance unit in the unit picker (0, 1, 5, 7, 2, 3, 6, 4); -1 when absent.
    static int32_t orderOfDistUnit(int32_t unit);

    // The third button's title while calories, heart rate or distance is picked.
    static std::string calBtnTitle(int32_t calType);
    static std::string hrBtnTitle(bool hrauto);
    static std::string dstBtnTitle(bool dstauto);
};
