#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Time.h"

class ExerciseHdr;
class Muscle;

// The rules of the exercises logged for one muscle in a period, or of the cardio exercises
// logged in it, without views: the title, the sections (compound and isolation exercises for a
// muscle, one for cardio), each row's count of sessions, and what choosing a row opens.
class ExLogForMuscleModel {
  public:
    using Rows = std::vector<std::shared_ptr<ExerciseHdr>>;

    // `msIdn` -1 (or an id of no muscle) for the cardio exercises; `more` counts level-0 links
    // of the muscle, else its target links. The period is [from, to).
    ExLogForMuscleModel(const KVScreenContext& context, fnd::AbsTime from, fnd::AbsTime to,
                        int msIdn, bool more);

    const Muscle* muscle() const { return ms_; }
    std::string title() const;
    // Reads the rows of the period.
    void load();

    int sectionCount() const { return ms_ ? 2 : 1; }
    const Rows& rows(int section) const { return section == 0 ? exsComp_ : exsIso_; }
    const ExerciseHdr* row(int section, int row) const;
    // The left text of a section's header; the right one is "WkDays".
    std::string sectionTitle(int section) const;

    // Makes the row's exercise current and opens its history table.
    void open(int section, int row);
    // Makes the row's exercise current for its details page; false for no row.
    bool makeCurrent(int section, int row);

  private:
    KVScreenContext ctx_;
    fnd::AbsTime tmFrom_;
    fnd::AbsTime tmTo_;
    Muscle* ms_ = nullptr;
    bool moreForMs_;
    Rows exsComp_;
    Rows exsIso_;
};
