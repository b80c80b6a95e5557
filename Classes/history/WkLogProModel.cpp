/*
 * Collects the training days of the period that pass two filters, the session number and the
 * routine-day rows, and renders them as one HTML page. Taking over the dialog only replaces the
 * filters; logDays_ keeps the earlier days until load() runs, so html() has to come after it.
 * Links tapped on the page open an exercise's history or the totals.
 */
#include "Classes/history/WkLogProModel.h"

#include <algorithm>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"

WkLogProModel::WkLogProModel(const KVScreenContext& context)
    : WkLogReportModel(context, {"Kalvora_PRO_Stats_%@.html", "Kalvora PRO stats for %@.",
                                 "export_prostats.txt"}) {
    logDays_.reserve(7);
}

void WkLogProModel::takeDialog(fnd::AbsTime from, fnd::AbsTime to, int maxdays,
                               const PeriodWksModel::Rows& rows,
                               const std::array<bool, 4>& sessions) {
    setPeriod(from, to, maxdays);
    ldayUids_ = rows;
    ses_ = sessions;
}

bool WkLogProModel::keeps(const ELDay& day) const {
    if (ldayUids_.empty()) return true;
    const auto row = std::find_if(ldayUids_.begin(), ldayUids_.end(),
                                  [&day](const auto& r) { return r->idn == day.uid; });
    // Once there are rows, a day whose uid is in none of them is dropped, just like one whose row
    // has tag 0.
    return row != ldayUids_.end() && (*row)->tag != 0;
}

void WkLogProModel::load() {
    logDays_.clear();
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    const auto [from, to] = keyRange();
    ExerciseBuffer exercises;
    for (const fnd::AbsTime key : kv->log().exlogELDatesFromDate(from, to)) {
        const int session = ELDay::sessionNumForDateTime(key);
        // Sessions 1 to 4 use ses_[0] to ses_[3]; the range is tested first, so a number such as 0
        // or 5 skips the key and never indexes the array.
        if (session < 1 || session > 4 || !ses_[static_cast<size_t>(session - 1)]) continue;
        auto day = kv->log().exlogELDay(key, &exercises);
        if (day && keeps(*day)) logDays_.push_back(std::move(day));
    }
}

std::string WkLogProModel::html(bool onScreen) const {
    if (logDays_.empty()) return noSessionsPage(onScreen);
    std::string page;
    page.reserve(onScreen ? 1024 : 10240);
    ctx_.open.history.makeWkDayLogHtml(page, onScreen, onScreen, 0, 1, logDays_, 10, true, false);
    return page;
}

bool WkLogProModel::followLink(const std::vector<std::string>& parts) {
    const std::string& what = parts[1];
    if (what == "mv") {
        // In a link such as "end:mv:0:57" the exercise id is the fourth part, "57"; with fewer
        // parts no screen opens.
        if (parts.size() < 4) return false;
        return openExHistory(parts[3]);
    }
    if (what == "wktm" || what == "wkcal" || what == "wkwgt") {
        openTotals(what == "wktm" ? 0 : what == "wkcal" ? 1 : 2);
        return true;
    }
    return false;
}

void WkLogProModel::openTotals(int dataType) {
    if (ctx_.open.history.state().lastExHistoryViewType == 1)
        ctx_.open.history.showWkTimeDates(tmFrom(), dataType);
    else
        ctx_.open.history.showWkTimeChartForType(dataType);
}
