/*
 * Reads typed values out of JSON dictionaries, and parses and writes their text. The typed readers
 * start from find(), which gives null for a non-object as well as for an absent key, and test the
 * kind of value before converting it, because a mismatched get() would throw.
 */
#include "Classes/entities/WsDic.h"

#include <cmath>

#include "Platform/foundation/JsonInput.h"

namespace {

// Drops the fraction, so 2.9 gives 2 and -2.9 gives -2. NaN and values beyond the range are
// handled first because casting them is undefined behaviour.
int32_t truncatedInt(double d) {
    if (std::isnan(d)) return 0;
    if (d <= INT32_MIN) return INT32_MIN;
    if (d >= INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(d);
}

}  // namespace

const nlohmann::json* WsDic::find(const nlohmann::json& dic, const char* key) {
    if (!dic.is_object()) return nullptr;
    auto it = dic.find(key);
    return it == dic.end() ? nullptr : &*it;
}

int32_t WsDic::intOf(const nlohmann::json& dic, const char* key) {
    const auto* v = find(dic, key);
    if (!v) return 0;
    if (v->is_number_integer()) {
        // Integers keep their low 32 bits, unlike floating-point values, which are clamped:
        // 4294967295 reads as -1.
        const int64_t i = v->is_number_unsigned()
                              ? static_cast<int64_t>(v->get<uint64_t>() & 0xffffffffu)
                              : v->get<int64_t>();
        return static_cast<int32_t>(i);
    }
    if (v->is_number_float()) return truncatedInt(v->get<double>());
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    return 0;
}

double WsDic::doubleOf(const nlohmann::json& dic, const char* key) {
    const auto* v = find(dic, key);
    if (!v) return 0;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    return 0;
}

// Goes through intOf(), so a fraction is cut off first and 0.5 reads as false.
bool WsDic::boolOf(const nlohmann::json& dic, const char* key) {
    return intOf(dic, key) != 0;
}

std::optional<std::string> WsDic::textOf(const nlohmann::json& dic, const char* key) {
    const auto* v = find(dic, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

double WsDic::rounded(double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

std::optional<nlohmann::json> WsDic::parseObject(const std::string& text) {
    auto j = fnd::JsonInput::parse(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::string WsDic::dump(const nlohmann::json& dic) {
    // Replacing invalid UTF-8 keeps a stray byte in a name from throwing out of the writer.
    return dic.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
