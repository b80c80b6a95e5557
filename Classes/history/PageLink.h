#pragma once

#include <optional>
#include <string>
#include <vector>

// The links of the history's pages ("verb:argument:argument"), as the screens showing them read
// them.
class PageLink {
  public:
    // The address split at every ":"; "end:" gives "end" and an empty part.
    static std::vector<std::string> split(const std::string& url);
    // The whole part as a number; nothing for an empty or malformed one.
    static std::optional<int> number(const std::string& part);
};
