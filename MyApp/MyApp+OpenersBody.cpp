/*
 * Gives the default measurement for an idn and the default units, both taken from the open file's
 * measurements, or worked out without them when no file is open.
 */
#include "Classes/data/KVModel.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/Msr.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"

std::shared_ptr<Msr> MyApp::defMsr(int idn) {
    if (!kv_) {
        auto msr = Msr::msrWithIdn(idn);
        msr->date = MsrProfile::kProfileDate;
        // Without a file the language decides: language 0 gives units 0, any other gives 1.
        msr->units = lang_ == 0 ? 0 : 1;
        return msr;
    }
    return MsrProfile::defMsr(kv_->measurements(), idn, lang_);
}

int MyApp::defMetricOrImperial() {
    return MsrProfile::defUnits(kv_ ? &kv_->measurements() : nullptr, lang_);
}
