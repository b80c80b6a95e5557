#pragma once

namespace ui {
class ViewController;
}

// The screens of body measurements that other screens open.
class MeasureOpeners {
  public:
    virtual ~MeasureOpeners() = default;
    virtual void showLogChartForMsr(int msrIdn, int units, int side) = 0;
    virtual void showPicsForMsr(int msrIdn) = 0;
    virtual void switchToMsrLogTableWithUnits(int units, int msrIdn, int side) = 0;
    virtual void switchToMsrLogChartWithUnits(int units, int msrIdn, int side) = 0;
    // `from`: as for the exercise comparison.
    virtual void switchToMsrLogCompareWithUnits(int units, int msrIdn, int side,
                                                ui::ViewController* from) = 0;

    // The list of measurements and calculators.
    virtual void showCalculators() = 0;
};
