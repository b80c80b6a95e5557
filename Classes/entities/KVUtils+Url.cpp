/*
 * Escapes and unescapes URL text, builds and reads query strings, and parses JSON replies. Writing
 * goes from urlWithString through stringWithURLParams to the escaping of each key and value;
 * paramsFromUrlQuery takes the reverse path and leaves decoding to strRemovePercentEscapes, whose
 * nullopt decides what happens to a pair.
 */
#include <nlohmann/json.hpp>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Utf16Text.h"
#include "Platform/foundation/JsonInput.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string KVUtils::stringByAddingPercentEscapesForUrl(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned bytes matter here: a negative char shifted right would index before the digit
    // table. The two UTF-8 bytes of "é" become "%C3%A9".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string KVUtils::urlOfPath(std::string_view path) {
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t slash = path.find('/', from);
        const size_t to = slash == std::string_view::npos ? path.size() : slash;
        // Slashes stay as they are between escaped pieces: "a b/c#d" gives "a%20b/c%23d". A
        // leading slash follows an empty piece and is kept too.
        out += stringByAddingPercentEscapesForUrl(path.substr(from, to - from));
        if (slash == std::string_view::npos) break;
        out += '/';
        from = slash + 1;
    }
    return out;
}

std::optional<std::string> KVUtils::strRemovePercentEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must still lie inside the text, so "%4" at the end is malformed.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For "%41" hi is 4 and lo is 1, giving 0x41, the letter "A". A "+" is no escape and stays
        // a plus.
        out += static_cast<char>(hi << 4 | lo);
        i += 2;
    }
    // Checked once at the end, because the bytes of one character can come from several escapes.
    if (!isValidUtf8(out)) return std::nullopt;
    return out;
}

std::string KVUtils::stringWithURLParams(const URLParams& params) {
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        out += stringByAddingPercentEscapesForUrl(key) + '=' +
               stringByAddingPercentEscapesForUrl(value);
    }
    return out;
}

std::string KVUtils::urlWithString(std::string_view base, const URLParams& params) {
    std::string url(base);
    if (!params.empty()) url += '?' + stringWithURLParams(params);
    return url;
}

std::map<std::string, std::string> KVUtils::paramsFromUrlQuery(std::string_view query) {
    std::map<std::string, std::string> params;
    size_t start = 0;
    // The equal case visits the empty piece after a final "&"; then start passes the size and the
    // loop ends.
    while (start <= query.size()) {
        size_t end = std::min(query.find('&', start), query.size());
        std::string_view piece = query.substr(start, end - start);
        size_t eq = piece.find('=');
        // Exactly one "=" is required: "a" and "a=b=c" are passed over, while "a=" gives an empty
        // value.
        if (eq != std::string_view::npos && piece.find('=', eq + 1) == std::string_view::npos) {
            // Decoding after the split lets "%26" in a value become "&" without ending the pair.
            auto key = strRemovePercentEscapes(piece.substr(0, eq));
            auto value = strRemovePercentEscapes(piece.substr(eq + 1));
            if (key) {
                // Later pairs win over earlier ones, even when they fail: "a=1&a=%zz" leaves no
                // "a" at all.
                if (value)
                    params[*key] = *value;
                else
                    params.erase(*key);
            }
        }
        start = end + 1;
    }
    return params;
}

std::optional<nlohmann::json> KVUtils::jsonResultDic(std::string_view body) {
    auto json = fnd::JsonInput::parse(body);
    // An array or a bare number is valid JSON but has no keys to look up, so it counts as no
    // result.
    if (!json.is_object()) return std::nullopt;
    return json;
}
