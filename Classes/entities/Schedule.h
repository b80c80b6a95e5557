#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Classes/entities/SchDay.h"

// A training schedule: a weekly plan (rows of 7 weekdays, possibly several weeks) or a cyclic
// plan (stype 1). Weekdays are 1 Sunday to 7 Saturday; days are stored Sunday-first and shown
// from `firstWeekday`.
class Schedule {
  public:
    int32_t idn = 0;
    int32_t stype = 0;
    std::vector<int32_t> wkIds;
    std::vector<std::shared_ptr<SchDay>> orderedDays;
    bool xmarkOffDays = true;

    Schedule();
    static std::shared_ptr<Schedule> withProps(const nlohmann::json& dic);

    int32_t firstWeekday() const { return firstWeekday_; }
    // Reorders the day list from the old first weekday to the new one.
    void setFirstWeekday(int32_t weekday);

    std::shared_ptr<Schedule> copy() const;
    bool empty() const;
    bool hasWkIdn(int32_t wkIdn) const;
    void setLength(int32_t dayCount);
    char getLetterOfDay(int32_t dayNum) const;
    void removeOffDays();
    int32_t countWkDays() const;

    int32_t lastDayIndBeforeDate(double time) const;
    int32_t dayIndForToday(double today) const;
    // The date of a day as seen from today; none for an index that names no day.
    std::optional<double> dateForDayInd(int32_t dayInd, double today) const;
    int32_t schRowToWeekDay(int64_t row) const;
    int32_t schWeekDayToRow(int32_t weekday) const;
    std::vector<std::shared_ptr<SchDay>> schOrderedDays() const;

    nlohmann::json propsToDic() const;
    void propsFromDic(const nlohmann::json& dic);
    std::string toString() const;

  private:
    bool isCyclic() const { return stype == 1; }

    int32_t firstWeekday_ = 1;
};
