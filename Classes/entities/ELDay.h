#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/CDay.h"
#include "Classes/entities/HrValue.h"

class GpsCombo;

// One logged training session, keyed by local midnight of its day plus (n - 1) hours for
// session number n.
class ELDay : public CDay {
  public:
    double date = 0;
    std::string subtitle;
    // Schedule-day uid plus the slot (0 to 3) the session was logged from; 0 when none.
    int32_t sduid = 0;
    int32_t devuid = 0;
    std::vector<HrValue> hrVals;
    std::shared_ptr<GpsCombo> gpsData;
    double tmStart = 0;
    double tmEnd = 0;
    int32_t ttltm = 0;
    double ttlcal = 0;
    int32_t cartm = 0;   // duration of performed moves other than weights, seconds
    int32_t carcal = 0;  // their calories
    double ttlwgt = 0;
    double metWgt = 0;
    int32_t hkWkType = 0;
    int32_t hkLocType = 0;

    using CDay::CDay;

    // Sets the date of every move too.
    void setDate(double date);
    std::shared_ptr<WMove> addNewMoveWithExercise(std::shared_ptr<KVEx> ex) override;
    std::shared_ptr<ELDay> copy() const;
    bool hasPerformedMoves() const;

    static double dateTimeForDate(double date, int32_t sessionNum);
    static int32_t sessionNumForDateTime(double dateTime);
    void setDateTimeForDate(double date, int32_t sessionNum);
    int32_t sessionNum() const;

    // Average and maximum heart rate of the move from the session's samples; true when the
    // samples covered some time of it.
    bool calcHrForMove(WMove& move, int32_t secondsAlive) const;

    std::shared_ptr<WsELDay> ws() const override;
};
