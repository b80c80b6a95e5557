#pragma once

#include "Platform/foundation/Time.h"

// The screens of the fitness calculators that other screens open.
class CalcOpeners {
  public:
    virtual ~CalcOpeners() = default;
    // 0 tape body fat, 1 BMI, 2 BMR, 3 TDEE, 4 heart-rate zones, 5 one-repetition maximum.
    virtual void showCalculator(int index, int units) = 0;
    // Method 105: the one saved on that date.
    virtual void showFatCalc(int method, int units, int gender, fnd::AbsTime dt, bool editing,
                             bool inSameView) = 0;
};
