#pragma once

#include <memory>
#include <string>
#include <variant>

#include "Classes/entities/DatedVals.h"
#include "Classes/entities/LogDayFlags.h"

class ELDay;
class Msr;
class WMove;

// One dated row of a log list: the entry it stands for (chosen by the list: a session header,
// a logged move, a measurement or a measurement log entry; none when the list found no entry for
// the date) and the exercise-type flags of its session.
class LogDay {
  public:
    using Data = std::variant<std::monostate, std::shared_ptr<ELDay>, std::shared_ptr<WMove>,
                              std::shared_ptr<Msr>, DatedVals>;

    double date = 0;
    Data data;
    // The name of the session's first move, read for lists that name a session without a
    // title by it; empty otherwise.
    std::string firstMove;

    // The session header the row stands for; null when it stands for anything else.
    const ELDay* session() const {
        const auto* d = std::get_if<std::shared_ptr<ELDay>>(&data);
        return d ? d->get() : nullptr;
    }
    // The measurement log entry the row stands for; null when it stands for anything else.
    const DatedVals* loggedValue() const { return std::get_if<DatedVals>(&data); }

    const LogDayFlags& flags() const { return flags_; }
    void setFlags(const LogDayFlags& flags) { flags_ = flags; }

  private:
    LogDayFlags flags_;
};
