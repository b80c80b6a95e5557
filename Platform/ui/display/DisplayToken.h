#pragma once

#include <string>
#include <string_view>

namespace ui {

// The secret that a display's address carries, so that only whoever was shown the address can
// look at and drive the application.
class DisplayToken {
  public:
    // 128 random bits as lowercase hex; empty when the system has no randomness to give.
    static std::string generate();
    // Compares in time that depends only on the lengths, so a guess learns nothing from timing.
    static bool matches(std::string_view given, std::string_view expected);
};

}  // namespace ui
