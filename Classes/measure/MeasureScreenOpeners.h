#pragma once

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/MeasureOpeners.h"

class KVOpenerHost;

// Opens the body measurements' screens for the other screens: the histories (chart, table,
// comparison), the pictures, the goal editor and the list of measurements and calculators.
class MeasureScreenOpeners final : public MeasureOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    MeasureScreenOpeners(const KVScreenContext& context, KVOpenerHost& host);

    const MeasureState& state() const override { return state_; }
    // Another user file opens its charts at the default period.
    void fileChanged() override { state_.forgetFile(); }

    void showLogChartForMsr(int msrIdn, int units, int side) override;
    void showPicsForMsr(int msrIdn) override;
    void switchToMsrLogTableWithUnits(int units, int msrIdn, int side) override;
    void switchToMsrLogChartWithUnits(int units, int msrIdn, int side) override;
    void switchToMsrLogCompareWithUnits(int units, int msrIdn, int side,
                                        ui::ViewController* from) override;
    std::shared_ptr<KVMessageController> presentGoalEdit(ui::ViewController& from,
                                                         MsrGoalStruct& goal, int msrType,
                                                         const std::string& name, int units,
                                                         double lastVal, double lastDt,
                                                         KVMessageDelegate* delegate) override;
    void showCalculators() override;

  private:
    MeasureState& writableState() override { return state_; }
    // The health store's values are in before a history screen reads them.
    void syncHealthBeforeHistory();

    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    MeasureState state_;
};
