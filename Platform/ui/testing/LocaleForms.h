#pragma once

#include <string>
#include <vector>

#include "Platform/ui/testing/LocaleDates.h"

namespace ui::testing {

// The forms a locale writes dates and numbers in, and whether a drawn text keeps to them: a
// date of figures in one of the locale's own numeric forms (its separators, its order of day,
// month and year, a month at most 12), a fraction with the locale's decimal separator, and no
// number standing alone with a leading zero ("00"; a clock's minutes and a date's day keep
// theirs); a date of words in one of the locale's patterns (LocaleDates); and no figure that
// no locale writes: "nan", "inf", an exponent ("1.8e+308"), a figure past 10^16 or of more
// than 15 significant figures.
class LocaleForms {
  public:
    explicit LocaleForms(const std::string& localeId);

    // What of the text is not in the locale's forms ("\"5/4\" is not a date of de_DE"); empty
    // when all is. A field's figures may keep a leading zero: a clock's seconds ("00") are
    // typed over as they stand.
    std::string misformed(const std::string& text, bool field = false) const;

  private:
    // A numeric date form: its fields ('d', 'M', 'y'), the digits each takes (0: one or two),
    // and the separators between them.
    struct Shape {
        std::string fields;
        std::vector<int> digits;
        std::string separators;
    };
    bool isDate(const std::vector<std::string>& fields, const std::string& separators) const;

    std::string locale_;
    LocaleDates dates_;
    std::vector<Shape> shapes_;
    char dateSeparator_ = '/';
    char decimal_ = '.';
    char grouping_ = ',';
};

}  // namespace ui::testing
