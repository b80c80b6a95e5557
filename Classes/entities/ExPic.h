#pragma once

#include <cstdint>
#include <string>

// One picture of an exercise.
class ExPic {
  public:
    int32_t pic = 0;
    std::string md5;
};
