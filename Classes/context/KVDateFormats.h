#pragma once

#include <string>

// The current locale's date and time formats, as patterns for a date formatter; the application
// reads them again when the locale changes. Each is the locale's own pattern for its fields (an
// ICU skeleton), never parts joined here: the locale decides the order, the separators and
// where the weekday stands ("Fri, Dec 18, 2026", "2026年12月18日(金)").
struct KVDateFormats {
    // Short date, and the same without the year.
    std::string fmtDtShort, fmtDtShortNoYear;
    // Short date with the weekday, and the same without the year.
    std::string fmtDtWdShort, fmtDtWdShortNoYear;
    // Medium date with the weekday, and the same without the year.
    std::string fmtDtWdMed, fmtDtWdMedNoYear;
    std::string fmtDtMedNoYear;
    // Short time.
    std::string fmtTmShort;
    // Short date with the weekday and the short time.
    std::string fmtDtWdShortTm;

    // The formats of the current locale.
    static KVDateFormats current();
};
