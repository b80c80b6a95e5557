#include "Classes/exlog/ExLogDbWriter.h"

#include "Classes/context/SessionReckoning.h"
#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"

LogStore::SessionReckoner ExLogDbWriter::reckoner() const {
    return SessionReckoning::reckoner(kv_, [&kv = kv_, &data = data_](double date) {
        return SessionReckoning::personOnDate(kv, data, date);
    });
}

bool ExLogDbWriter::write(CDay& day, const ExLogDayChange& change) {
    auto* el = dynamic_cast<ELDay*>(&day);
    if (!el || el->date == 0 || change.empty()) return true;
    const bool written = kv_.log().exlogSaveDayChange(*el, change, reckoner());
    if (change.writesHeaders() && headerWritten_) headerWritten_();
    return written;
}
