/*
 * Reads a strap recording from text and writes it back. parse() goes line by line: headings fill
 * the name, identifier and signal, then each remaining line becomes one timed value, and the first
 * fault ends the reading with its line number. Headings must come before values, because the first
 * value needs a name and identifier and closes the heading part. The small helpers above it answer
 * with an empty optional or -1 on bad input, and parse() turns that into a message.
 */
#include "Platform/bluetooth/RecordedStrap.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

namespace bt {
namespace {

// A notification carries at most this much (the smallest attribute packet less its header).
constexpr size_t kLongestValue = 20;
constexpr size_t kLongestName = 248;

// Also strips the carriage return that Windows line ends leave after getline. The cast is needed
// because isspace is undefined for negative char values.
std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::optional<double> number(const std::string& s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number, so "1.5s" is refused. from_chars also reads "inf" and
    // "nan", which the finite test keeps out of the offsets and the signal.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 8-4-4-4-12 hex digits, as the platform writes identifiers; answered in upper case.
std::optional<std::string> uuidText(const std::string& s) {
    static constexpr int kGroups[] = {8, 4, 4, 4, 12};
    std::string out;
    size_t pos = 0;
    for (size_t g = 0; g < 5; ++g) {
        // A dash is required before each group but the first, which makes 36 characters in all.
        if (g > 0) {
            if (pos >= s.size() || s[pos] != '-') return std::nullopt;
            out += s[pos++];
        }
        for (int i = 0; i < kGroups[g]; ++i, ++pos) {
            if (pos >= s.size() || hexDigit(s[pos]) < 0) return std::nullopt;
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos])));
        }
    }
    // Text left over after the last group makes the identifier invalid.
    return pos == s.size() ? std::optional(out) : std::nullopt;
}

}  // namespace

std::string RecordedStrap::Fault::describe() const {
    return "line " + std::to_string(line) + ": " + message;
}

std::variant<RecordedStrap, RecordedStrap::Fault> RecordedStrap::parse(const std::string& text) {
    RecordedStrap strap;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    // Captures the line counter by reference, so a fault carries the number of the line being read
    // at that moment.
    auto fault = [&](std::string message) { return Fault{line, std::move(message)}; };
    while (std::getline(in, raw)) {
        ++line;
        const std::string s = trimmed(raw);
        if (s.empty() || s[0] == '#') continue;
        const size_t colon = s.find(':');
        // The letter test keeps a line that starts with an offset out of the headings even if it
        // contains a colon.
        const bool header =
            colon != std::string::npos && std::isalpha(static_cast<unsigned char>(s[0]));
        if (header) {
            if (!strap.values.empty())
                return fault("\"" + s.substr(0, colon) + "\" after the values");
            const std::string key = s.substr(0, colon);
            const std::string value = trimmed(s.substr(colon + 1));
            // Keys are case-sensitive and may come in any order; a repeated heading replaces the
            // earlier value.
            if (key == "name") {
                // The length counts bytes, so a letter outside ASCII uses more than one in UTF-8.
                if (value.empty() || value.size() > kLongestName)
                    return fault("the name must have 1 to 248 bytes");
                strap.name = value;
            } else if (key == "identifier") {
                auto id = uuidText(value);
                if (!id) return fault("the identifier is no UUID (8-4-4-4-12 hex digits)");
                strap.identifier = *id;
            } else if (key == "signal") {
                auto v = number(value);
                if (!v || *v > 0 || *v < -127) return fault("the signal is no dBm from -127 to 0");
                strap.signal = *v;
            } else {
                return fault("unknown heading \"" + key + "\"");
            }
            continue;
        }
        // The signal is not required here, since it has a default.
        if (strap.name.empty()) return fault("a value before the name");
        if (strap.identifier.empty()) return fault("a value before the identifier");
        const size_t space = s.find_first_of(" \t");
        if (space == std::string::npos) return fault("a value needs its offset in seconds first");
        auto offset = number(s.substr(0, space));
        if (!offset)
            return fault("the offset \"" + s.substr(0, space) + "\" is no number of seconds");
        if (*offset < 0) return fault("the offset is below 0");
        // Equal offsets are accepted, so several values may share one moment.
        if (!strap.values.empty() && *offset < strap.values.back().offset)
            return fault("the offset goes back in time");
        std::string digits;
        // Dropping the blanks makes "10 4A 20 03" and "104A2003" the same eight digits, hence four
        // bytes.
        for (char c : s.substr(space + 1))
            if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
        Value v{*offset, {}};
        if (digits.empty()) return fault("no value after the offset");
        // Must precede the loop, which reads digits in pairs and relies on digits[i + 1] existing.
        if (digits.size() % 2 != 0) return fault("an odd number of hex digits");
        for (size_t i = 0; i < digits.size(); i += 2) {
            const int hi = hexDigit(digits[i]), lo = hexDigit(digits[i + 1]);
            if (hi < 0 || lo < 0) return fault("\"" + digits.substr(i, 2) + "\" is no hex byte");
            // For "4A" this is 4 * 16 + 10 = 74.
            v.bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        if (v.bytes.size() > kLongestValue) return fault("a value of more than 20 bytes");
        strap.values.push_back(std::move(v));
    }
    if (strap.values.empty()) {
        line = std::max(line, 1);
        if (strap.name.empty()) return fault("no name: the file starts with \"name: ...\"");
        if (strap.identifier.empty()) return fault("no identifier");
        return fault("no values");
    }
    return strap;
}

std::string RecordedStrap::text() const {
    std::ostringstream out;
    out << "name: " << name << "\nidentifier: " << identifier << "\nsignal: " << signal << "\n";
    char buf[32];
    for (const auto& v : values) {
        // Offsets are written to the millisecond: 1 becomes "1.000".
        std::snprintf(buf, sizeof buf, "%.3f", v.offset);
        out << buf;
        for (auto b : v.bytes) {
            std::snprintf(buf, sizeof buf, " %02X", b);
            out << buf;
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace bt
