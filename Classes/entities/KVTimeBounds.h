#pragma once

// A time range, absolute times.
class KVTimeBounds {
  public:
    double min = 0;
    double max = 0;

    KVTimeBounds() = default;
    KVTimeBounds(double min, double max) : min(min), max(max) {}
};
