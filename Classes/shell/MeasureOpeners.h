#pragma once

// The screens of body measurements that other screens open.
class MeasureOpeners {
  public:
    virtual ~MeasureOpeners() = default;

    // The list of measurements and calculators.
    virtual void showCalculators() = 0;
};
