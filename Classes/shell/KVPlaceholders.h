#pragma once

#include <string>
#include <vector>

// The operations of subsystems that are not built yet, as the application object calls them:
// each call is recorded.
class KVPlaceholders {
  public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };

    void record(std::string name, std::vector<std::string> args = {});
    // A date or other number as a recorded argument: its whole part.
    static std::string wholeArg(double v);
    const std::vector<Call>& calls() const { return calls_; }
    // The calls of that name, in order.
    std::vector<Call> callsNamed(const std::string& name) const;
    void clear() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
};
