#pragma once

#include <string>
#include <string_view>
#include <vector>

// The scrambled "data" of the services that carry one: a clear text of fields, scrambled with
// a key made of a length text followed by the word shared with the server (the setting
// "vendorScrambleWord"). Lengths are counted in UTF-16 code units.
class KVServerPayload {
  public:
    static std::string joined(const std::vector<std::string>& fields,
                              std::string_view separator = "|");
    // The key: `lengthText` followed by the shared word.
    static std::string key(std::string_view lengthText);
    static std::string scrambled(std::string_view clear, std::string_view lengthText);
    // Scrambled with its own length (decimal) leading the key.
    static std::string scrambled(std::string_view clear);
};
