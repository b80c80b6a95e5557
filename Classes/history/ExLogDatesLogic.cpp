/*
 * Turns one exercise's moves of a year into table rows, day texts and a month's HTML page. A load
 * runs in a fixed order: loadYear fills rawLog_ and derives months_ from it, expand opens a month,
 * and initTableData builds table_ from the result. Row queries read table_, while monthPage reads
 * rawLog_ directly and keeps its HTML until a switch or a reload drops it. A change in the log
 * only sets a flag, and the data is read again when reloadIfNeeded is called.
 */
#include "Classes/history/ExLogDatesLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTexts.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"

namespace {

constexpr int kTypeCardio = 4;

// The fields of a page link "verb:date:move"; nullopt when one is not a number.
std::optional<std::pair<double, int>> dateAndMove(const std::vector<std::string>& fields) {
    if (fields.size() < 3) return std::nullopt;
    char* end = nullptr;
    const double date = std::strtod(fields[1].c_str(), &end);
    // strtod leaves end at the start when it finds no number, and it also accepts "inf" and "nan",
    // which the finite check turns away. Text after the digits is ignored.
    if (end == fields[1].c_str() || !std::isfinite(date)) return std::nullopt;
    const long move = std::strtol(fields[2].c_str(), &end, 10);
    if (end == fields[2].c_str()) return std::nullopt;
    return std::pair{date, static_cast<int>(move)};
}

// Yields at least one field, and empty ones are kept: "a::b" gives "a", "" and "b".
std::vector<std::string> splitAtColons(const std::string& address) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at; (at = address.find(':', start)) != std::string::npos; start = at + 1)
        fields.push_back(address.substr(start, at - start));
    fields.push_back(address.substr(start));
    return fields;
}

}  // namespace

ExLogDatesLogic::ExLogDatesLogic(const KVScreenContext& context, std::shared_ptr<Exercise> exercise,
                                 double initialDate)
    : ctx_(context),
      header_(context, std::move(exercise), ExHistoryHeaderLogic::Settings::table()),
      initialDate_(initialDate) {
    const KVPrefsStruct& prefs = ctx_.data.prefsRef();
    readOnly_ = prefs.fileId == KVPrefs::kFriendSlot;
    recentFirst_ = prefs.scrRecentFirst;
    // A log written anywhere, or a new day, is read again when the list shows next.
    if (KVModel* kv = ctx_.data.kv())
        changesHeard_ = kv->changes().listen({DataChange::Kind::Logs, DataChange::Kind::Day},
                                             [this](const DataChange&) { needReload_ = true; });

    const fnd::Calendar cal = fnd::Calendar::current();
    const double reference = initialDate != 0 ? initialDate : fnd::mainLoop().now();
    const auto shown = cal.components(reference);
    selectedYear_ = shown.year;
    selectedMonth_ = shown.month;
    header_.setReferenceDay(cal.startOfDay(reference));

    // The year is loaded before the units are chosen because chooseUnits looks at the last move of
    // rawLog_ first.
    loadYear();
    // When the reference month has no entry, the last month in the list takes its place. In an
    // empty year the number stays as it was and month() finds nothing for it.
    if (!month(selectedMonth_) && !months_.empty()) selectedMonth_ = months_.back()->month;
    header_.setSelectedUnits(chooseUnits());
    expand(selectedMonth_);
    initTableData();
}

// Takes the unit of the last loaded move, else the one the log store gives for the exercise type,
// else a default from the measurements and the language. Cardio goes by the distance unit, other
// types by the weight unit.
int ExLogDatesLogic::chooseUnits() const {
    const bool cardio = header_.exType() == kTypeCardio;
    KVModel* kv = ctx_.data.kv();
    int units = -1;
    if (!rawLog_.empty())
        units = cardio ? rawLog_.back()->dstunit : rawLog_.back()->wgtunit;
    else if (kv)
        units = cardio ? kv->log().exlogDistUnitForExType(kTypeCardio)
                       : kv->log().exlogWgtUnitForExType(header_.exType());
    // A unit of 0 or 1 is final. Any other value, such as the initial -1, goes on to the profile's
    // default, or becomes 1 when there is no model to ask.
    if (units == 0 || units == 1 || !kv) return units == 0 ? 0 : 1;
    return MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
}

// Replaces rawLog_ and months_ but not table_, so the caller has to finish with initTableData or
// the row queries keep answering from the previous list. Without a model or an exercise the log is
// empty.
void ExLogDatesLogic::loadYear() {
    KVModel* kv = ctx_.data.kv();
    const auto& ex = header_.exercise();
    rawLog_ = kv && ex ? kv->log().exlogELMovesForEx(ex, static_cast<std::int32_t>(selectedYear_))
                       : std::vector<std::shared_ptr<WMove>>{};
    months_ = LogMonthRows::monthsWithEntries(selectedYear_, recentFirst_, rawLog_);
}

LogMonth* ExLogDatesLogic::month(int number) const {
    return LogMonthRows::find(months_, number);
}

void ExLogDatesLogic::expand(int number) {
    LogMonthRows::expand(months_, number, rawLog_, recentFirst_);
}

void ExLogDatesLogic::initTableData() {
    table_.build(months_);
}

// ---------------------------------------------------------------- rows

int ExLogDatesLogic::rowCount() const {
    // The text log is a single row holding the page, whatever table_ contains. The statistic is
    // asked on each call, so changing it changes the row count at once.
    return textLog() ? 1 : table_.count();
}

ExLogDatesLogic::Kind ExLogDatesLogic::kindAt(int row) const {
    if (textLog()) return Kind::TextLog;
    return monthAt(row) ? Kind::Month : Kind::Day;
}

LogMonth* ExLogDatesLogic::monthAt(int row) const {
    return textLog() ? nullptr : table_.monthAt(row);
}

LogDay* ExLogDatesLogic::dayAt(int row) const {
    return textLog() ? nullptr : table_.dayAt(row);
}

const WMove* ExLogDatesLogic::moveAt(int row) const {
    const LogDay* day = dayAt(row);
    // The day's data is a variant, and get_if gives null when it holds something other than a
    // move. The pointer handed out does not own the move.
    const auto* move = day ? std::get_if<std::shared_ptr<WMove>>(&day->data) : nullptr;
    return move ? move->get() : nullptr;
}

ExLogDatesLogic::DayTexts ExLogDatesLogic::dayTexts(int row) const {
    DayTexts texts;
    const WMove* move = moveAt(row);
    if (!move) return texts;
    texts.dayOfMonth = fnd::DateFormatter::withPattern("d").format(move->date);
    texts.weekday = fnd::DateFormatter::withPattern("EEE").format(move->date);
    const double value = header_.value(*move);
    texts.value = header_.valueText(value);
    // What is left is the goal minus the value: 100 with 80 reached leaves 20, and 105 reached
    // leaves -5. Without a goal the text stays empty.
    if (auto goal = header_.goalValue()) texts.remainder = header_.goalValueText(*goal - value);
    if (ExHistoryHeaderLogic::isDistStats(header_.statsType()))
        texts.unit = WsTexts::getLengthShortName(move->dstunit);
    return texts;
}

std::string ExLogDatesLogic::monthGoalText(int row) const {
    const LogMonth* m = monthAt(row);
    if (!m || !m->expanded || !header_.goalValue()) return {};
    return fnd::localized("msrGoalRemains");
}

// ---------------------------------------------------------------- what the user does

ExLogDatesLogic::Tap ExLogDatesLogic::tap(int row) {
    if (LogMonth* m = monthAt(row)) {
        LogMonthRows::toggle(*m, [this](int number) { expand(number); });
        // Opening or closing a month shifts the rows below it, so the table is rebuilt before
        // anyone asks for a row again.
        initTableData();
        return Tap::Toggled;
    }
    // This comes after the month branch, so months still open and close in a read-only file. The
    // text log's row has neither month nor move and ends here too.
    if (!moveAt(row) || readOnly_) return Tap::None;
    return header_.statsType() == 2 ? Tap::OrmAct : Tap::DayPage;
}

std::pair<std::string, std::string> ExLogDatesLogic::dayPage(int row) const {
    const WMove* move = moveAt(row);
    KVModel* kv = ctx_.data.kv();
    if (!move || !kv) return {};
    std::string html;
    // If the store has no day for this date, the page stays empty but the title is still returned.
    if (auto day = kv->log().exlogELDay(move->date, nullptr))
        ctx_.open.history.makeWkDayLogHtml(html, true, false, 1, 1, {day}, 2, false, true);
    return {html,
            fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort).format(move->date)};
}

void ExLogDatesLogic::switchYear(int segment) {
    if (segment == 0) --selectedYear_;
    if (segment == 2) ++selectedYear_;
    loadYear();
    // The selected month is kept if the new year lists it. With month 5 selected, a year listing 2
    // and then 3 moves the selection to 3.
    if (!month(selectedMonth_) && !months_.empty()) selectedMonth_ = months_.back()->month;
    expand(selectedMonth_);
    initTableData();
    // monthPage compares only the year, so the page must be dropped here for a repeated year that
    // was just read again.
    htmlHist_.reset();
}

void ExLogDatesLogic::switchMonth(int segment) {
    auto it = std::find_if(months_.begin(), months_.end(),
                           [this](const auto& m) { return m->month == selectedMonth_; });
    if (it != months_.end()) {
        // Steps go through the listed months, not the calendar: with 1, 3 and 6 listed and 3
        // selected, segment 1 leads to 6. At either end the selection stays.
        if (segment == 0 && it != months_.begin()) --it;
        if (segment == 1 && it + 1 != months_.end()) ++it;
        selectedMonth_ = (*it)->month;
    }
    htmlHist_.reset();
}

std::optional<ExLogDatesLogic::MonthHeader> ExLogDatesLogic::monthHeader() const {
    auto it = std::find_if(months_.begin(), months_.end(),
                           [this](const auto& m) { return m->month == selectedMonth_; });
    if (it == months_.end()) return std::nullopt;
    // The arrows follow the same list positions that switchMonth steps through, so an enabled
    // arrow has a month to go to.
    return MonthHeader{(*it)->name, it != months_.begin(), it + 1 != months_.end()};
}

// The returned reference points into htmlHist_ and is good only until the next switch or reload. A
// selected month without entries still gets a page, made from an empty list of moves.
const std::string& ExLogDatesLogic::monthPage() {
    if (htmlHist_ && histYear_ == selectedYear_) return *htmlHist_;
    histYear_ = selectedYear_;
    std::vector<std::shared_ptr<WMove>> moves;
    if (const LogMonth* m = month(selectedMonth_)) {
        for (const auto& move : rawLog_) {
            if (move->date < m->timeStart) continue;
            // Stopping here relies on rawLog_ being in ascending date order. The start is included
            // and the end is not: for 100 to 200, moves at 100 and 199 are kept and one at 200
            // ends the loop.
            if (move->date >= m->timeEnd) break;
            moves.push_back(move);
        }
    }
    std::string html =
        "<html><head> <style type='text/css'> BODY {margin:0.5em; background-color:white} "
        "</style> <link href='exhistory.css' type='text/css' rel='stylesheet'> </head><body> ";
    if (header_.exercise())
        ctx_.open.history.exMakeHistoryHtml(*header_.exercise(), moves, 0, nullptr, false, false,
                                            false, true, false, html);
    html += "</body></html>";
    htmlHist_ = std::move(html);
    return *htmlHist_;
}

ExLogDatesLogic::Link ExLogDatesLogic::link(const std::string& address) {
    const auto fields = splitAtColons(address);
    const auto args = dateAndMove(fields);
    if (!args) return {};
    if (fields[0] == "exhistdate") {
        ctx_.open.exlog.editExLog(std::round(args->first), args->second, false, "", false);
        return {Link::Kind::Date, std::nullopt};
    }
    if (fields[0] == "exhistnote") {
        KVModel* kv = ctx_.data.kv();
        // The kind is Note even when no text was found, so the caller can tell a missing note from
        // an unhandled link.
        return {Link::Kind::Note,
                kv ? kv->log().exlogNoteForDate(args->first, args->second) : std::nullopt};
    }
    return {};
}

// ---------------------------------------------------------------- reloading

bool ExLogDatesLogic::reloadIfNeeded() {
    if (!needReload_) return false;
    // The flag is cleared before reading, so a change reported during the reload marks the list
    // again instead of being lost.
    needReload_ = false;
    LogMonthRows::reload(
        months_, selectedMonth_, [this] { loadYear(); }, [this](int number) { expand(number); });
    initTableData();
    htmlHist_.reset();
    return true;
}

std::optional<int> ExLogDatesLogic::takeInitialRow() {
    if (initialDate_ == 0 || textLog()) return std::nullopt;
    const double date = initialDate_;
    // Used up before the search, so a miss is not tried again. The text log returns earlier and
    // keeps the date for a later call under another statistic.
    initialDate_ = 0;
    // Only rows present in table_ can match, so the date's month must be open, and the dates must
    // be exactly equal.
    for (int row = 0; row < table_.count(); ++row)
        if (const LogDay* d = dayAt(row); d && d->date == date) return row;
    return std::nullopt;
}
