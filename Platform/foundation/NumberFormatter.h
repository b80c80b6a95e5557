#pragma once

#include <memory>
#include <string>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DecimalFormat;
U_NAMESPACE_END

namespace fnd {

// Locale-dependent decimal numbers: separators, digit grouping and fraction digits.
// Not thread-safe.
class NumberFormatter {
  public:
    // The current locale's decimal format.
    NumberFormatter();
    explicit NumberFormatter(const std::string& localeId);

    NumberFormatter(const NumberFormatter& other);
    NumberFormatter& operator=(const NumberFormatter& other);
    NumberFormatter(NumberFormatter&&) noexcept;
    NumberFormatter& operator=(NumberFormatter&&) noexcept;
    ~NumberFormatter();

    std::string decimalSeparator() const;
    std::string groupingSeparator() const;
    void setMinimumFractionDigits(int digits);
    void setMaximumFractionDigits(int digits);
    void setUsesGrouping(bool on);
    std::string format(double value) const;

  private:
    std::unique_ptr<icu::DecimalFormat> format_;
};

}  // namespace fnd
