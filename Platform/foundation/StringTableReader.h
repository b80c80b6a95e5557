#pragma once

#include <map>
#include <optional>
#include <string>

namespace fnd {

// A table of localised strings: one JSON object whose values are the texts. It is read straight
// into its map: a start asks for its first string before it draws anything, and building the
// whole document first, then copying it, took nearly twice as long.
class StringTableReader {
  public:
    // Adds the object's texts to `table` (other values are passed over; of a key given twice,
    // the later text); why not, when the bytes are no JSON object.
    static std::optional<std::string> read(const std::string& bytes,
                                           std::map<std::string, std::string>& table);
};

}  // namespace fnd
