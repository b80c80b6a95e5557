#pragma once

#include "Classes/context/CalcOpeners.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"

class KVOpenerHost;

// Opens the calculators' screens for the other screens, pushed on the active stack.
class CalcScreenOpeners final : public CalcOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    CalcScreenOpeners(const KVScreenContext& context, KVOpenerHost& host);

    void showCalculator(int index, int units) override;
    // A body-fat screen takes the place of one already on the stack.
    void showFatCalc(int method, int units, int gender, fnd::AbsTime dt, bool editing,
                     bool inSameView) override;

  private:
    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
};
