#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Classes/exlog/ExLogSetRow.h"

class WMove;
class WSet;

// What was typed or picked into the log's set rows and not stored yet: one draft per set, held by
// the session for as long as it lives. A row only shows its set's draft and hands it keystrokes,
// so a row the table takes away or fills again (scrolled out of sight, redrawn by a timer or by
// the watch) loses nothing, and the next write stores every draft on its own set.
class ExLogSetDrafts {
  public:
    // The draft of `set` of `move`, made when first asked for.
    ExLogSetRow& draftFor(const std::shared_ptr<WMove>& move, const std::shared_ptr<WSet>& set);
    // Stores every draft holding changes into its set; the moves whose sets changed, each once.
    std::vector<std::shared_ptr<WMove>> storeChanged();
    // Heard when a stored draft gave its move another distance unit.
    std::function<void(ExLogSetRow&)> onDistUnitStored;

  private:
    // A draft keeps its set alive, so the key never names another set.
    std::map<std::pair<const WMove*, const WSet*>, std::unique_ptr<ExLogSetRow>> drafts_;
};
