#pragma once

#include <functional>
#include <string>
#include <vector>

// The operations of subsystems that are not built yet, as the application object calls them:
// each call is recorded, and the answers they would give can be set.
class KVPlaceholders {
  public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };

    void record(std::string name, std::vector<std::string> args = {});
    const std::vector<Call>& calls() const { return calls_; }
    // The calls of that name, in order.
    std::vector<Call> callsNamed(const std::string& name) const;
    void clear() { calls_.clear(); }

    // Data layer: the database must be upgraded, relocalised or given a new repetition limit.
    std::function<bool()> needUpdateDb_Lang_OrmReps = [] { return false; };
    // Data layer: the temporary copy of a routine being edited still exists.
    std::function<bool(int wkIdn)> wkTmpExists = [](int) { return false; };

  private:
    std::vector<Call> calls_;
};
