#pragma once

#include <memory>
#include <string>

#include "Classes/context/MeasureState.h"

class KVMessageController;
class KVMessageDelegate;
struct MsrGoalStruct;
namespace ui {
class ViewController;
}

// The screens of body measurements that other screens open.
class MeasureOpeners {
  public:
    virtual ~MeasureOpeners() = default;
    // The measurements' last choices of their history views. Other subsystems read it here; the
    // measurements' own screens write it through `measureSelection`
    // (Classes/measure/MeasureSelection.h).
    virtual const MeasureState& state() const = 0;
    virtual void showLogChartForMsr(int msrIdn, int units, int side) = 0;
    virtual void showPicsForMsr(int msrIdn) = 0;
    virtual void switchToMsrLogTableWithUnits(int units, int msrIdn, int side) = 0;
    virtual void switchToMsrLogChartWithUnits(int units, int msrIdn, int side) = 0;
    // `from`: as for the exercise comparison.
    virtual void switchToMsrLogCompareWithUnits(int units, int msrIdn, int side,
                                                ui::ViewController* from) = 0;

    // The goal editor of a goal record, edited in place, of that measurement kind, with the
    // value's name and units (0 imperial, 1 metric) and the last logged value and date (0 for
    // none): modal over `from` on a phone, in a popover on a tablet. Answers the dialog, whose
    // close the delegate hears.
    virtual std::shared_ptr<KVMessageController> presentGoalEdit(
        ui::ViewController& from, MsrGoalStruct& goal, int msrType, const std::string& name,
        int units, double lastVal, double lastDt, KVMessageDelegate* delegate) = 0;

    // The list of measurements and calculators.
    virtual void showCalculators() = 0;

  private:
    virtual MeasureState& writableState() = 0;
    friend MeasureState& measureSelection(MeasureOpeners& openers);
};
