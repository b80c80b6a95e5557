#pragma once

#include <string>

struct WkDayLogEnv;

// Where a page finds an exercise's small picture.
class ExPicAddress {
  public:
    ExPicAddress() = delete;

    // By `withPics`: 1 the picture file's address (a custom picture's with the time appended,
    // so that a changed picture is never taken from a cache), 2 the vendor server's thumbnail
    // of a built-in exercise, 3 the file's bytes as a data address. Empty for 0, or when there
    // is no picture: a custom exercise without one, a file missing or empty, no vendor address.
    static std::string of(const WkDayLogEnv& env, int withPics, int idn);
};
