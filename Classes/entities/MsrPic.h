#pragma once

#include <cstdint>
#include <string>

// One progress picture of a measurement.
class MsrPic {
  public:
    int32_t idn = 0;
    int32_t msrIdn = 0;
    double dt = 0;
    int32_t ord = 0;
    std::string note;
    int32_t tag = 0;
    std::string md5;
};
