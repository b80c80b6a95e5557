#pragma once

#include <memory>
#include <string>

#include "Platform/graphics/Image.h"

namespace kvtest {

// The bytes of a base64 text (no line breaks); characters outside the alphabet end it.
inline std::string base64Decoded(const std::string& text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char ch : text) {
        const size_t v = alphabet.find(ch);
        if (v == std::string::npos) break;
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The PNG picture a page embeds after `from`, with where its address starts; null when none.
struct PageImage {
    std::shared_ptr<gfx::Image> image;
    size_t at = std::string::npos;
};
inline PageImage embeddedPng(const std::string& html, size_t from = 0) {
    const std::string mark = "src='data:image/png;base64,";
    const size_t at = html.find(mark, from);
    if (at == std::string::npos) return {};
    const size_t start = at + mark.size();
    const size_t end = html.find('\'', start);
    return {gfx::Image::fromData(base64Decoded(html.substr(start, end - start))), at};
}

}  // namespace kvtest
