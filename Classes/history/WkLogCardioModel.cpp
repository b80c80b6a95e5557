/*
 * Gathers the period's cardio days into one statistics object in load() and renders the page from
 * it in html(), which reads nothing from the log itself.
 */
#include "Classes/history/WkLogCardioModel.h"

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"

WkLogCardioModel::WkLogCardioModel(const KVScreenContext& context)
    : WkLogReportModel(context, {"Kalvora_Cardio_Stats_%@.html", "Kalvora Cardio stats for %@.",
                                 "export_carstats.txt"}) {}

void WkLogCardioModel::load() {
    cs_ = CardioStats();
    cs_.tmFrom = tmFrom();
    cs_.tmTo = tmTo();
    anySession_ = false;
    KVModel* kv = ctx_.data.kv();
    // With no database the statistics still carry the period's dates, and anySession_ stays false.
    if (!kv) return;
    const auto [from, to] = keyRange();
    anySession_ = !kv->log().exlogELDatesFromDate(from, to).empty();
    // Declared outside the loop, so the buffer outlives each day that is read through it.
    ExerciseBuffer exercises;
    for (const fnd::AbsTime key : kv->log().exlogELCarDatesFromDate(from, to)) {
        const auto day = kv->log().exlogELCarDay(key, &exercises);
        cs_.processLogDay(day.get());
    }
    cs_.processEnd();
}

std::string WkLogCardioModel::html(bool onScreen) const {
    // Sessions without a cardio move are no reason to tell the person how to log one.
    if (cs_.exStats.empty())
        return noSessionsPage(onScreen, anySession_ ? "wkLogNoCardio" : "wkLogNoSessions");
    std::string page;
    page.reserve(onScreen ? 1024 : 10240);
    ctx_.open.history.makeCardioLogHtml(page, onScreen, onScreen ? 1 : 3, cs_);
    return page;
}

bool WkLogCardioModel::followLink(const std::vector<std::string>& parts) {
    // The third part is what openExHistory receives: with "ex" second and "12" third, 12 is passed
    // on; without a third part the link is refused.
    if (parts[1] != "ex" || parts.size() < 3) return false;
    return openExHistory(parts[2]);
}
