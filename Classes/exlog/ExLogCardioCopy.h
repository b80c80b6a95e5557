#pragma once

#include <cstdint>
#include <string>

class WMove;

// The working copy of a move's header values while its page is shown (times, distance, calories,
// heart rate, angle, weight, repetitions), with the rules of typing and picking them. It is
// stored back into the move when the page is saved or left.
class ExLogCardioCopy {
  public:
    double ttlTmStart = 0, ttlTmEnd = 0, ttlTm = 0;
    double ttlDst = 0;
    int32_t ttlDstUnits = 0;
    int32_t calType = 1;  // 1 automatic, 2 or more a chosen MET, negative typed
    double ttlCal = 0;
    bool hrauto = false, dstauto = false;
    int32_t ttlHrAvg = 0, ttlHrMax = 0;
    double ttlAngle = 0, ttlWgt = 0, ttlReps = 0;
    int32_t ttlWgtUnits = 0;
    bool cardioDirty = false;

    // `loggedHere`: the day is a log of this device (automatic values allowed).
    void load(const WMove& move, bool loggedHere, double dtPerformed);
    void save(WMove& move, double dtPerformed);
    // The start keeps its time of day on the log date; the end follows the total.
    void moveTimesToDate(double dtPerformed);
    // The total from start and end, across midnight.
    void calcTtlTm();

    // What a typed change asks to recompute.
    struct Recompute {
        bool calories = false, heartRate = false, distance = false;
    };
    // The texts of the header's fields after a change of `field` ("edtCal", "edtHRAvg",
    // "edtHRMax", "edtDist", "edtAngle", "edtWgt", "edtReps"). `recentHere`: the day is a recent
    // log of this device, where values may turn automatic again.
    struct Texts {
        std::string cal, hrAvg, hrMax, dst, angle, wgt, reps;
    };
    Recompute typed(const std::string& field, const Texts& texts, bool recentHere,
                    int32_t msrSysDef);

    // A time from the date picker, cut to its minute, for "edtTimeFrom" or "edtTimeTo".
    void pickTime(const std::string& field, double time);
    // A row chosen in the total-time picker.
    void chooseTimeRow(int32_t tmType, int32_t component, int32_t row, double dtPerformed);
    // A row chosen in the distance-unit picker; an automatic distance is converted.
    void chooseDistUnitRow(int32_t row, int32_t msrSysDef);
};
