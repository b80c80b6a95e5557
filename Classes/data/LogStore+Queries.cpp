/*
 * Reads moves, session dates, exercises and notes out of the exercise log. One shared reader turns
 * an exlog row into a WMove by column position, so each query that uses it must select the same
 * columns in the same order, with note and links after them. Ranges include their start and leave
 * out their end, and the year forms only work out bounds and pass them on. Where sets are wanted,
 * the moves are read first and a second query attaches the sets to the moves in memory.
 */
#include <algorithm>
#include <cmath>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/SaturatingInt.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"

namespace {

// Counted in UTF-16 code units, so a character outside the basic plane uses up two.
constexpr size_t kShortNoteUnits = 10;
// Both queries for exercise headers hand these columns to the same loader, which fixes their
// order. The closing 1 is the same in each row and so does not disturb DISTINCT.
constexpr const char* kExRowColumns = "ex.id,ex.uid,ex.type,ex.tiso,ex.name,ex.price,1";

// A count as stored; a received file's beyond the program's range stops at its ends.
int truncatedInt(double value) {
    return saturatingInt(std::trunc(value));
}

// A note of nothing but white space gives an empty text. That case leaves early, so the search for
// the last character below always finds one.
std::string trimmedNote(const std::string& text) {
    constexpr const char* kSpace = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The first `units` UTF-16 code units of a UTF-8 text, never splitting a character, and
// whether anything was left out.
std::pair<std::string, bool> prefixOfUnits(const std::string& text, size_t units) {
    size_t used = 0;
    size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte tells how many bytes the character takes. A stray continuation byte counts
        // as a single byte, so the loop still moves on.
        size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Four-byte characters need a surrogate pair in UTF-16. After nine ASCII letters such a
        // character would make 9 + 2 = 11 units, so a limit of 10 cuts before it and keeps the
        // nine letters.
        size_t width = bytes == 4 ? 2 : 1;
        if (used + width > units) return {text.substr(0, at), true};
        used += width;
        at += bytes;
    }
    // A character broken off at the end of the text can carry `at` past the size. The loop then
    // ends and the text is returned whole, so `at` is not used as a position.
    return {text, false};
}

// Trims before it cuts, so leading blanks do not use up the limit: "abcdefghijkl" becomes
// "abcdefghij...", while a note of ten letters stays as it is.
std::string shortNote(const std::string& text) {
    auto [prefix, cut] = prefixOfUnits(trimmedNote(text), kShortNoteUnits);
    return cut ? prefix + "..." : prefix;
}

std::shared_ptr<WMove::LinkList> splitLinks(const std::string& text) {
    const auto pieces = KVUtils::split(text, '|');
    return std::make_shared<WMove::LinkList>(pieces.begin(), pieces.end());
}

// Minima and maxima that were never stored take the total.
template <typename T>
void fillMinMax(T total, T& min, T& max) {
    // A total of 50 with both bounds at 0 gives 50 and 50. If either bound is set, both stay as
    // stored.
    if (total != 0 && min == 0 && max == 0) min = max = total;
}

// Expects the date in column 0 and keeps the order of the query.
std::vector<fnd::AbsTime> readDates(SqlStatement& statement) {
    std::vector<fnd::AbsTime> dates;
    while (statement.step()) dates.push_back(fromDbTime(statement.columnDouble(0)));
    return dates;
}

// Fills two neighbouring parameters, `first` with the start and the next one with the end.
void bindRange(SqlStatement& statement, int first, fnd::AbsTime from, fnd::AbsTime to) {
    statement.bindDouble(first, toDbTime(from));
    statement.bindDouble(first + 1, toDbTime(to));
}

}  // namespace

// Reads columns 1 to 29 of the row; column 0 holds the exercise id and is left to the caller, who
// passes the exercise or sets it later. A noteMode of 0 reads no note, 1 a shortened one and a
// higher value the full text. If noteMode or links is not 0, the query must have selected the
// matching extra columns.
std::shared_ptr<WMove> wmoveFromExlogRow(const SqlStatement& row, std::shared_ptr<KVEx> ex,
                                         int noteMode, int links) {
    auto move =
        std::make_shared<WMove>(fromDbTime(row.columnDouble(1)), row.columnInt(2), std::move(ex));
    move->supset = row.columnInt(3);
    move->supsetOpt = row.columnInt(4);
    move->color = row.columnInt(5);
    move->orm = row.columnDouble(6);
    move->ormact = row.columnDouble(7);
    move->ttlwgt = row.columnDouble(8);
    move->minwgt = row.columnDouble(9);
    move->maxwgt = row.columnDouble(10);
    move->ttlrep = truncatedInt(row.columnDouble(11));
    move->minrep = truncatedInt(row.columnDouble(12));
    move->maxrep = truncatedInt(row.columnDouble(13));
    move->ttldst = row.columnDouble(14);
    move->mindst = row.columnDouble(15);
    move->maxdst = row.columnDouble(16);
    move->ttltm = row.columnDouble(17);
    move->mintm = row.columnDouble(18);
    move->maxtm = row.columnDouble(19);
    move->tmStart = fromDbTimeOfStart(row.columnDouble(20));
    // The end is stored relative to the start, so tmStart must be set first.
    move->tmEnd = fromDbTimeSince(row.columnDouble(21), move->tmStart);
    move->ttlcal = row.columnDouble(22);
    move->caltype = row.columnInt(23);
    // Two switches share this column: 1 sets only hrauto, 2 only dstauto, and 3 both.
    int flags = row.columnInt(24);
    move->hrauto = flags & 1;
    move->dstauto = flags & 2;
    move->hrAvg = row.columnInt(25);
    move->hrMax = row.columnInt(26);
    move->angle = row.columnDouble(27);
    move->dstunit = row.columnInt(28);
    move->wgtunit = row.columnInt(29);
    fillMinMax(move->ttlwgt, move->minwgt, move->maxwgt);
    fillMinMax(move->ttlrep, move->minrep, move->maxrep);
    fillMinMax(move->ttldst, move->mindst, move->maxdst);
    fillMinMax(move->ttltm, move->mintm, move->maxtm);
    // The optional columns follow the fixed ones: links is column 31 when a note was selected and
    // column 30 when not.
    int next = 30;
    if (noteMode >= 1) {
        // A move without a note has an empty `descr`: the record keeps no null text.
        std::string note = row.columnText(next++);
        move->descr = noteMode == 1 ? shortNote(note) : note;
    }
    // A NULL leaves the move without a link list instead of giving it an empty one.
    if (links != 0 && !row.isNull(next)) move->links = splitLinks(row.columnText(next));
    return move;
}

// ---- Session dates

std::vector<fnd::AbsTime> LogStore::exlogELMoveDatesFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    // Each move of a session repeats its time, so DISTINCT reduces them to one date per session.
    SqlStatement statement(db_.get(),
                           "SELECT DISTINCT dt FROM exlog WHERE dt>=? AND dt<? ORDER BY dt");
    bindRange(statement, 1, from, to);
    return readDates(statement);
}

std::vector<fnd::AbsTime> LogStore::exlogELMoveDatesForYear(std::int64_t year) {
    KVTimeBoundsRec bounds = WsUtils::boundariesOfYear(year);
    return exlogELMoveDatesFromDate(bounds.start, bounds.end);
}

std::vector<fnd::AbsTime> LogStore::exlogELMoveDatesForDomain(const std::string& domain,
                                                              fnd::AbsTime from, fnd::AbsTime to) {
    SqlStatement statement(db_.get(),
                           "SELECT DISTINCT dt FROM exlog WHERE dt>=? AND dt<? AND links LIKE ? "
                           "ORDER BY dt");
    bindRange(statement, 1, from, to);
    // In LIKE the underscore stands for exactly one character of any kind, so the domain must have
    // something before it and a colon right after it. For the domain "abc", "xabc:1" matches and
    // "abc:1" does not.
    statement.bindText(3, "%_" + domain + ":%");
    return readDates(statement);
}

std::vector<fnd::AbsTime> LogStore::exlogELDatesFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    // Reads the session headers and not the moves, so a session with a header but no moves is
    // listed too.
    SqlStatement statement(db_.get(), "SELECT dt FROM wklog WHERE dt>=? AND dt<? ORDER BY dt");
    bindRange(statement, 1, from, to);
    return readDates(statement);
}

std::vector<fnd::AbsTime> LogStore::exlogELCarDatesFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    SqlStatement statement(db_.get(),
                           "SELECT DISTINCT el.dt FROM exlog el JOIN exercise ex ON ex.id=el.ex "
                           "WHERE el.dt>=? AND el.dt<? AND ex.type=4 ORDER BY el.dt");
    bindRange(statement, 1, from, to);
    return readDates(statement);
}

fnd::AbsTime LogStore::exlogFirstDate() {
    return fromDbTime(userDb_.sqlDouble("SELECT MIN(dt) FROM exlog", 0));
}

// ---- Exercises of a range

ExerciseHdrList LogStore::exlogExHdrsFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    // The exercises are listed first; one prepared statement then finds the first session, the
    // last session and the number of sessions for each.
    ExerciseHdrList hdrs;
    {
        SqlStatement statement(db_.get(), std::string("SELECT DISTINCT ") + kExRowColumns +
                                              " FROM exercise ex JOIN exlog el ON el.ex=ex.id "
                                              "WHERE el.dt>=? AND el.dt<? ORDER BY ex.name");
        if (!statement.prepared()) return hdrs;
        bindRange(statement, 1, from, to);
        ExerciseStore::exHdrsLoadFromStatement(statement, true, true, hdrs);
    }
    SqlStatement span(db_.get(),
                      "SELECT MIN(dt),MAX(dt),COUNT(DISTINCT dt) FROM exlog "
                      "WHERE ex=? AND dt>=? AND dt<?");
    if (!span.prepared()) return hdrs;
    for (const auto& hdr : hdrs) {
        span.bindInt(1, hdr->idn);
        bindRange(span, 2, from, to);
        if (span.step()) {
            hdr->tmStart = fromDbTime(span.columnDouble(0));
            hdr->tmEnd = fromDbTime(span.columnDouble(1));
            // The tag carries the number of the exercise's sessions within the range.
            hdr->tag = span.columnInt(2);
        }
        // SQLite accepts new bindings only after a reset, so this must come before the next
        // exercise is bound.
        span.reset();
    }
    return hdrs;
}

// A month below 1 asks for the whole year.
ExerciseHdrList LogStore::exlogExHdrsForYear(std::int64_t year, std::int64_t month) {
    KVTimeBoundsRec bounds =
        month < 1 ? WsUtils::boundariesOfYear(year) : WsUtils::boundariesOfYear(year, month);
    return exlogExHdrsFromDate(bounds.start, bounds.end);
}

// Builds the part from FROM onwards that the exercise list and the day count share, so that both
// apply the same filter. The two dates come first in the values and the muscle ids after them, as
// the placeholders do in the text. An msIdn below 1 selects exercises of type 4 and looks at no
// muscles.
BoundSql LogStore::sqlFromWhere_exsForMs(int msIdn, fnd::AbsTime from, fnd::AbsTime to, bool more) {
    const char* range = " AND el.dt>=? AND el.dt<?";
    BoundSql part{"", {logsql::stored(from), logsql::stored(to)}};
    if (msIdn < 1) {
        part.sql =
            std::string(" FROM exlog el JOIN exercise ex ON ex.id=el.ex WHERE ex.type=4") + range;
        return part;
    }
    if (Muscle* muscle = muscles_.muscleByIdn(msIdn)) {
        std::vector<Muscle*> subtree;
        muscle->listAllTo(subtree, false);
        // The ids of the listed muscles are added, so an exercise tied to any one of them is
        // found.
        for (Muscle* m : subtree) part.values.emplace_back(std::int64_t{m->idn});
    }
    // The first two values are the dates, so with three muscles there are five values and three
    // placeholders in the list. `more` chooses which column of exms decides: lvl must be 0 if it
    // is set, opt must be 1 if not.
    part.sql = std::string(
                   " FROM exlog el JOIN exercise ex ON ex.id=el.ex JOIN exms em ON "
                   "em.ex=ex.id WHERE ex.type=2") +
               range + (more ? " AND em.lvl=0" : " AND em.opt=1") + " AND em.ms IN (" +
               sqlParameters(part.values.size() - 2) + ")";
    return part;
}

ExerciseHdrList LogStore::exlogExHdrsForMs(int msIdn, fnd::AbsTime from, fnd::AbsTime to,
                                           bool more) {
    ExerciseHdrList hdrs;
    {
        BoundSql fromWhere = sqlFromWhere_exsForMs(msIdn, from, to, more);
        // The joins repeat an exercise for each log entry and each matching muscle; DISTINCT
        // brings it back to one row.
        SqlStatement statement(db_.get(),
                               std::string("SELECT DISTINCT ") + kExRowColumns + fromWhere.sql);
        if (!statement.prepared()) return hdrs;
        statement.bindList(fromWhere.values);
        ExerciseStore::exHdrsLoadFromStatement(statement, true, false, hdrs);
    }
    SqlStatement sessions(db_.get(),
                          "SELECT COUNT(DISTINCT dt) FROM exlog WHERE ex=? AND dt>=? AND dt<?");
    if (!sessions.prepared()) return hdrs;
    for (const auto& hdr : hdrs) {
        sessions.bindInt(1, hdr->idn);
        bindRange(sessions, 2, from, to);
        // Here too the tag holds the number of sessions in the range.
        if (sessions.step()) hdr->tag = sessions.columnInt(0);
        sessions.reset();
    }
    return hdrs;
}

// Counts distinct session times, so two sessions on one calendar day count as 2.
int LogStore::exlogDaysForMs(int msIdn, fnd::AbsTime from, fnd::AbsTime to, bool more) {
    BoundSql fromWhere = sqlFromWhere_exsForMs(msIdn, from, to, more);
    SqlStatement statement(db_.get(), "SELECT DISTINCT el.dt" + fromWhere.sql);
    statement.bindList(fromWhere.values);
    int days = 0;
    while (statement.step()) ++days;
    return days;
}

// ---- Moves of one exercise

WMoveList LogStore::exlogELMoveHdrsForEx(const std::shared_ptr<KVEx>& ex, fnd::AbsTime from,
                                         fnd::AbsTime to) {
    // The light form: moves come without note, links or sets.
    WMoveList moves;
    SqlStatement statement(db_.get(), std::string("SELECT ") + logsql::kMoveRowColumns +
                                          " FROM exlog WHERE ex=? AND dt>=? AND dt<? ORDER BY dt");
    statement.bindInt(1, ex->getIdn());
    bindRange(statement, 2, from, to);
    while (statement.step()) moves.push_back(wmoveFromExlogRow(statement, ex, 0, 0));
    return moves;
}

WMoveList LogStore::exlogELMoveHdrsForEx(const std::shared_ptr<KVEx>& ex, std::int32_t year) {
    KVTimeBoundsRec bounds = WsUtils::boundariesOfYear(year);
    return exlogELMoveHdrsForEx(ex, bounds.start, bounds.end);
}

WMoveList LogStore::exlogELMovesForEx(const std::shared_ptr<KVEx>& ex, fnd::AbsTime from,
                                      fnd::AbsTime to) {
    // Unlike the header form, this one brings shortened notes and the sets.
    WMoveList moves;
    {
        SqlStatement statement(db_.get(), std::string("SELECT ") + logsql::kMoveRowColumns +
                                              ",descr FROM exlog WHERE ex=? AND dt>=? AND dt<? "
                                              "ORDER BY dt,movenum");
        statement.bindInt(1, ex->getIdn());
        bindRange(statement, 2, from, to);
        while (statement.step()) moves.push_back(wmoveFromExlogRow(statement, ex, 1, 0));
    }
    setsForConsecutiveSameExMoves(moves);
    return moves;
}

WMoveList LogStore::exlogELMovesForEx(const std::shared_ptr<KVEx>& ex, std::int32_t year) {
    KVTimeBoundsRec bounds = WsUtils::boundariesOfYear(year);
    return exlogELMovesForEx(ex, bounds.start, bounds.end);
}

std::optional<WMoveList> LogStore::exlogELMovesForExLastN(const std::shared_ptr<KVEx>& ex,
                                                          std::int64_t count, fnd::AbsTime before) {
    // A count of 0 gives an empty optional, so callers can tell it from a search that found no
    // moves.
    if (count == 0) return std::nullopt;
    // The end of today is the next local midnight, 23 or 25 hours away on a change of clocks.
    if (before == 0) before = fnd::Calendar::current().startOfNextDay(userDb_.tdDate());
    WMoveList moves;
    {
        // The limit counts moves, not sessions, so the oldest session may be only partly included.
        // Sessions run from newest to oldest, while the moves within one keep their rising
        // numbers.
        SqlStatement statement(db_.get(), std::string("SELECT ") + logsql::kMoveRowColumns +
                                              ",descr FROM exlog WHERE ex=? AND dt<? "
                                              "ORDER BY dt DESC,movenum LIMIT ?");
        statement.bindInt(1, ex->getIdn());
        statement.bindDouble(2, toDbTime(before));
        statement.bindInt64(3, count);
        while (statement.step()) moves.push_back(wmoveFromExlogRow(statement, ex, 1, 0));
    }
    setsForConsecutiveSameExMoves(moves);
    return moves;
}

// Expects moves of one exercise sorted by date, rising or falling: only the two ends are looked at
// for the range, and the exercise is taken from the first move.
void LogStore::setsForConsecutiveSameExMoves(const WMoveList& moves) {
    if (moves.empty()) return;
    // The list of the last N moves runs backwards in time, so the ends are put in order here.
    fnd::AbsTime lo = std::min(moves.front()->date, moves.back()->date);
    fnd::AbsTime hi = std::max(moves.front()->date, moves.back()->date);
    const std::shared_ptr<KVEx>& ex = moves.front()->ex;
    SqlStatement statement(db_.get(),
                           std::string("SELECT s.dt,s.movenum,") + logsql::kSetRowColumns +
                               " FROM exlogset s JOIN exlog el ON el.dt=s.dt AND "
                               "el.movenum=s.movenum WHERE el.ex=? AND s.dt>=? AND s.dt<? "
                               "ORDER BY s.dt,s.movenum,s.setnum");
    statement.bindInt(1, ex ? ex->getIdn() : 0);
    // The range leaves out its end, so one is added to keep the sets of the latest session.
    bindRange(statement, 2, lo, hi + 1);
    // The rows arrive grouped by move, so remembering the current move means one search per move
    // and not one per set.
    WMove* current = nullptr;
    while (statement.step()) {
        fnd::AbsTime date = fromDbTime(statement.columnDouble(0));
        int num = statement.columnInt(1);
        if (!current || current->date != date || current->num != num) {
            auto found = std::find_if(moves.begin(), moves.end(), [&](const auto& move) {
                return move->date == date && move->num == num;
            });
            // The range can hold moves that are not in the list, such as those cut off by a limit;
            // their sets are passed over.
            if (found == moves.end()) {
                current = nullptr;
                continue;
            }
            current = found->get();
            // Created with the first set found, so a move without stored sets is left without a
            // list.
            if (!current->sets) current->sets.emplace();
        }
        current->sets->push_back(logsql::setFromRow(statement, 2));
    }
}

// ---- Notes

std::vector<DatedVals> LogStore::exlogNotesForEx(int exIdn) {
    // At most 12 different notes are returned, taken from the 20 newest that are not empty.
    // Repeats use up part of those 20: if they share five texts, the result has five entries.
    constexpr size_t kMaxNotes = 12;
    std::vector<DatedVals> notes;
    SqlStatement statement(db_.get(),
                           "SELECT dt,descr FROM exlog WHERE ex=? AND descr<>'' "
                           "ORDER BY dt DESC LIMIT 20");
    statement.bindInt(1, exIdn);
    while (notes.size() < kMaxNotes && statement.step()) {
        std::string text = statement.columnText(1);
        bool known = std::any_of(notes.begin(), notes.end(),
                                 [&text](const DatedVals& note) { return note.name == text; });
        // Rows run from newest to oldest, so a repeated text keeps the date of its latest use.
        if (known) continue;
        DatedVals note;
        note.date = fromDbTime(statement.columnDouble(0));
        note.name = std::move(text);
        notes.push_back(std::move(note));
    }
    return notes;
}
