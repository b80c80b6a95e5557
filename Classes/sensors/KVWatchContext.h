#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Schedule;
class Workout;

// The application context the phone publishes to the watch: the logged day on screen ("eld"),
// the schedule ("sch") with the headers of the routine days it names ("swks"), the five timers
// ("tmr"), a sequence number ("id") and the extras asked for. It is sent only when it differs
// from the last one either side sent.
class KVWatchContext {
  public:
    struct Texts {
        std::string eld, sch, swks, tmr;
    };

    // The headers' dictionaries of the routine days the schedule's days name in their four
    // slots, in that order, each day once; a one-day routine's header carries the routine's
    // name and no subtitle, others the day's title and the routine's name.
    static std::string swks(const Schedule& schedule,
                            const std::vector<std::shared_ptr<Workout>>& routines);

    // The context to send after the last one sent and the last one received, or nothing: with
    // {"auto": non-zero} in the extras, and when neither the texts nor the extras changed
    // unless {"resend": non-zero} asks for it.
    static std::optional<nlohmann::json> build(const nlohmann::json& sent,
                                               const nlohmann::json& received,
                                               const nlohmann::json& extras, const Texts& texts);
};
