#pragma once

#include <string>
#include <vector>

#include "Classes/context/KVPrefsStruct.h"

namespace kvtest {

// What must hold of the five timer slots whatever a test did: each slot's length is a length a
// person can set (0 to a day; two days on the workout clock's slot) or a marker the program
// gives it (the stopwatch's; on the heart-rate clock's slot, the clock's), its lap count is not
// negative, and a slot that runs started at a time. Each broken rule is one line naming the slot.
std::vector<std::string> timerSlotProblems(const KVTimerSlots& slots);

// Each problem a test failure.
void expectTimerSlotsHold(const KVTimerSlots& slots);

}  // namespace kvtest
