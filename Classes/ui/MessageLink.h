#pragma once

#include <string>

// A link followed in a message page: its address split at the colons into a verb ("out",
// "reload", "end", "frwd" or anything else) and an argument, which ends at the next colon.
struct MessageLink {
    std::string verb;
    std::string argument;

    static MessageLink parse(const std::string& address);
    // The address an "out" link opens: the argument, with "http://" before it unless it begins
    // with "http".
    static std::string outAddress(const std::string& argument);
};
