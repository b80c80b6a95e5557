#pragma once

#include "Classes/context/KVPrefs.h"

class KVModel;

namespace kvtest {

// Gives the open user file a complete profile, so that the exercise log opens without asking
// for it: age 30 and male in the file's slot (made, not enabled, when missing), and 80 kg and 180
// cm as profile values in the language's usual units (imperial for English, index 0).
void completeProfile(KVModel& kv, KVPrefs::UserSlots& slots, int fileId, int lang);

}  // namespace kvtest
