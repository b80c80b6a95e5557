#pragma once

#include <cstdint>
#include <functional>

#include "Platform/foundation/Time.h"

class ELDay;
class ExerciseStore;
class MeasurementStore;
class WMove;

// The figures of a logged session, reckoned from its performed moves and the person's body data
// on its date, the same whichever way the session was logged, edited, restarted or joined:
// - each move with automatic calories gets the MET calories of its time and speed;
// - the moves other than weights bring their own time and calories (`cartm`, `carcal`);
// - each move's totals are the sums of its sets;
// - the rest of the session counts only when a weights move was performed, by the calories typed
//   for it or by the session's activity;
// - the total (`ttlcal`) is the two together;
// - the session's start and end take in its moves' times, and it lasts at least as long as the
//   moves that bring their own time.
// Without a body weight for the date nothing is valued by MET: what is stored stands. The log's
// store reckons every session it writes; screens reckon only a copy they show.
class SessionReckoning {
  public:
    SessionReckoning() = delete;

    // What a calorie formula needs to know of the person on a date.
    struct Person {
        double weightKg = 0;
        double heightCm = 0;
        int32_t gender = 2;  // 0 male, 1 female, 2 not given
        int64_t age = 0;
    };
    // Asked once a reckoning, for the session's date.
    using PersonOnDate = std::function<Person(double date)>;
    // What the user file's owner told of themselves outside the measurements.
    struct Profile {
        int32_t gender = 2;
        int64_t age = 0;  // years; 0 not given
    };

    // The measurements the person is made of.
    static constexpr int kWeightIdn = 0, kHeightIdn = 15, kBirthdayIdn = 1000;
    // The person on the date: the latest weight and height up to it (else the first later), the
    // age from the stored birthday (else the profile's) and the profile's gender.
    static Person personOnDate(MeasurementStore& measurements, const Profile& profile, double date);
    // The person of those values on the date (a birthday of 0: none stored).
    static Person personOf(double weightKg, double heightCm, double birthday,
                           const Profile& profile, double date);
    // Whether personOnDate reads the measurement: a change of its values changes the person of
    // the sessions around them.
    static bool readsMeasurement(int idn);

    // MET calories of `seconds` of the move at that speed; sets the move's `metWgt` (kcal an
    // hour). A move without MET item gives 0.
    static double caloriesForMove(WMove& move, int32_t seconds, double speedKmH,
                                  const Person& person);

    // Sets the move's totals, minima and maxima to what its sets hold (a set with a weight,
    // distance or time and no repetitions counts one, an empty set none; weights of the body
    // weight `bodyWeightKg`); when the sets hold no distance or no time the move's own stand,
    // and a move without sets keeps all of its own. Calories, heart rate and the
    // one-repetition maximum are not sums and stay (`ormMaxReps`: the preferences' repetition
    // limit, which the statistics of the sets are made with). Answers whether a figure changed.
    static bool sumSets(WMove& move, double bodyWeightKg, int32_t ormMaxReps);

    // Which moves a session's figures are made of: those performed (numbered or marked), or,
    // for a session edited whole, every move of an exercise.
    enum class Counted { Performed, Every };
    // The time and calories the session's moves other than weights bring themselves (`cartm`,
    // `carcal`), from what they hold.
    static void ownShare(ELDay& day, Counted counted = Counted::Performed);
    // Reckons the session in memory (moves' automatic calories, `cartm`, `carcal`, `ttlcal`,
    // `metWgt`) and answers the calories of its rest. `exercises` loads MET items that are
    // missing.
    static double reckon(ELDay& day, ExerciseStore* exercises, const PersonOnDate& person,
                         Counted counted = Counted::Performed);
    // Widens the session's start and end over its moves' times, and lengthens it
    // (`ttltm`, and its end) to the time its moves bring themselves (`cartm`, after ownShare);
    // answers whether it changed.
    static bool coverMoves(ELDay& day);
};
