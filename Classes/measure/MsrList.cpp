/*
 * Passes list and body weight requests on to the measurement store of the open model. The model is
 * asked for on each call and not kept, so a switch to another one takes effect at once; without a
 * model, reads give an empty list or 0 and saving gives false.
 */
#include "Classes/measure/MsrList.h"

#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/entities/WsTexts.h"

const MsrList::Entries& MsrList::msrInfos() {
    // Static because the function returns a reference, which must outlive the call.
    static const Entries kNone;
    KVModel* kv = data_.kv();
    return kv != nullptr ? kv->measurements().msrInfos() : kNone;
}

bool MsrList::saveMsrInfos(Entries entries) {
    KVModel* kv = data_.kv();
    return kv != nullptr && kv->measurements().msrInfosSave(std::move(entries));
}

std::shared_ptr<MsrInfo> MsrList::msrInfoByIdn(int idn) {
    for (const auto& entry : msrInfos())
        if (entry->kvmsr() == idn) return entry;
    auto entry = std::make_shared<MsrInfo>(idn, false, false, false, false, false);
    entry->defName = WsTexts::getMsrDefName(idn);
    entry->name = entry->defName;
    return entry;
}

double MsrList::cachedBdyWgtForDt(double date) {
    KVModel* kv = data_.kv();
    return kv ? MsrProfile::cachedBdyWgtForDt(kv->measurements().bodyWeights(), date) : 0;
}
