#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Reading and writing the short-key dictionaries of the watch forms. Dictionaries come from the
// watch, so a missing key or a value of the wrong kind reads as 0, NO or null; nothing throws.
class WsDic {
  public:
    static int32_t intOf(const nlohmann::json& dic, const char* key);
    static double doubleOf(const nlohmann::json& dic, const char* key);
    static bool boolOf(const nlohmann::json& dic, const char* key);
    static std::optional<std::string> textOf(const nlohmann::json& dic, const char* key);
    // The value of the key when it is present, or null.
    static const nlohmann::json* find(const nlohmann::json& dic, const char* key);

    // round(v x 10^decimals) / 10^decimals, halves away from zero.
    static double rounded(double v, int decimals);
    // Parses a JSON object; null for malformed text or any other JSON value.
    static std::optional<nlohmann::json> parseObject(const std::string& text);
    static std::string dump(const nlohmann::json& dic);
};
