/*
 * Turns a user profile into one line of fields and back. fromString splits the text at "~" and
 * reads each field by its place; toString writes the same fourteen places in the same order, so a
 * change to one must be made in the other. The last name, color and gender stand after the
 * older-looking block as places 12 to 14, and a text that stops earlier loads with defaults for
 * what it lacks.
 */
#include "Classes/entities/KVUserInfo.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/SaturatingInt.h"
#include "Classes/entities/WsUtils.h"

namespace {

// The leading integer of a field, as a typed number is read (0 when there is none).
std::int64_t leadingInt(std::string_view field) {
    // The copy gives strtoll the terminating zero that a view into a longer text does not have.
    return std::strtoll(std::string(field).c_str(), nullptr, 10);
}

std::string stored(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '~' || c == '|') c = ' ';
    return out;
}

}  // namespace

KVUserInfo::KVUserInfo(std::int32_t idn) : idn(idn) {}

KVUserInfo::KVUserInfo(std::int32_t idn, std::string_view text, std::int32_t defScheme,
                       std::int32_t defBgnd)
    : idn(idn) {
    fromString(text, defScheme, defBgnd);
}

void KVUserInfo::fromString(std::string_view text, std::int32_t defScheme, std::int32_t defBgnd) {
    const auto f = KVUtils::split(text, '~');
    // Places count from 1, so place 14 is f[13]. A field that is present but empty counts as
    // there: an empty place 10 gives scheme 0, not defScheme.
    auto has = [&](size_t place) { return f.size() >= place; };
    auto str = [&](size_t place) { return has(place) ? std::string(f[place - 1]) : std::string(); };
    auto int32 = [&](size_t place, std::int32_t def) {
        return has(place) ? saturatingInt(static_cast<double>(leadingInt(f[place - 1]))) : def;
    };
    enabled = int32(1, 0) != 0;
    fname = str(2);
    age = has(3) ? leadingInt(f[2]) : 0;
    phone = str(4);
    email = str(5);
    notes = str(6);
    lastPage = int32(7, 1);
    lastPageInfo = str(8);
    exitTime = has(9) ? WsUtils::strToDoubleLocalized(f[8]) : 0;
    scheme = int32(10, defScheme);
    bgnd = int32(11, defBgnd);
    lname = str(12);
    color = int32(13, 0);
    // When the text still carries its closing "|", this piece reads like "1|"; leadingInt stops at
    // the bar and gives 1.
    gender = int32(14, 2);
}

std::string KVUserInfo::toString() const {
    // The largest double needs 309 digits, and a sign, a point and six decimals still fit in 400,
    // so to_chars has room for every value.
    char exit[400];
    auto res = std::to_chars(exit, exit + sizeof exit, exitTime, std::chars_format::fixed, 6);
    const std::string sep = "~";
    return std::to_string(enabled ? 1 : 0) + sep + stored(fname) + sep +
           std::to_string(saturatingInt(static_cast<double>(age))) + sep + stored(phone) + sep +
           stored(email) + sep + stored(notes) + sep + std::to_string(lastPage) + sep +
           stored(lastPageInfo) + sep + std::string(exit, res.ptr) + sep + std::to_string(scheme) +
           sep + std::to_string(bgnd) + sep + stored(lname) + sep + std::to_string(color) + sep +
           std::to_string(gender) + "|";
}
