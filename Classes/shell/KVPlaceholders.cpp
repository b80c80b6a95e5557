/*
 * Keeps one growing list of calls in the order they were made; a lookup by name scans it and
 * copies the matches.
 */
#include "Classes/shell/KVPlaceholders.h"

void KVPlaceholders::record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
}

std::vector<KVPlaceholders::Call> KVPlaceholders::callsNamed(const std::string& name) const {
    std::vector<Call> found;
    for (const auto& call : calls_)
        if (call.name == name) found.push_back(call);
    return found;
}

std::string KVPlaceholders::wholeArg(double v) {
    // The cast drops the fraction toward zero: 12.9 gives "12" and -0.5 gives "0".
    return std::to_string(static_cast<long long>(v));
}
