#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Time.h"
#include "Platform/foundation/TimeZone.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace fnd {

// Formats instants by an ICU date pattern ("dd.MM.yyyy", "EEE, MMM d") in a locale and zone.
// Not thread-safe.
class DateFormatter {
  public:
    enum class Style { None, Short, Medium, Long, Full };

    // The locale's own format for the given date and time styles (current locale and zone
    // unless given).
    static DateFormatter withStyles(Style dateStyle, Style timeStyle);
    static DateFormatter withStyles(Style dateStyle, Style timeStyle, const std::string& localeId,
                                    const TimeZone& zone);
    // An explicit pattern.
    static DateFormatter withPattern(const std::string& pattern);
    static DateFormatter withPattern(const std::string& pattern, const std::string& localeId,
                                     const TimeZone& zone);
    // The locale's best pattern for a skeleton of fields ("yMMMd", "jm"), in any order.
    static DateFormatter withTemplate(const std::string& skeleton);
    static DateFormatter withTemplate(const std::string& skeleton, const std::string& localeId,
                                      const TimeZone& zone);

    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;
    ~DateFormatter();

    std::string pattern() const;
    std::string format(AbsTime t) const;
    // The instant a whole text names by this pattern; nullopt when it does not fit.
    std::optional<AbsTime> parse(const std::string& text) const;
    // Short stand-alone weekday names, Sunday first ("Sun" .. "Sat" in English).
    std::vector<std::string> shortWeekdaySymbols() const;

  private:
    explicit DateFormatter(std::unique_ptr<icu::SimpleDateFormat> format);

    std::unique_ptr<icu::SimpleDateFormat> format_;
};

}  // namespace fnd
