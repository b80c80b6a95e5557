/*
 * Holds the chosen day and session and looks up again, after each accepted change, whether that
 * session is already logged.
 */
#include "Classes/exlog/ExLogOptionsLogic.h"

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"

ExLogOptionsLogic::ExLogOptionsLogic(KVModel* kv, double today, double scheduledDate,
                                     int32_t sessionNum)
    : kv_(kv),
      today_(today),
      scheduledDate_(scheduledDate),
      sessionNum_(sessionNum >= 1 && sessionNum <= 4 ? sessionNum : 1),
      date_(today) {
    refresh();
}

void ExLogOptionsLogic::setDate(double date) {
    date_ = date;
    refresh();
}

void ExLogOptionsLogic::setSessionNum(int32_t n) {
    // An invalid number leaves the previous session and its status as they were.
    if (n < 1 || n > 4) return;
    sessionNum_ = n;
    refresh();
}

double ExLogOptionsLogic::tmLog() const {
    return ELDay::dateTimeForDate(date_, sessionNum_);
}

void ExLogOptionsLogic::refresh() {
    // Without a model no session counts as logged.
    isDuplicateDate_ = kv_ && kv_->log().exlogExistsForDate(tmLog(), 0);
}
