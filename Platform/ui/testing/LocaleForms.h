#pragma once

#include <string>

namespace ui::testing {

// The forms a locale writes dates and numbers in, and whether a drawn text keeps to them: a
// short date with the locale's separator and its fields in the locale's order (a month is at
// most 12), a fraction with the locale's decimal separator, and no number standing alone with
// a leading zero ("00"; a clock's minutes and a date's day keep theirs).
class LocaleForms {
  public:
    explicit LocaleForms(const std::string& localeId);

    // What of the text is not in the locale's forms ("\"5/4\" is not a date of de_DE"); empty
    // when all is.
    std::string misformed(const std::string& text) const;

  private:
    std::string locale_;
    char dateSeparator_ = '/';
    bool monthFirst_ = true;
    bool yearFirst_ = false;
    char decimal_ = '.';
    char grouping_ = ',';
};

}  // namespace ui::testing
