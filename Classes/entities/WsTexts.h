#pragma once

#include <cstdint>
#include <optional>
#include <string>

class WMove;

// Localised names of exercise and routine kinds, length units and measurements, and the
// one-line texts of a set and of a whole move. Every name is the text of a key of the main
// string table, the key itself when the table lacks it.
class WsTexts {
  public:
    WsTexts() = delete;

    static std::string getKVExEquipTypeName(int32_t n, bool shortVersion);
    static std::string getKVExIsoTypeName(int32_t n, bool plural);
    static std::string getKVExDifTypeName(int32_t n, bool withUpTo);
    static std::string getWkSplitName(int32_t split, int32_t shortForm);
    static std::string getWkEquipName(int32_t n, bool shortForm);
    static std::string getLengthMainName(int32_t unit);
    static std::string getLengthFracName(int32_t unit);
    static std::string getLengthShortName(int32_t unit);
    // The key name of a measurement without its side ("FOREARM" for both forearms); none for
    // an id that is no measurement.
    static std::optional<std::string> getMsrIdAnySide(int32_t idn);
    static std::string getMsrDefName(int32_t idn);

    // The text of set `setInd` of a move with the logged values of `exLogVals`.
    static std::string wmove(const WMove* move, int64_t setInd, int32_t exLogVals);
    static std::string exlogMoveToStr(const WMove* move, bool showDescription, int32_t logVals,
                                      const std::string& delimVals, const std::string& delimSets);
};
