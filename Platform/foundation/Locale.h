#pragma once

#include <string>

namespace fnd {

// The process-wide current locale, named by an ICU locale id ("en_US", "de_DE"). It starts as
// the host's default locale; tests and the application may replace it. Safe from any thread.
class Locale {
  public:
    // Posted on the default NotificationCenter, on the calling thread, when setCurrent changes
    // the locale.
    static constexpr const char* kCurrentLocaleDidChange = "CurrentLocaleDidChange";

    static std::string current();
    // Returns false (and logs) for an id without a language; the current locale is then kept.
    static bool setCurrent(const std::string& id);
    // The language part of an id ("de" of "de_DE").
    static std::string languageOf(const std::string& id);
};

}  // namespace fnd
