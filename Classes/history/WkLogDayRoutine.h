#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/WkUpdateItem.h"

class CDay;
class ELDay;
class Workout;

// A logged session's ways into the routines: linked to the routine day it followed, it proposes
// updates to that routine; it can become a new routine, or a new day of one of the user's own
// routines, which the routine screen then opens for editing. No views.
class WkLogDayRoutine {
  public:
    explicit WkLogDayRoutine(const KVScreenContext& context);

    // The session shown; finds the routine that owns its routine-day uid.
    void setSession(std::shared_ptr<ELDay> session);
    // The routine that owns the session's routine day; 0 when none.
    int baseWkIdn() const { return baseWkIdn_; }

    // Links a copy of the session to the routine day it followed and asks for the proposed
    // changes; without that day there is no routine day, copy nor proposal.
    void prepareToUpdateWk();
    const std::shared_ptr<CDay>& cdBase() const { return cdBase_; }
    const std::shared_ptr<ELDay>& elDay() const { return elDay_; }
    const std::vector<WkUpdateItem>& wkupdItems() const { return wkupdItems_; }

    // Links each logged move of `logged` to a planned move of `planned`, trying the same
    // exercise in the same superset, then in or out of a superset alike, then the exercise
    // alone; each planned move that was not performed is appended as a move numbered 0.
    // The planned moves are not pointed back at the logged ones: the two would keep each other.
    static void linkMoves(ELDay& logged, const CDay& planned);

    // A new routine named after the session ("Legs 1") with the session as its only day.
    bool saveAsWk();
    // The user's own routines, which the session can be added to as a new day; the user's
    // routine filter is left as it was.
    std::vector<std::string> routinesForAdding();
    // Adds the session as a new day to the routine of that index in routinesForAdding().
    bool addToRoutine(std::size_t index);

  private:
    // Fills `day`, a new day of `wk`, with the session's performed moves and opens `wk`'s edit
    // copy in the routine screen.
    bool editNewWkDay(Workout& wk, CDay& day);

    KVScreenContext ctx_;
    std::shared_ptr<ELDay> eldLog_;
    int baseWkIdn_ = 0;
    std::shared_ptr<CDay> cdBase_;
    std::shared_ptr<ELDay> elDay_;
    std::vector<WkUpdateItem> wkupdItems_;
    std::vector<int> addingWkIds_;
};
