#include "Classes/context/KVDateFormats.h"

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/DateFormatter.h"

KVDateFormats KVDateFormats::current() {
    using Style = fnd::DateFormatter::Style;
    KVDateFormats f;
    f.fmtDtShort = fnd::DateFormatter::withStyles(Style::Short, Style::None).pattern();
    f.fmtDtShortNoYear = WsUtils::dateFormatRemoveYear(f.fmtDtShort);
    const auto medium = fnd::DateFormatter::withStyles(Style::Medium, Style::None).pattern();
    f.fmtDtMedNoYear = WsUtils::dateFormatRemoveYear(medium);
    f.fmtDtWdMed = "EEE, " + medium;
    f.fmtTmShort = fnd::DateFormatter::withStyles(Style::None, Style::Short).pattern();
    return f;
}
