#include "Classes/entities/KVUtils.h"

std::string KVUtils::strQuoteForSQL(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string KVUtils::strQuote(std::string_view text, bool remNL) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += (remNL && c == '\n') ? ' ' : c;
    }
    out += '"';
    return out;
}

std::string KVUtils::strRemoveNL(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n') c = ' ';
    return out;
}
