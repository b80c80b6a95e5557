#pragma once

#include <string>

// The current locale's date and time formats, as patterns for a date formatter; the application
// reads them again when the locale changes.
struct KVDateFormats {
    // Short date, and the same without the year.
    std::string fmtDtShort, fmtDtShortNoYear;
    // Medium date with the weekday before it.
    std::string fmtDtWdMed;
    std::string fmtDtMedNoYear;
    // Short time.
    std::string fmtTmShort;

    // The formats of the current locale.
    static KVDateFormats current();
};
