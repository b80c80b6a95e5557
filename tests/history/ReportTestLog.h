#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Workout.h"
#include "tests/history/WkLogTestLog.h"

namespace kvtest {

// Sessions of routine days, and the routines, written into a test's user file.
class ReportTestLog : public WkLogTestLog {
  public:
    explicit ReportTestLog(KVModel& kv) : WkLogTestLog(kv), kv_(kv) {}

    // A custom routine of days with these titles; the days' uids are `firstUid` and up.
    void routine(int idn, const std::string& name, const std::vector<std::string>& days,
                 int firstUid) {
        Workout wk;
        wk.idn = idn;
        wk.name = name;
        for (size_t i = 0; i < days.size(); ++i) {
            auto day = std::make_shared<CDay>(&wk);
            day->uid = firstUid + static_cast<int>(i);
            day->title = days[i];
            day->moves.emplace();
            wk.days.push_back(day);
        }
        EXPECT_TRUE(kv_.routines().wkSave(wk));
        kv_.routines().loadWkHeaders();
    }

    // A session of the routine day `uid` (0 none); its key, 0 when it was not stored.
    double session(double midnight, int number, int types, int uid, const std::string& title = "",
                   const std::string& subtitle = "") {
        const double key = log(midnight, number, types, title);
        auto day = kv_.log().exlogELDay(key, nullptr);
        if (!day) return 0;
        day->uid = uid;
        day->subtitle = subtitle;
        return kv_.log().exlogELDayReplace(*day) ? key : 0;
    }

  private:
    KVModel& kv_;
};

}  // namespace kvtest
