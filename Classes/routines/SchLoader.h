#pragma once

#include <cstdint>

class KVModel;
struct RoutinesState;

// Keeps the routines' state's schedule as the open file holds it: loads it when none is loaded or
// routines or schedules were written since it was read (as the file announces), else refreshes
// only its last dates when logs were written since.
class SchLoader {
  public:
    // `kv` may be null while no user file is open: then nothing loads and the schedule is stale.
    void loadIfNeeded(RoutinesState& state, KVModel* kv, int firstWeekday);
    // The schedule must be reloaded before it is shown next.
    bool stale(const KVModel* kv) const;
    // Logs were written since the schedule's last dates were read.
    bool datesStale(const KVModel* kv) const;
    // The schedule loads again when next asked for (a new day, locale or user file).
    void forget();

  private:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    // The changes of routines and schedules, and of logs, that the loaded schedule has seen.
    std::uint64_t routinesSeen_ = kNever;
    std::uint64_t logsSeen_ = kNever;
};
