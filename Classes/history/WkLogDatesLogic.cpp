/*
 * Keeps the state of the log list and turns it into rows. In days mode a year is loaded, its open
 * months are expanded and initTableData flattens them into table_; in muscles mode initTableData
 * counts the logged days per muscle over a period instead. That order of load, expand and flatten
 * must be kept, since the row methods read only the flattened result. Deleted days wait in
 * tableDeleted_ until editing ends, and needReload_ remembers that the log has changed until the
 * list is shown again.
 */
#include "Classes/history/WkLogDatesLogic.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/LogMonthRows.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/history/HistoryPrefs.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"

WkLogDatesLogic::WkLogDatesLogic(const KVScreenContext& context, double initialDate)
    : ctx_(context), initialDate_(initialDate) {
    const KVPrefsStruct& prefs = ctx_.data.prefsRef();
    readOnly_ = prefs.fileId == KVPrefs::kFriendSlot;
    moreForMs_ = prefs.logForMs;
    // A log written anywhere, or a new day, is read again when the list shows next.
    if (KVModel* kv = ctx_.data.kv())
        changesHeard_ = kv->changes().listen({DataChange::Kind::Logs, DataChange::Kind::Day},
                                             [this](const DataChange&) { needReload_ = true; });

    const fnd::Calendar cal = fnd::Calendar::current();
    const double now = fnd::mainLoop().now();
    const double today = cal.startOfDay(now);
    // The last second of today, so sessions logged later today still fall inside the period.
    timePeriodEnd_ = cal.startOfNextDay(now) - 1;
    tmYearAgo_ = cal.adding(today, fnd::Calendar::Unit::Year, -1);
    const double threeYearsAgo = cal.adding(today, fnd::Calendar::Unit::Year, -3);
    const double first = ctx_.data.kv() ? ctx_.data.kv()->log().exlogFirstDate() : 0;
    // The longest period reaches back at least three years. With a first log five years ago it
    // starts at that log and limit3Y_ is false; with one from last year, or none at all (0), it
    // starts three years ago.
    limit3Y_ = first == 0 || first >= threeYearsAgo;
    tmFirst_ = limit3Y_ ? threeYearsAgo : first;

    const auto shown = cal.components(initialDate != 0 ? initialDate : now);
    selectedYear_ = shown.year;
    selectedMonth_ = shown.month;

    loadYear();
    // The month of the date may have no sessions. The last month in the list's order is then
    // opened, so that a year with sessions doesn't start fully closed.
    if (!year_.month(selectedMonth_) && !year_.empty())
        selectedMonth_ = year_.months().back()->month;
    expandMonth(selectedMonth_);
    initTableData();
}

// Without a model year_ is left as it was, so the list simply has no rows at the start.
void WkLogDatesLogic::loadYear() {
    if (KVModel* kv = ctx_.data.kv())
        year_.load(*kv, selectedYear_, ctx_.data.prefsRef().scrRecentFirst);
}

void WkLogDatesLogic::expandMonth(int number) {
    if (KVModel* kv = ctx_.data.kv()) year_.expand(*kv, number);
}

// Rebuilds the rows from the present state and has to be called after any change to year_, the
// report type or the period. It also forgets the days waiting in tableDeleted_, so deletions that
// are meant to last must be written before.
void WkLogDatesLogic::initTableData() {
    table_.clear();
    tableDeleted_.clear();
    if (reportType_ == kDays) {
        // Each month is followed by its days if it is open. June open with two sessions and May
        // closed give four entries: June, day, day, May.
        for (const auto& month : year_.months()) {
            table_.emplace_back(month);
            if (month->expanded && month->days)
                for (const auto& day : *month->days) table_.emplace_back(day);
        }
        return;
    }
    // The two short periods are counted back from the last second of today, the longer ones start
    // at dates worked out in the constructor. An index other than 0, 1 or 2 gives the shortest.
    switch (selectedPeriod_) {
        case 0:
            timePeriodStart_ = tmFirst_;
            break;
        case 1:
            timePeriodStart_ = tmYearAgo_;
            break;
        case 2:
            timePeriodStart_ = timePeriodEnd_ - k90Days;
            break;
        default:
            timePeriodStart_ = timePeriodEnd_ - k30Days;
            break;
    }
    KVModel* kv = ctx_.data.kv();
    // The tag of each entry holds the number of days, and the name stays empty because muscleName
    // looks it up. Both lists are filled again in full, as the period and the rule change the
    // counts.
    for (int g = 0; g < 2; ++g) {
        muscles_[g].clear();
        for (int id : kMuscleIds[g]) {
            IdNameTag muscle(id, "");
            if (kv)
                muscle.tag =
                    kv->log().exlogDaysForMs(id, timePeriodStart_, timePeriodEnd_, moreForMs_);
            muscles_[g].push_back(muscle);
        }
    }
}

// ---------------------------------------------------------------- rows

int WkLogDatesLogic::rowCount(int /*section*/) const {
    if (reportType_ == kMuscles) return 11;
    return table_.empty() ? 0 : tableCount() + 3;
}

std::string WkLogDatesLogic::emptyText() const {
    return reportType_ == kDays && table_.empty() ? fnd::localized("wkLogNoSessions") : "";
}

// Rows past the flattened entries are told apart by position: with four entries, row 4 is the
// year, 5 the cardio and 6 the period report. The row must not be negative.
WkLogDatesLogic::Kind WkLogDatesLogic::kindAt(int /*section*/, int row) const {
    if (reportType_ == kMuscles) return Kind::Muscle;
    if (row < tableCount())
        return std::holds_alternative<std::shared_ptr<LogMonth>>(table_[static_cast<size_t>(row)])
                   ? Kind::Month
                   : Kind::Day;
    if (row == tableCount()) return Kind::Year;
    return row == tableCount() + 1 ? Kind::Cardio : Kind::Pro;
}

// Null for a day, a report row, a row out of range or muscles mode, so callers can pass any row.
// The pointer belongs to the list and shouldn't be kept across a rebuild.
LogMonth* WkLogDatesLogic::monthAt(int row) const {
    if (reportType_ != kDays || row < 0 || row >= tableCount()) return nullptr;
    const auto* m = std::get_if<std::shared_ptr<LogMonth>>(&table_[static_cast<size_t>(row)]);
    return m ? m->get() : nullptr;
}

LogDay* WkLogDatesLogic::dayAt(int row) const {
    if (reportType_ != kDays || row < 0 || row >= tableCount()) return nullptr;
    const auto* d = std::get_if<std::shared_ptr<LogDay>>(&table_[static_cast<size_t>(row)]);
    return d ? d->get() : nullptr;
}

// The clamping keeps the index within two groups of 11, but the lists are filled only once
// initTableData has run in muscles mode.
const IdNameTag& WkLogDatesLogic::muscleAt(int section, int row) const {
    return muscles_[std::clamp(section, 0, 1)][static_cast<size_t>(std::clamp(row, 0, 10))];
}

std::string WkLogDatesLogic::monthButtonTitle(int row) const {
    const LogMonth* month = monthAt(row);
    return month ? KVUtils::strNDays(month->daysCount) : std::string();
}

WkLogDatesLogic::DayTexts WkLogDatesLogic::dayTexts(int row) const {
    DayTexts texts;
    const LogDay* day = dayAt(row);
    if (!day) return texts;
    const ELDay* session = day->session();
    // The date of the session wins over the day's own when there is one, and it is the one shown
    // and compared below.
    const double date = session ? session->date : day->date;
    if (session) {
        texts.title = session->title;
        texts.subtitle = session->subtitle;
        // A blank row would not say which session it is (nor which one a deletion takes): one
        // without a title is named by its start and its first move.
        if (texts.title.empty() && session->tmStart > 0) {
            texts.title = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::None,
                                                         fnd::DateFormatter::Style::Short)
                              .format(session->tmStart);
            if (texts.subtitle.empty()) texts.subtitle = day->firstMove;
        } else if (texts.title.empty()) {
            texts.title = day->firstMove;
        }
    }
    texts.cardio = day->flags().cardio;
    texts.weights = day->flags().weights;

    const fnd::Calendar cal = fnd::Calendar::current();
    const LogDay* previous = dayAt(row - 1);
    const ELDay* previousSession = previous ? previous->session() : nullptr;
    // Only the first of several neighbouring sessions on one day carries the date. With sessions
    // at 9:00 and 18:00 on the 5th, the upper row shows 5 and the weekday and the lower one leaves
    // both empty. In row 0 dayAt(-1) gives null, so the date is shown.
    if (previousSession && cal.startOfDay(previousSession->date) == cal.startOfDay(date))
        return texts;
    texts.dayOfMonth = fnd::DateFormatter::withPattern("d").format(date);
    texts.weekday = fnd::DateFormatter::withPattern("EEE").format(date);
    return texts;
}

std::string WkLogDatesLogic::reportTitle(Kind kind) const {
    const char* key = kind == Kind::Year     ? "exlogYearSummary"
                      : kind == Kind::Cardio ? "exlogCardio"
                                             : "exlogPro";
    return formatText(fnd::localized(key), {std::to_string(selectedYear_)});
}

std::string WkLogDatesLogic::muscleName(int id) const {
    // The id -1 has its own text and is never looked up among the muscles. An unknown id, or no
    // model, gives an empty name.
    if (id == -1) return fnd::localized("exCar");
    const KVModel* kv = ctx_.data.kv();
    const Muscle* muscle = kv ? kv->muscles().muscleByIdn(id) : nullptr;
    return muscle ? muscle->nicOrName() : std::string();
}

// ---------------------------------------------------------------- what the user does

void WkLogDatesLogic::switchYear(int segment) {
    if (reportType_ == kMuscles) {
        selectedPeriod_ = segment;
        initTableData();
        return;
    }
    if (segment == 0) --selectedYear_;
    if (segment == 2) ++selectedYear_;
    loadYear();
    expandMonth(selectedMonth_);
    initTableData();
}

void WkLogDatesLogic::switchReport(int type) {
    reportType_ = type == kMuscles ? kMuscles : kDays;
    initTableData();
}

void WkLogDatesLogic::switchMsRule(bool more) {
    moreForMs_ = more;
    // Saved at once, so that the constructor finds the choice in the preferences the next time.
    historyPrefs(ctx_.data).logForMs = more;
    ctx_.data.prefsSave();
    initTableData();
}

bool WkLogDatesLogic::toggleMonth(int row) {
    LogMonth* month = monthAt(row);
    // Refused while editing, because initTableData would forget the waiting deletions and bring
    // their rows back.
    if (editing_ || !month) return false;
    LogMonthRows::toggle(*month, [this](int number) { expandMonth(number); });
    initTableData();
    return true;
}

void WkLogDatesLogic::select(int section, int row) {
    if (editing_) return;
    HistoryOpeners& open = ctx_.open.history;
    const double tdDate = ctx_.data.kv() ? ctx_.data.kv()->tdDate() : 0;
    switch (kindAt(section, row)) {
        case Kind::Month:
            if (const LogMonth* m = monthAt(row))
                open.showWkLogSummaryForYear(static_cast<int>(selectedYear_), m->month);
            break;
        case Kind::Day:
            if (const LogDay* d = dayAt(row)) open.showWkLogForDate(d->date);
            break;
        case Kind::Year:
            // The year's row passes month 0, where a month's row passes its own number.
            open.showWkLogSummaryForYear(static_cast<int>(selectedYear_), 0);
            break;
        case Kind::Cardio:
            open.showWkLogCardioForDate(tdDate);
            break;
        case Kind::Pro:
            open.showWkLogProForDate(tdDate);
            break;
        case Kind::Muscle: {
            const IdNameTag& muscle = muscleAt(section, row);
            // The muscle's log opens with the same period and rule that its count was made with.
            if (muscle.tag > 0)
                open.showExLogForMuscle(timePeriodStart_, timePeriodEnd_, muscle.idn, moreForMs_);
            break;
        }
    }
}

void WkLogDatesLogic::newLog() {
    ctx_.open.routines.forgetRoutine();
    ctx_.open.exlib.exLoadIdn(0, 0);
    ctx_.open.exlog.showExLogOptionsForSchDay(nullptr, 0, 0);
}

// ---------------------------------------------------------------- deleting

void WkLogDatesLogic::setEditing(bool editing) {
    // Setting the same value again does nothing, so the deletions are written once, on the change
    // from editing to not editing.
    if (reportType_ != kDays || editing == editing_) return;
    editing_ = editing;
    if (!editing) writeDeletions();
}

bool WkLogDatesLogic::canDelete(int section, int row) const {
    return !readOnly_ && reportType_ == kDays && kindAt(section, row) == Kind::Day;
}

bool WkLogDatesLogic::deleteRow(int row) {
    // canDelete makes sure that the entry is a day, which std::get below relies on, as it throws
    // for a month.
    if (!canDelete(0, row) || row >= tableCount()) return false;
    const auto at = table_.begin() + row;
    // Stored before the erase, since its date is needed when the deletion is written: at once
    // after a swipe, or at the end of editing.
    tableDeleted_.push_back(std::get<std::shared_ptr<LogDay>>(*at));
    table_.erase(at);
    if (!editing_) writeDeletions();
    return true;
}

// Deletes the waiting days from the log and then reads the list again. With nothing waiting only
// the loop is skipped; the sync and the reload still run.
void WkLogDatesLogic::writeDeletions() {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    const RoutinesState& routines = ctx_.open.routines.state();
    std::optional<double> logging;
    if (ctx_.open.routines.wkIsLogging()) {
        try {
            // The date of the running session stands before the first semicolon: "1234.5;x" gives
            // 1234.5, and without a semicolon the whole text is tried. Text that is no number
            // leaves logging empty, and the resume entry is then kept.
            logging = std::stod(routines.lastWkNavData.substr(0, routines.lastWkNavData.find(';')));
        } catch (const std::exception&) {
        }
    }
    for (const auto& day : tableDeleted_) {
        // The home screen no longer offers to resume a session that is gone.
        if (logging && *logging == day->date) ctx_.open.routines.forgetResumeEntry();
        kv->log().exlogELDayDelete(day->date);
    }
    tableDeleted_.clear();
    ctx_.web.hkSyncWorkouts();
    ctx_.open.routines.schLoadIfNeeded();
    // Set here so that the reload happens in any case. reloadIfNeeded clears it again, which
    // spares the list a second reading when it next appears.
    needReload_ = true;
    reloadIfNeeded();
}

// ---------------------------------------------------------------- reloading

void WkLogDatesLogic::reload() {
    // Loading and expanding are passed in as callbacks, so both are finished before initTableData
    // flattens the months.
    LogMonthRows::reload(
        year_.months(), selectedMonth_, [this] { loadYear(); },
        [this](int number) { expandMonth(number); });
    initTableData();
}

bool WkLogDatesLogic::reloadIfNeeded() {
    if (!needReload_) return false;
    // Cleared before the reload, so a change reported while it runs is kept for the next time.
    needReload_ = false;
    reload();
    return true;
}

bool WkLogDatesLogic::actionEnabled() const {
    return reportType_ == kDays && !year_.empty() && !editing_;
}

// Finds the row of the session the list was opened for. The date is given up even when no row
// matches, but in muscles mode it is kept for later. Only days of open months are in the table,
// and the constructor opens the month of this date.
std::optional<int> WkLogDatesLogic::takeInitialRow() {
    if (reportType_ != kDays || initialDate_ == 0) return std::nullopt;
    const double date = initialDate_;
    initialDate_ = 0;
    for (int row = 0; row < tableCount(); ++row)
        if (const LogDay* d = dayAt(row); d && d->date == date) return row;
    return std::nullopt;
}
