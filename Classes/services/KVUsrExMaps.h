#pragma once

#include <map>
#include <string>

// The text form of a user's exercise map (which library exercise an imported key stands for),
// kept in the preferences: "key◇value" pieces joined by "◆". Both fitness services use it.
class KVUsrExMaps {
  public:
    static std::string encodeUsrExMaps(const std::map<std::string, std::string>& map);
    // Pieces that are no pair are skipped; a later duplicate key wins.
    static std::map<std::string, std::string> decodeUsrExMaps(const std::string& text);
};
