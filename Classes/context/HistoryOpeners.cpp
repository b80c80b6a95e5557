/*
 * Each setter assigns one field of the preferences record that writablePrefs() returns by
 * reference; none of them saves the record or refreshes a screen.
 */
#include "Classes/context/HistoryOpeners.h"

#include "Classes/context/KVPrefsStruct.h"

void HistoryOpeners::setDayDetailed(bool more) {
    writablePrefs().wkHistDayMore = more;
}

void HistoryOpeners::showDayMuscles(bool shown) {
    writablePrefs().wkShowMss = shown;
}

void HistoryOpeners::setStatsCompared(bool yes) {
    writablePrefs().srvStatsOn = yes ? 1 : 0;
}

void HistoryOpeners::setStatsDetail(int level) {
    writablePrefs().srvStatsMore = level;
}
