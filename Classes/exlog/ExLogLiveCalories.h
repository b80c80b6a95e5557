#pragma once

// The calories of a timed move while it runs. Valuing the whole run anew at each tick by its
// average speed so far made them go back and leap as GPS distance comes in steps (a fix every
// few seconds, held-back fixes at once): here each tick adds what the seconds since the one
// before burnt at the present rate, so a run's count only climbs, and no faster than its rate.
class ExLogLiveCalories {
  public:
    // `seconds` of the run so far at `perHour` kcal an hour: the calories up to now. Fewer
    // seconds than last time is another run, counted afresh.
    double at(double seconds, double perHour);

  private:
    double seconds_ = 0;
    double kcal_ = 0;
};
