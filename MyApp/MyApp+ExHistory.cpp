/*
 * Builds the history table of an exercise by gathering the caller's switches and the application's
 * date formats for ExHistoryHtml, which writes the markup. If no short date format has been
 * stored, the current patterns are used in place of both stored ones.
 */
#include "Classes/entities/KVEx.h"
#include "Classes/history/ExHistoryHtml.h"
#include "MyApp/MyApp.h"

// The exercise history table that the log's history pane and the exercise details page embed.

void MyApp::exMakeHistoryHtml(const KVEx& ex, const std::vector<std::shared_ptr<WMove>>& history,
                              std::int64_t depth, const WMove* routineMove, bool withTitle,
                              bool linkMore, bool linkDate, bool linkNote, bool linkCopy,
                              std::string& outHtml) {
    // moreExists is taken from the shared state and not from an argument, so exHistMore must
    // already belong to the history passed in.
    const ExHistoryHtml::Options options{.depth = depth,
                                         .routineMove = routineMove,
                                         .withTitle = withTitle,
                                         .linkMore = linkMore,
                                         .linkDate = linkDate,
                                         .linkNote = linkNote,
                                         .linkCopy = linkCopy,
                                         .moreExists = state_.exHistMore};
    // The formats are read with the locale at launch.
    auto patterns = dateFormats_.fmtDtShort.empty()
                        ? ExHistoryHtml::DatePatterns::current()
                        : ExHistoryHtml::DatePatterns{dateFormats_.fmtDtShort,
                                                      dateFormats_.fmtDtShortNoYear};
    ExHistoryHtml(kv_.get(), std::move(patterns)).append(ex, history, options, outHtml);
}

// Goes to the same class that writes the table, so a caller colouring by date has one source for
// its colours.
std::string MyApp::histColorForDate(int column, int set, int setCount) const {
    return ExHistoryHtml::colorForDate(column, set, setCount);
}
