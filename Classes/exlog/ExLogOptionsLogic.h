#pragma once

#include <cstdint>
#include <string>

class KVModel;

// The rules of the start-of-log options: the chosen day and session, whether that session is
// already logged, and the session key the log opens for.
class ExLogOptionsLogic {
  public:
    // `sessionNum` outside 1 to 4 counts as 1; the day starts as today.
    ExLogOptionsLogic(KVModel* kv, double today, double scheduledDate, int32_t sessionNum);

    double today() const { return today_; }
    double scheduledDate() const { return scheduledDate_; }
    bool hasSchedule() const { return scheduledDate_ != 0; }
    int32_t sessionNum() const { return sessionNum_; }
    double date() const { return date_; }

    void setDate(double date);
    void setSessionNum(int32_t n);
    void logOnSchedule() { setDate(scheduledDate_); }
    void logToday() { setDate(today_); }

    // Local midnight plus (session - 1) hours of the chosen day.
    double tmLog() const;
    bool isDuplicateDate() const { return isDuplicateDate_; }
    // "WarnOverLog" when the session is already logged, else "NewLog".
    std::string statusKey() const { return isDuplicateDate_ ? "WarnOverLog" : "NewLog"; }

  private:
    void refresh();

    KVModel* kv_;
    double today_;
    double scheduledDate_;
    int32_t sessionNum_;
    double date_;
    bool isDuplicateDate_ = false;
};
