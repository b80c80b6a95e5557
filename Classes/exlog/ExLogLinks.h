#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WMove;

// The links of the log screen's pages: the pane's reminder, information and history pages, and
// the day-table page. Each is a text split at ":"; the first piece names it.
class ExLogLinks {
  public:
    struct Pane {
        enum class Kind {
            None,            // not ours: the page loads it
            EditReminder,    // "remnew:", "remedit:"
            DeleteReminder,  // "remdel:"
            ExInfo,          // "exinfo:<id>"
            HistoryNote,     // "exhistnote:<date>:<move number>"
            HistoryMore,     // "exhistmore:"
            HistoryCopy,     // "exhistcopy:<index>"
        };
        Kind kind = Kind::None;
        // Set when the link names its scheme but its numbers are missing: refuse, do nothing.
        bool incomplete = false;
        int64_t number = 0;
        double date = 0;
    };
    static Pane pane(const std::string& url);

    // The move an "exhistcopy:<index>" link copies: -1 the planned move of the shown move; else
    // that entry of the list the history page was drawn from. Only a move of the shown exercise
    // is copied.
    static std::shared_ptr<WMove> copySource(int64_t index, const WMove* shown,
                                             const std::vector<std::shared_ptr<WMove>>* history);

    struct Day {
        enum class Kind { None, GotoMove, DetailLevel, WorkoutTime };
        Kind kind = Kind::None;
        int64_t number = 0;
    };
    // An "end" link that closed the day-table page ("end:mv:<index>:<n>" goes to that move;
    // "end:ex:..." and others do nothing).
    static Day dayEnd(const std::string& link);
    // A "reload" link of the open day-table page ("reload:dtllvl:<n>", "reload:wktm:").
    static Day dayReload(const std::string& link);
};
