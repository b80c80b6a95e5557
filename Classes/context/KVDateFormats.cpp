/*
 * Asks the platform's formatter for the current locale's patterns and gathers them in one value,
 * which keeps what it was given until current() is called again.
 */
#include "Classes/context/KVDateFormats.h"

#include "Platform/foundation/DateFormatter.h"

KVDateFormats KVDateFormats::current() {
    using Style = fnd::DateFormatter::Style;
    const auto skeleton = [](const char* fields) {
        return fnd::DateFormatter::withTemplate(fields).pattern();
    };
    KVDateFormats f;
    f.fmtDtShort = fnd::DateFormatter::withStyles(Style::Short, Style::None).pattern();
    f.fmtDtShortNoYear = skeleton("Md");
    f.fmtDtWdShort = skeleton("yMdEEE");
    f.fmtDtWdShortNoYear = skeleton("MdEEE");
    f.fmtDtWdMed = skeleton("yMMMEd");
    f.fmtDtWdMedNoYear = skeleton("MMMEd");
    f.fmtDtMedNoYear = skeleton("MMMd");
    f.fmtTmShort = fnd::DateFormatter::withStyles(Style::None, Style::Short).pattern();
    // In an ICU skeleton j stands for the locale's preferred hour cycle, 12 or 24 hours.
    f.fmtDtWdShortTm = skeleton("yyMdEjm");
    return f;
}
