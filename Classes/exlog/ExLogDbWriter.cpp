/*
 * Passes a day's change to the log store and reports whether it was written.
 */
#include "Classes/exlog/ExLogDbWriter.h"

#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"

bool ExLogDbWriter::write(CDay& day, const ExLogDayChange& change) {
    auto* el = dynamic_cast<ELDay*>(&day);
    // Having nothing to write counts as success.
    if (!el || el->date == 0 || change.empty()) return true;
    const bool written = kv_.log().exlogSaveDayChange(*el, change);
    // Runs after the store call whatever its result, and only for changes that include headers.
    if (change.writesHeaders() && headerWritten_) headerWritten_();
    return written;
}

bool ExLogDbWriter::reckons(const CDay& day) const {
    const auto* el = dynamic_cast<const ELDay*>(&day);
    return el && el->date != 0;
}
