#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/entities/KVTimeBounds.h"

class ELDay;
class Exercise;
class KVModel;
class KVUaActDb;
class WMove;

// Puts the workouts read from a fitness service into the open user file's log. The moves an
// earlier import of the period brought in (known by their link in the service's domain) are
// taken out of the stored sessions, and the new ones go back into the session that held them
// (RunKeeper: or the one their time belongs to) or into new sessions of their day. A merge is one
// transaction: when a write fails the log stays as it was. Each session it writes the log's store
// reckons as every logged session (`SessionReckoning`): a move keeps the calories the service gave
// for it, the others get those of their time, and the session's total and shares are its moves'.
class KVImportMerge {
  public:
    // The catch-all exercises of the library: any activity, and any strength exercise.
    static constexpr std::int32_t kOtherActivity = 417;
    static constexpr std::int32_t kOtherStrength = 418;
    // What a move adds to a session's totals (sign 1) or takes back (-1).
    using Totals = void (*)(ELDay&, const WMove&, int);

    // `noname` titles sessions that have no title; `fromUA` is the subtitle of the sessions
    // made of Under Armour workouts.
    KVImportMerge(KVModel& kv, std::string noname, std::string fromUA);

    // ---- RunKeeper
    // Whether a move still needs an exercise chosen. A move whose exercise the library no
    // longer has gets an exercise of its own name to be created (id 0), as one never chosen.
    bool rkNeedsExercises(const std::vector<std::shared_ptr<ELDay>>& days);
    // False when a write failed; nothing is then changed.
    bool rkSave(const std::vector<std::shared_ptr<ELDay>>& days, const KVTimeBounds& period);

    // ---- Under Armour
    // The workouts (sorted by start) grouped into sessions: a workout joins the session before
    // it when they overlap or lie less than 2 h apart on one day (1 h across midnight); at most
    // four sessions a day. Each move gets the exercise `exMap` pairs its activity type with,
    // else the type's own, else "other activity"; distances take the unit last logged for the
    // exercise's type, else `defDstUnit`.
    std::vector<std::shared_ptr<ELDay>> uaSessions(
        const std::vector<std::shared_ptr<WMove>>& workouts,
        const std::map<std::string, std::string>& exMap, KVUaActDb& acts, std::int32_t defDstUnit);
    // Whether a move has no exercise or a catch-all one.
    static bool uaNeedsExercises(const std::vector<std::shared_ptr<ELDay>>& days);
    // False when a write failed; nothing is then changed.
    bool uaSave(const std::vector<std::shared_ptr<ELDay>>& days, const KVTimeBounds& period);

  private:
    bool rkMerge(const std::vector<std::shared_ptr<ELDay>>& days, const KVTimeBounds& period);
    bool uaMerge(const std::vector<std::shared_ptr<ELDay>>& days, const KVTimeBounds& period);
    // Runs the merge as one import of the log, kept only when every write of it succeeded.
    bool mergeAsOne(const std::function<bool()>& merge);
    // The stored sessions holding moves linked in `domain` within the period, each loaded with
    // those moves taken out and `totals` told (sign -1), and with `takenLinks` the links taken
    // out of each; false when one cannot be read.
    bool takeOutImported(const std::string& domain, const KVTimeBounds& period,
                         std::vector<std::shared_ptr<ELDay>>& sessions, Totals totals,
                         std::vector<std::set<std::string>>* takenLinks = nullptr);
    // The place in `stored` of the session an imported day goes back into: on its calendar day,
    // the one that held one of its moves, else the one whose time it starts in or within an hour
    // of (the nearest); -1 for none.
    static int rkHome(const ELDay& day, const std::vector<std::shared_ptr<ELDay>>& stored,
                      const std::vector<std::set<std::string>>& takenLinks);
    // Writes an imported session under the first free number of its day, or with four taken
    // adds its moves to session 4; the written session is held in `inHand`.
    bool place(const std::shared_ptr<ELDay>& day, std::vector<std::shared_ptr<ELDay>>& inHand,
               Totals totals);
    // Writes the session reckoned (exercises to be created first); a session without moves is
    // deleted.
    bool write(ELDay& day);
    // The session with key `key`, in `inHand` or else read and added to it; null when none.
    std::shared_ptr<ELDay> sessionAt(double key, std::vector<std::shared_ptr<ELDay>>& inHand);
    // Gives back the ids that exercises created by a merge that failed got.
    void forgetCreated();

    KVModel& kv_;
    std::string noname_;
    std::string fromUA_;
    std::vector<std::shared_ptr<Exercise>> bufExs_;
    std::vector<std::shared_ptr<Exercise>> created_;
};
