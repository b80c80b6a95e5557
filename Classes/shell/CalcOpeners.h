#pragma once

// The screens of the fitness calculators that other screens open.
class CalcOpeners {
  public:
    virtual ~CalcOpeners() = default;
};
