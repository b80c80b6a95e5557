#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/WkUpdateItem.h"

class CDay;
class ELDay;
class WMove;
class Workout;

// Carrying a logged day's differences back into the routine day it followed: the proposals
// grouped by kind (names, exercises, performance), each with a switch and each group with one,
// the routine and day as they would become, and the save straight into the stored routine.
// A proposal counts only while both its own switch and its group's switch are on, as the rows
// show it.
class WkUpdateLogic {
  public:
    struct Section {
        int32_t act = 0;  // 1 names, 3 exercises, 6 performance
        bool on = true;
        std::vector<size_t> items;  // indices into items(), in list order
    };

    // The routine day (its parent is the routine), the logged day and the proposals; every
    // proposal starts switched on.
    WkUpdateLogic(const KVScreenContext& context, std::shared_ptr<CDay> wday,
                  std::shared_ptr<ELDay> lday, std::vector<WkUpdateItem> items);

    const std::shared_ptr<CDay>& wday() const { return wday_; }
    const std::shared_ptr<ELDay>& lday() const { return lday_; }
    const std::vector<WkUpdateItem>& items() const { return items_; }
    const std::vector<Section>& sections() const { return sections_; }
    int secCount() const { return static_cast<int>(sections_.size()); }
    int rowCount(int section) const;
    // Null outside the sections and their rows.
    const WkUpdateItem* itemForIndexPath(int section, int row) const;

    // The section kind of an act: 1 for 1 and 2, 3 for 3 to 5, 6 for 6, 0 for any other.
    static int32_t sectionKindOfAct(int32_t act);
    // Switching a section switches all its rows with it.
    void setSectionOn(int section, bool on);
    void setItemOn(int section, int row, bool on);
    // What a row's switch shows, and whether its change is applied: both switches on.
    bool isAccepted(const WkUpdateItem& item) const;
    bool rowShowsOn(int section, int row) const;
    // Whether an accepted item of that act refers to that planned move.
    bool changedAct(int32_t act, const WMove* mvPlan) const;

    // The routine header and day as the accepted changes make them; both null when the routine
    // day has no place in a routine.
    void applyChanges();
    const std::shared_ptr<Workout>& wkNew() const { return wkNew_; }
    const std::shared_ptr<CDay>& wdNew() const { return wdNew_; }
    // The routine's own id is below 0: only then is anything written.
    bool canSave() const;
    // Applies the changes and stores header and day in one transaction; the routine in memory,
    // the cached header and the lists follow only a stored change. NO when nothing was written.
    bool save();

    // The routine day as it is and as it would become, in the form of a logged day.
    std::shared_ptr<ELDay> dayAsItIs();
    std::shared_ptr<ELDay> dayAsItWouldBecome();
    bool plansPerformance() const;

    // ---- What the list shows.
    struct RowTexts {
        std::string title;
        std::string oldText;  // struck through; empty for act 3
        std::string newText;  // empty for act 4
    };
    RowTexts rowTexts(const WkUpdateItem& item) const;
    static const char* titleKeyOfAct(int32_t act);
    static const char* sectionTitleKey(int32_t kind);
    static double rowHeight(int32_t act);
    static double headerHeight(int section);
    static bool hasOldText(int32_t act) { return act != 3; }
    static bool hasNewText(int32_t act) { return act != 3 && act != 4; }

  private:
    std::shared_ptr<ELDay> logDayFrom(const CDay& day);
    void buildMoves(CDay& day) const;

    KVScreenContext ctx_;
    std::shared_ptr<CDay> wday_;
    std::shared_ptr<ELDay> lday_;
    std::vector<WkUpdateItem> items_;
    std::vector<Section> sections_;
    std::shared_ptr<ELDay> elDef_;
    std::shared_ptr<Workout> wkNew_;
    std::shared_ptr<CDay> wdNew_;
};
