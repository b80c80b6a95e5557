#pragma once

// The screens of the heart-rate monitor, GPS maps and the watch that other screens open.
class SensorsOpeners {
  public:
    virtual ~SensorsOpeners() = default;
};
