#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"

class CDay;
class WMove;

// The pane under the set rows of the log screen, without views: which footer it shows, the
// reminder page and the frame of the history page (web variant, a planned move not yet
// performed), and the note button with its segment titles (notes variant, a performed move).
class ExLogPane {
  public:
    // 0 on the start and end pages of a workout; 2 for a performed move or with a header bar;
    // 1 otherwise (the web variant).
    static int footerKind(bool startOrEndPage, bool hasBarHeader, bool performedOn);

    // The move's planned move when it is of the move's exercise; else null (no reminder).
    static const WMove* plannedOfSameEx(const WMove& move);

    struct ReminderTexts {
        std::string reminder;     // "wkReminder"
        std::string edit, del;    // "Edit", "Delete"
        std::string newReminder;  // "wkNewReminder"
        std::string cannot;       // "wkRemCannot"
    };
    // The reminder page: `head` (the page head with its style sheet), the reminder with its edit
    // and delete links, a new-reminder link, or why there can be none; then `shortInfo`.
    static std::string reminderPage(const std::string& head, double windowWidth, const WMove& move,
                                    const std::string& shortInfo, const ReminderTexts& texts);
    // The history page of one move: its title (with the "more" link while more exists), then
    // `tables`; of a superset: each exercise's name over its table.
    static std::string historyTitle(const std::string& lastNFormat, int64_t depth, bool more,
                                    const std::string& moreText);
    static std::string historyExName(const std::string& name);

    struct Notes {
        std::string segment0, segment1;
        // The note's owner: the move (segment 1 or no note type) or its planned move.
        bool hasSubject = false;
        std::string buttonTitle;
        // Under the button: why there is no note, or the exercise's latest earlier note.
        std::string underText;
        bool underIsOldNote = false;
    };
    // `oldNotes` is read on demand (once per screen) when the move's own note is empty.
    static Notes notes(const WMove& move, int segment, bool noteTypeHidden,
                       const std::string& label0, const std::string& label1,
                       const std::string& cannot,
                       const std::function<const std::vector<DatedVals>&()>& oldNotes,
                       const std::function<std::string(double)>& shortDate);

    // The note button on the start and end pages: the logged day's note, or the routine day's
    // for segment 0; "..." when empty.
    static std::string dayNoteTitle(const CDay* logged, const CDay* routine, int segment);

    // The plain segment title with the note mark while that note is not empty.
    static std::string markedTitle(const std::string& label, const std::string& note);
};
