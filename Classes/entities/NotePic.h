#pragma once

#include <cstdint>
#include <string>

// A note with the digest of its picture file.
class NotePic {
  public:
    int32_t idn = 0;
    double date = 0;
    std::string text;
    std::string md5;
};
