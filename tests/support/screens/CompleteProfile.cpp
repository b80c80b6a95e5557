/*
 * Fills in the user's slot in memory and stores the two body values as measurements, then has the
 * log reckon its profile, which comes last so that both values are already stored.
 */
#include "tests/support/screens/CompleteProfile.h"

#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"

namespace kvtest {

void completeProfile(KVModel& kv, KVPrefs::UserSlots& slots, int fileId, int lang) {
    // A slot that exists keeps its other fields; age and gender alone are overwritten.
    auto& slot = slots[static_cast<std::size_t>(fileId)];
    if (!slot) slot = std::make_shared<KVUserInfo>(fileId);
    slot->age = 30;
    slot->gender = 0;
    // The numbers are metric in either language: 80 and 180 are set alike, and the units field
    // alone differs.
    for (const auto& [idn, val] : {std::pair{0, 80.0}, std::pair{15, 180.0}}) {
        auto msr = Msr::msrWithIdn(idn);
        msr->date = MsrProfile::kProfileDate;
        msr->val = val;
        msr->units = lang == 0 ? 0 : 1;
        kv.measurements().msrSave(*msr);
    }
    // As the profile's writers do: the file keeps the profile its figures are reckoned with.
    kv.log().exlogReckonProfile();
}

}  // namespace kvtest
