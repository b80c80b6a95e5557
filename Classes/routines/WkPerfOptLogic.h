#pragma once

#include <string>

#include "Classes/routines/WkExAdding.h"

// The rules of the planned-performance dialog: the option's two segments with the check mark on
// the chosen one, the rebuild buttons shown only while the option is on, and what the dialog
// hands back: the option, `reset` (0 nothing to rebuild, 1 from history, 2 new default sets)
// and the training type's values.
class WkPerfOptLogic {
  public:
    explicit WkPerfOptLogic(const WkExAdding::PerfChoice& start) : choice_(start) {}

    const WkExAdding::PerfChoice& choice() const { return choice_; }
    bool optionOn() const { return choice_.perfSchedType != 0; }
    void setOptionOn(bool on) { choice_.perfSchedType = on ? 1 : 0; }
    // "✓ " before the chosen segment's text.
    std::string segmentTitle(int segment, const std::string& offText,
                             const std::string& onText) const;
    bool rebuildShown() const { return optionOn(); }
    // The tip box and its page grow by this much while the rebuild buttons are hidden.
    double tipGrowth() const { return rebuildShown() ? 0 : 70; }

    void fromHistory() { choice_.reset = 1; }
    // The type dialog's Apply: new default sets of its values.
    void newDefaultSets(int trainType, int sets, int repsFrom, int repsTo);

  private:
    WkExAdding::PerfChoice choice_;
};
