#pragma once

#include <string>

// A device and a language the screens are walked on.
struct WalkCase {
    const char* device;  // as --device names it
    const char* language;
};

// The case's name in a test's name: "phone_375x667_de".
inline std::string walkCaseName(const WalkCase& c) {
    std::string name = std::string(c.device) + "_" + c.language;
    for (char& ch : name) {
        if (ch == '-') ch = '_';
    }
    return name;
}
