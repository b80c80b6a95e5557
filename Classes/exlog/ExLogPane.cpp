/*
 * Builds the titles and HTML fragments for the area under the set rows, without touching a view.
 * The reminder page and the notes both look up the planned move through `plannedOfSameEx`, so they
 * agree on whether a reminder can exist. The history functions return separate fragments, for the
 * caller to join with its tables. No state is kept between calls, and moves and days are only
 * read.
 */
#include "Classes/exlog/ExLogPane.h"

#include <cmath>

#include "Classes/entities/CDay.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"

namespace {

const std::string kPaneEmptyNote = "...";

// Splits at line feeds and drops a carriage return before them. Empty lines are kept, including
// the one after a final line feed: "a\r\nb\n" gives "a", "b" and "". An empty text gives one empty
// line.
std::vector<std::string> paneLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? end : end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return lines;
}

}  // namespace

int ExLogPane::footerKind(bool startOrEndPage, bool hasBarHeader, bool performedOn) {
    // The start and end pages win over both other flags, so this test has to come first.
    if (startOrEndPage) return 0;
    return hasBarHeader || performedOn ? 2 : 1;
}

// The result is a borrowed pointer owned by `move.mvPlan`; it must not outlive that plan.
const WMove* ExLogPane::plannedOfSameEx(const WMove& move) {
    const WMove* plan = move.mvPlan.get();
    if (!plan || !plan->ex || !move.ex || plan->ex->getIdn() != move.ex->getIdn()) return nullptr;
    return plan;
}

std::string ExLogPane::reminderPage(const std::string& head, double windowWidth, const WMove& move,
                                    const std::string& shortInfo, const ReminderTexts& texts) {
    const WMove* plan = plannedOfSameEx(move);
    const std::string reminder = plan ? plan->descr : std::string();
    std::string h = head;
    h.reserve(head.size() + 1024);
    // The width is cut to whole pixels before the margin is taken off: 375.9 gives 345. `head` and
    // `shortInfo` go in as ready markup, while the reminder and the labels are escaped.
    h += "<body><table class=tbl border=0 cellpadding=0 cellspacing=0 width=" +
         std::to_string(static_cast<int>(std::trunc(windowWidth)) - 30) + "px><tr>";
    h += std::string(reminder.empty() ? "<td class=tdremlbl0>" : "<td class=tdremlbl>") +
         htmlEscaped(texts.reminder) + "</td>";
    // Each branch closes the row opened above. With a reminder that row has three cells (label,
    // edit, delete), which is why the text rows below span three columns.
    if (!reminder.empty()) {
        h += "<td class=tdremedit><a href='remedit:'>" + htmlEscaped(texts.edit) +
             "</a></td><td class=tdremdel><a href='remdel:'>" + htmlEscaped(texts.del) +
             "</a></td></tr>";
        for (const auto& line : paneLines(reminder))
            h += "<tr><td class=tdrem colspan=3>" + htmlEscaped(line) + "</td></tr>";
    } else if (plan) {
        h += "<td class=tdremedit><a href='remnew:'>" + htmlEscaped(texts.newReminder) +
             "</a></td></tr>";
    } else {
        h += "</tr><tr><td class=tdrem>" + htmlEscaped(texts.cannot) + "</td></tr>";
    }
    h += "</table><hr>" + shortInfo + "</body></html>";
    return h;
}

std::string ExLogPane::historyTitle(const std::string& lastNFormat, int64_t depth, bool more,
                                    const std::string& moreText) {
    return "<p class=pTitle>" + htmlEscaped(formatText(lastNFormat, {std::to_string(depth)})) +
           "&nbsp;&nbsp;" +
           (more ? "<a href='exhistmore:'>" + htmlEscaped(moreText) + "</a>" : std::string()) +
           "</p>";
}

std::string ExLogPane::historyExName(const std::string& name) {
    return "<p class=pExName>" + htmlEscaped(name) + "</p>";
}

std::string ExLogPane::markedTitle(const std::string& label, const std::string& note) {
    return note.empty() ? label : "\u2630 " + label;
}

ExLogPane::Notes ExLogPane::notes(const WMove& move, int segment, bool noteTypeHidden,
                                  const std::string& label0, const std::string& label1,
                                  const std::string& cannot,
                                  const std::function<const std::vector<DatedVals>&()>& oldNotes,
                                  const std::function<std::string(double)>& shortDate) {
    Notes out;
    const WMove* plan = plannedOfSameEx(move);
    // Both titles are set before the early return below, so the marks are right even when the
    // chosen segment has no note to show.
    out.segment0 = markedTitle(label0, plan ? plan->descr : std::string());
    out.segment1 = markedTitle(label1, move.descr);
    const bool own = segment != 0 || noteTypeHidden;
    const WMove* subject = own ? &move : plan;
    // Reached only for segment 0 with the note type shown and no planned move of the same
    // exercise.
    if (!subject) {
        out.underText = cannot;
        return out;
    }
    out.hasSubject = true;
    out.buttonTitle = subject->descr.empty() ? kPaneEmptyNote : subject->descr;
    // The test order keeps `oldNotes` from being called unless segment 1 is chosen and the move's
    // own note is empty.
    if (segment == 1 && move.descr.empty() && oldNotes) {
        const auto& notes = oldNotes();
        if (!notes.empty()) {
            // The first element is taken as the latest, so the list must come newest first.
            const auto& newest = notes.front();
            const std::string date =
                newest.date == 0 || !shortDate ? std::string() : shortDate(newest.date);
            out.underText = date + ": " + newest.name;
            out.underIsOldNote = true;
        }
    }
    return out;
}

std::string ExLogPane::dayNoteTitle(const CDay* logged, const CDay* routine, int segment) {
    // A missing day is treated like an empty note, so the button still gets a title.
    const CDay* day = segment != 0 ? logged : routine;
    const std::string text = day ? day->descr : std::string();
    return text.empty() ? kPaneEmptyNote : text;
}
