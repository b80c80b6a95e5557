/*
 * Reads a watch script line by line into steps sorted by time, or gives up at the first faulty
 * line and returns its number and the reason.
 */
#include "Platform/watch/WatchScript.h"

#include <algorithm>
#include <sstream>

#include "Platform/foundation/JsonInput.h"

namespace watch {

using nlohmann::json;

std::variant<WatchScript, WatchScript::Fault> WatchScript::parse(const std::string& text) {
    WatchScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so a fault's number matches the line in the text.
        ++number;
        // Drops the carriage return of CRLF endings, which would keep an empty line from being
        // skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        auto fault = [number](std::string why) { return Fault{number, std::move(why)}; };
        if (!fnd::JsonInput::nestsWithin(line))
            return fault("nested deeper than " + std::to_string(fnd::JsonInput::kMaxDepth) +
                         " levels");
        // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fault("not a JSON object");
        if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0)
            return fault("no time \"at\" in seconds (0 or more)");
        Step step;
        step.at = j["at"].get<double>();
        // With "at" gone, a size of 1 below means that "paired" or "reachable" stands alone; a
        // line with both is refused.
        j.erase("at");
        if (j.contains("msg")) {
            if (!j["msg"].is_string()) return fault("\"msg\" is not a text");
            step.message = std::move(j);
        } else if (j.size() == 1 && (j.contains("paired") || j.contains("reachable"))) {
            const auto& value = j.begin().value();
            if (!value.is_boolean())
                return fault("\"" + j.begin().key() + "\" is not true or false");
            step.kind = j.contains("paired") ? Step::Kind::Paired : Step::Kind::Reachable;
            step.on = value.get<bool>();
        } else {
            return fault("neither a message (\"msg\") nor \"paired\" or \"reachable\"");
        }
        script.steps.push_back(std::move(step));
    }
    // The sort is stable, so steps with equal times keep the order of their lines.
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return script;
}

}  // namespace watch
