#include "Classes/calc/BMICalcController.h"
#include "Classes/calc/BMRCalcController.h"
#include "Classes/calc/FatCalcController.h"
#include "Classes/calc/FatEntryController.h"
#include "Classes/calc/FatSFController.h"
#include "Classes/calc/HRCalcController.h"
#include "Classes/calc/ORMCalcController.h"
#include "Classes/calc/TDEECalcController.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Msr.h"
#include "Classes/measure/GoalEditController.h"
#include "Classes/measure/MsrList.h"
#include "Classes/measure/MsrLogChartController.h"
#include "Classes/measure/MsrLogCompareController.h"
#include "Classes/measure/MsrLogDatesController.h"
#include "Classes/measure/MsrLogPicsController.h"
#include "Classes/measure/MsrProfile.h"
#include "Classes/measure/MsrRootController.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"

namespace {

constexpr int kTape = 18;
constexpr int kManual = 100;
constexpr int kSavedMethod = 105;

bool isFatScreen(const ui::ViewController* screen) {
    return dynamic_cast<const KVFatScreen*>(screen) != nullptr;
}

}  // namespace

std::shared_ptr<Msr> MyApp::defMsr(int idn) {
    if (!kv_) {
        auto msr = Msr::msrWithIdn(idn);
        msr->date = MsrProfile::kProfileDate;
        msr->units = lang_ == 0 ? 0 : 1;
        return msr;
    }
    return MsrProfile::defMsr(*kv_, idn, lang_);
}

int MyApp::defMetricOrImperial() {
    if (!kv_) return lang_ == 0 ? 0 : 1;
    return MsrProfile::defMetricOrImperial(*kv_, lang_);
}

void MyApp::setMsrLogDirty(bool dirty) {
    msrLogDirty_ = dirty;
    // A weight saved or deleted changes the weight at a date from then on.
    if (dirty) state_.bdyWgts.clear();
}

void MyApp::showCalculators() {
    MsrList(*this).loadMsrInfos();
    addViewController(std::make_shared<MsrRootController>(screenContext()));
}

void MyApp::hkShowNewMsr(int idn) {
    auto* stack = activeStack();
    auto* top = stack != nullptr ? stack->topViewController() : nullptr;
    if (auto* screen = dynamic_cast<KVHKMsrScreen*>(top)) screen->hkShowNewMsr(idn);
}

void MyApp::showCalculator(int index, int units) {
    switch (index) {
        case 0:
            // Today, the profile's gender, not editing.
            addViewController(std::make_shared<FatCalcController>(
                screenContext(), 0, units, FatDayLogic::kProfileGender, false));
            return;
        case 1:
            addViewController(std::make_shared<BMICalcController>(screenContext()));
            return;
        case 2:
            addViewController(std::make_shared<BMRCalcController>(screenContext()));
            return;
        case 3:
            addViewController(std::make_shared<TDEECalcController>(screenContext()));
            return;
        case 4:
            addViewController(std::make_shared<HRCalcController>(screenContext()));
            return;
        case 5:
            addViewController(std::make_shared<ORMCalcController>(screenContext()));
            return;
        default:
            return;
    }
}

void MyApp::showFatCalc(int method, int units, int gender, fnd::AbsTime dt, bool editing,
                        bool inSameView) {
    if (kv_) kv_->sqlExecPending();
    hkSyncMeasurements();
    if (method == kSavedMethod) {
        method = kManual;
        if (kv_) {
            for (const auto& msr : kv_->msrAllFatMsrsSavedOn(dt)) {
                if (msr->idn == kTape || (msr->idn >= kManual && msr->idn <= kSavedMethod)) {
                    if (msr->idn != kSavedMethod) method = msr->idn;
                    break;
                }
            }
        }
    }
    std::shared_ptr<ui::ViewController> screen;
    if (method == kManual)
        screen = std::make_shared<FatEntryController>(screenContext(), dt, units, gender, editing);
    else if (method == kTape)
        screen = std::make_shared<FatCalcController>(screenContext(), dt, units, gender, editing);
    else
        screen =
            std::make_shared<FatSFController>(screenContext(), method, dt, units, gender, editing);
    if (inSameView) {
        switchToViewController(screen);
        return;
    }
    auto* stack = activeStack();
    if (stack == nullptr || stack->viewControllers().empty()) {
        addViewController(screen);
        return;
    }
    // One body-fat screen at a time: a new one takes the place of the first found.
    const auto screens = stack->viewControllers();
    for (size_t i = 1; i < screens.size(); ++i) {
        if (!isFatScreen(screens[i].get())) continue;
        stack->popToViewController(screens[i - 1].get(), false);
        stack->pushViewController(screen, false);
        return;
    }
    addViewController(screen);
}

void MyApp::showLogChartForMsr(int msrIdn, int units, int side) {
    if (kv_) kv_->sqlExecPending();
    hkSyncMeasurements();
    auto chart = std::make_shared<MsrLogChartController>(screenContext(), msrIdn, side);
    // Units 4 (the calculators') leave the chart imperial.
    chart->setSelectedUnits(units == 4 ? 0 : units);
    addViewController(chart);
    state_.lastMsrHistoryViewType = 0;
}

void MyApp::showPicsForMsr(int msrIdn) {
    setMsrLogDirty(false);
    addViewController(std::make_shared<MsrLogPicsController>(screenContext(), msrIdn));
}

void MyApp::switchToMsrLogTableWithUnits(int units, int msrIdn, int side) {
    if (kv_) kv_->sqlExecPending();
    hkSyncMeasurements();
    auto table = std::make_shared<MsrLogDatesController>(screenContext(), msrIdn, side);
    table->setSelectedUnits(units);
    switchToViewController(table);
    state_.lastMsrHistoryViewType = 1;
}

void MyApp::showLogDatesForMsr(int msrIdn, int units, int side) {
    setMsrLogDirty(false);
    auto table = std::make_shared<MsrLogDatesController>(screenContext(), msrIdn, side);
    table->setSelectedUnits(units);
    addViewController(table);
}

void MyApp::showLogForMsr(int msrIdn, int units, int side) {
    showLogDatesForMsr(msrIdn, units, side);
}

void MyApp::switchToMsrLogChartWithUnits(int units, int msrIdn, int side) {
    if (kv_) kv_->sqlExecPending();
    hkSyncMeasurements();
    auto chart = std::make_shared<MsrLogChartController>(screenContext(), msrIdn, side);
    chart->setSelectedUnits(units);
    switchToViewController(chart);
    state_.lastMsrHistoryViewType = 0;
}

void MyApp::switchToMsrLogCompareWithUnits(int units, int msrIdn, int side,
                                           ui::ViewController* from) {
    if (!profileComplete()) {
        showUserBasicStats(from);
        return;
    }
    auto screen = std::make_shared<MsrLogCompareController>(screenContext(), msrIdn, side);
    screen->setSelectedUnits(units);
    switchToViewController(screen);
    state_.lastMsrHistoryViewType = 0;
}

std::shared_ptr<KVMessageController> MyApp::presentGoalEdit(ui::ViewController& from,
                                                            MsrGoalStruct& goal, int msrType,
                                                            const std::string& name, int units,
                                                            double lastVal, double lastDt,
                                                            KVMessageDelegate* delegate) {
    auto dialog = std::make_shared<GoalEditController>(screenContext(), goal, msrType, name, units);
    dialog->setLast(lastVal, lastDt);
    dialog->setMessageDelegate(delegate);
    if (devPad_)
        presentInPopover(dialog);
    else
        from.presentViewController(dialog, true);
    return dialog;
}
