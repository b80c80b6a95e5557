/*
 * Reads the session headers of one year, groups them by month and flattens the months and their
 * open days into numbered rows. loadYear fills rawLog_ and months_, expand opens a month from
 * rawLog_, and initTableData turns the result into table_. The row methods answer from table_, so
 * initTableData has to follow each change to months_. A change in the log only sets a flag, and
 * the reading waits until reloadIfNeeded is called.
 */
#include "Classes/history/WkTimeDatesLogic.h"

#include <algorithm>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/history/WkTimeValues.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"

// Without a data model no change is listened for, the lists stay empty and the weight unit stays
// at 1.
WkTimeDatesLogic::WkTimeDatesLogic(const KVScreenContext& context, double initialDate, int dataType)
    : ctx_(context), dataType_(dataType), initialDate_(initialDate) {
    if (KVModel* kv = ctx_.data.kv()) {
        wgtunit_ = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
        // A log written anywhere, or a new day, is read again when the table shows next.
        changesHeard_ = kv->changes().listen({DataChange::Kind::Logs, DataChange::Kind::Day},
                                             [this](const DataChange&) { needReload_ = true; });
    }
    const auto shown =
        fnd::Calendar::current().components(initialDate != 0 ? initialDate : fnd::mainLoop().now());
    selectedYear_ = shown.year;
    selectedMonth_ = shown.month;
    loadYear();
    // If the wanted month is not in the list, the last one listed is opened instead; with an empty
    // list the number is kept.
    if (!month(selectedMonth_) && !months_.empty()) selectedMonth_ = months_.back()->month;
    expand(selectedMonth_);
    initTableData();
}

// The sessions are kept as a member because expand takes a month's days from them later.
void WkTimeDatesLogic::loadYear() {
    KVModel* kv = ctx_.data.kv();
    rawLog_ =
        kv ? kv->log().exlogELDayHdrsForYear(selectedYear_) : std::vector<std::shared_ptr<ELDay>>{};
    months_ = LogMonthRows::monthsWithEntries(selectedYear_, false, rawLog_);
}

LogMonth* WkTimeDatesLogic::month(int number) const {
    return LogMonthRows::find(months_, number);
}

// Only a month that was opened gets past the first line, which is what allows month(number) to be
// dereferenced. The day flags are then read for that month alone, not for the whole year.
void WkTimeDatesLogic::expand(int number) {
    if (!LogMonthRows::expand(months_, number, rawLog_, false)) return;
    if (KVModel* kv = ctx_.data.kv()) kv->log().exlogDayFlags(*month(number)->days);
}

void WkTimeDatesLogic::initTableData() {
    table_.build(months_);
}

std::vector<std::string> WkTimeDatesLogic::legendNames() const {
    return WkTimeValues::legendNames(dataType_, wgtunit_);
}

// A row that is not a month counts as a day, so dayAt can still be null for it.
WkTimeDatesLogic::Kind WkTimeDatesLogic::kindAt(int row) const {
    return monthAt(row) ? Kind::Month : Kind::Day;
}

LogMonth* WkTimeDatesLogic::monthAt(int row) const {
    return table_.monthAt(row);
}

LogDay* WkTimeDatesLogic::dayAt(int row) const {
    return table_.dayAt(row);
}

WkTimeDatesLogic::DayTexts WkTimeDatesLogic::dayTexts(int row) const {
    DayTexts texts;
    const LogDay* day = dayAt(row);
    const ELDay* session = day ? day->session() : nullptr;
    if (!session) return texts;
    texts.dayOfMonth = fnd::DateFormatter::withPattern("d").format(day->date);
    texts.weekday = fnd::DateFormatter::withPattern("EEE").format(day->date);
    texts.title = session->title;
    texts.subtitle = session->subtitle;
    const double total = WkTimeValues::ttlVal(*session, dataType_, wgtunit_);
    texts.total = WkTimeValues::text(total, dataType_);
    // The rest is not stored but worked out: 500 calories with 120 of cardio leave 380. For lifted
    // weight both texts stay empty.
    if (dataType_ != 2) {
        const double cardio = WkTimeValues::carVal(*session, dataType_);
        texts.cardio = WkTimeValues::text(cardio, dataType_);
        texts.rest = WkTimeValues::text(total - cardio, dataType_);
    }
    return texts;
}

void WkTimeDatesLogic::switchYear(int segment) {
    if (segment == 0) --selectedYear_;
    if (segment == 2) ++selectedYear_;
    // The month can be opened only in the freshly read list, and the rows are built last from
    // both. selectedMonth_ is not changed, so the same month is tried again in each year stepped
    // to.
    loadYear();
    expand(selectedMonth_);
    initTableData();
}

bool WkTimeDatesLogic::select(int row) {
    if (LogMonth* m = monthAt(row)) {
        // Opening goes through expand, so the day flags are read here as well.
        LogMonthRows::toggle(*m, [this](int number) { expand(number); });
        initTableData();
        return true;
    }
    const LogDay* day = dayAt(row);
    if (!day) return false;
    ctx_.open.history.switchToWkLog(day->date);
    return true;
}

// The current data type goes along, so the screen opened is asked for the same values.
void WkTimeDatesLogic::switchTo(int segment) {
    if (segment == 0)
        ctx_.open.history.switchToWkTimeTableForType(dataType_);
    else if (segment == 1)
        ctx_.open.history.switchToWkTimeChartForType(dataType_);
}

bool WkTimeDatesLogic::reloadIfNeeded() {
    if (!needReload_) return false;
    // Cleared before the reading, so a change heard meanwhile still asks for another one.
    needReload_ = false;
    LogMonthRows::reload(
        months_, selectedMonth_, [this] { loadYear(); }, [this](int number) { expand(number); });
    initTableData();
    return true;
}

std::optional<int> WkTimeDatesLogic::takeInitialRow() {
    if (initialDate_ == 0) return std::nullopt;
    const double date = initialDate_;
    // Cleared before the search, so the date is used up whether or not a row is found.
    initialDate_ = 0;
    // Dates are compared exactly, so the initial date has to be the session's own. Only rows now
    // in the table are searched, which is why the constructor opens that month.
    for (int row = 0; row < rowCount(); ++row)
        if (const LogDay* d = dayAt(row); d && d->date == date) return row;
    return std::nullopt;
}
