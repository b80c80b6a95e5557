#include "Classes/exlog/ExLogPerson.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/sensors/KVHRZones.h"
#include "Platform/foundation/RunLoop.h"

ExLogPerson::ExLogPerson(const KVScreenContext& context) : ctx_(context) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    hrRest_ = KVHRZones::restRate(*kv);
    hrMax_ = KVHRZones::userMaxRate(*kv, ctx_.data, fnd::mainLoop().now());
}

int32_t ExLogPerson::msrSysDef() const {
    // Read when a move takes its defaults: the basic-statistics dialog this screen opens may
    // have just given the profile its units.
    KVModel* kv = ctx_.data.kv();
    if (!kv) return ctx_.ui.lang() == 0 ? 0 : 1;
    return MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
}

std::int32_t ExLogPerson::ormMaxReps() const {
    return ctx_.data.prefsRef().ormMaxReps;
}

double ExLogPerson::bdyWgtForDate(double date) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return 0;
    // A measurement record holds its value second, after a number the logs do not use.
    auto vals = kv->measurements().msrForExs(0, date, date);
    return vals.empty() ? 0 : vals.front().getVals()[1];
}

double ExLogPerson::heightForDate(double date) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return 0;
    auto vals = kv->measurements().msrForExs(15, date, date);
    return vals.empty() ? 0 : vals.front().getVals()[1];
}

SessionReckoning::Person ExLogPerson::personOnDate(double date) const {
    KVModel* kv = ctx_.data.kv();
    return kv ? kv->log().exlogPersonOnDate(date) : SessionReckoning::Person{};
}
