#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"

class KVFileInfo;
class Workout;

// The edit cycle of a routine on the data layer's edit copy: beginning (or resuming) an edit,
// the check of planned values before saving, committing, leaving without saving, copying and
// deleting, and copying into another user file. Every change while editing goes to the copy at
// once; the commit saves the routine from memory over the stored one.
class WkEditSession {
  public:
    explicit WkEditSession(const KVScreenContext& context) : ctx_(context) {}

    // Starts editing: the copy is emptied and the routine written into it (with its superset
    // headers), unless the copy already holds this routine (a resumed edit).
    bool begin(Workout& wk);
    bool oldPerfSchedType() const { return oldPerfSchedType_; }
    // A move's planned sets were opened during this edit.
    void noteMovePerfOpened() { didOpenMovePerf_ = true; }

    // Whether a planned value was entered anywhere: a weights move by a set with a weight,
    // another move by the text of its sets without the rest.
    static bool hasPlannedValues(const Workout& wk);
    // Saving asks first when the planned-performance option was switched on during this edit,
    // no move's planned sets were opened and no planned value was entered.
    bool mustAskBeforeSaving(const Workout& wk) const;

    // Saves the routine from memory over the stored one (a new routine gets its id and uids);
    // the schedule loses sessions of removed days.
    bool commit(Workout& wk);
    // Leaves editing without saving: the copy stays for a later edit or a restart.
    void leave(const Workout* wk);
    // A copy of the routine named with " 1", not yet stored (id 0), made the current routine
    // and written into the edit copy.
    std::shared_ptr<Workout> copy(const Workout& wk);
    // Deletes the stored routine with its links and its schedule sessions.
    bool remove(const Workout& wk);

    // The name of the routine with the same uid in another user file, if any.
    std::optional<std::string> sameRoutineIn(const Workout& wk,
                                             const std::shared_ptr<const KVFileInfo>& dst);
    // Copies the routine (and the custom exercises it uses) into another user file.
    bool copyToFile(const std::shared_ptr<Workout>& wk,
                    const std::shared_ptr<const KVFileInfo>& dst);

  private:
    KVScreenContext ctx_;
    bool oldPerfSchedType_ = false;
    bool didOpenMovePerf_ = false;
};
