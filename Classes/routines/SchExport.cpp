/*
 * Turns a schedule's planned sessions into log days and has them written as one page. write first
 * makes sure a user file is open, then hands the result of logDays to WkExport and copies the
 * written file's path, name and description into the request. logDays goes through the days in
 * order and through the four session slots of each, so the page follows the same order.
 */
#include "Classes/routines/SchExport.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/routines/WkExport.h"

std::vector<std::shared_ptr<ELDay>> SchExport::logDays(const Schedule& schedule) {
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return {};
    const double today = kv->tdDate();
    ExLogDefaults defaults(*kv, ctx_.data, ctx_.ui.lang() == 0 ? 0 : 1);
    std::vector<std::shared_ptr<ELDay>> days;
    for (size_t i = 0; i < schedule.orderedDays.size(); ++i) {
        const auto& day = schedule.orderedDays[i];
        if (!day) continue;
        for (int s = 0; s < 4; ++s) {
            // Slots without a routine day, whose day is not found or which get no date are skipped
            // one by one; the day's other slots still count.
            const int uid = day->wdUids()[s];
            if (uid == 0) continue;
            const auto wkDay = kv->routines().wkDayByUidCached(uid);
            if (!wkDay) continue;
            const auto date = schedule.dateForDayInd(static_cast<int32_t>(i), today);
            if (!date) continue;
            auto logDay = std::make_shared<ELDay>();
            // A day earlier this week is planned as of today: its values are today's.
            defaults.initWithWkDay(*logDay, *wkDay, std::max(*date, today));
            // The key takes the planned date even where the values were filled as of today. Slots
            // count from 0 and sessions from 1, so slot 2 is keyed as session 3.
            logDay->setDate(ELDay::dateTimeForDate(*date, s + 1));
            days.push_back(std::move(logDay));
        }
    }
    return days;
}

bool SchExport::write(const Schedule& schedule, KVExportRequest& request) {
    if (ctx_.data.kv() == nullptr) return false;
    const auto file = WkExport(ctx_).writeDaysPage(
        logDays(schedule), "export_sch_wks.txt",
        {"", "Kalvora_Scheduled_Workouts.html", "Kalvora Scheduled Workouts"}, request.fromMe);
    // The request is filled only after a successful write, so a failure leaves it as it came.
    if (!file) return false;
    request.filePath = file->path;
    request.fileName = file->name;
    request.fileDescr = file->descr;
    return true;
}
