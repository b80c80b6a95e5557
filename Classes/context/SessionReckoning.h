#pragma once

#include <cstdint>
#include <functional>

#include "Classes/data/LogStore.h"
#include "Platform/foundation/Time.h"

class ELDay;
class KVAppData;
class KVModel;
class WMove;

// The figures of a logged session, reckoned from its performed moves and the person's body data
// on its date, the same whichever way the session was logged, edited, restarted or joined:
// - each move with automatic calories gets the MET calories of its time and speed;
// - the moves other than weights bring their own time and calories (`cartm`, `carcal`);
// - the rest of the session counts only when a weights move was performed, by the calories typed
//   for it or by the session's activity;
// - the total (`ttlcal`) is the two together.
// Without a body weight for the date nothing is valued by MET: what is stored stands.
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

    // The person of the open user file on the date: the latest weight and height up to it, the
    // age on it and the profile's gender.
    static Person personOnDate(KVModel& kv, KVAppData& data, double date);

    // MET calories of `seconds` of the move at that speed; sets the move's `metWgt` (kcal an
    // hour). A move without MET item gives 0.
    static double caloriesForMove(WMove& move, int32_t seconds, double speedKmH,
                                  const Person& person);

    // Which moves a session's figures are made of: those performed (numbered or marked), or,
    // for a session edited whole, every move of an exercise.
    enum class Counted { Performed, Every };
    // The time and calories the session's moves other than weights bring themselves (`cartm`,
    // `carcal`), from what they hold.
    static void ownShare(ELDay& day, Counted counted = Counted::Performed);
    // Reckons the session in memory (moves' automatic calories, `cartm`, `carcal`, `ttlcal`,
    // `metWgt`) and answers the calories of its rest. `kv` loads MET items that are missing.
    static double reckon(ELDay& day, KVModel* kv, const PersonOnDate& person,
                         Counted counted = Counted::Performed);

    // Reckons the stored session at the key and writes the calories that differ. False when it
    // is not stored or a write failed.
    static bool reckonStored(KVModel& kv, KVAppData& data, fnd::AbsTime key);
    // The same with the person's body data from `person`.
    static bool reckonStored(KVModel& kv, fnd::AbsTime key, const PersonOnDate& person);
    // What the log's edits reckon the stored session with, in their own transaction.
    static LogStore::SessionReckoner reckoner(KVModel& kv, PersonOnDate person);
};
