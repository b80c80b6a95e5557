#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// While alive, takes every logged line instead of stderr; for tests. Captures nest: the
// innermost one receives the lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some captured line contains `fragment`.
    bool contains(std::string_view fragment) const;
    void clear();

    // Hands a logged line to the innermost capture; false when none is alive.
    static bool deliver(const std::string& line);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace fnd
