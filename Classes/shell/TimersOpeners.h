#pragma once

// The screens of the interval timers that other screens open.
class TimersOpeners {
  public:
    virtual ~TimersOpeners() = default;
};
