/*
 * Joins fields into one clear text and scrambles it with a key that starts with a length text, so
 * texts of different lengths get different keys by default.
 */
#include "Classes/server/KVServerPayload.h"

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/WsUtils.h"

std::string KVServerPayload::joined(const std::vector<std::string>& fields,
                                    std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // An empty field keeps its place: "a", "" and "b" give "a||b".
        if (i != 0) text += separator;
        text += fields[i];
    }
    return text;
}

std::string KVServerPayload::key(std::string_view lengthText) {
    return std::string(lengthText) +
           KVServiceSettings::value(KVServiceSettings::Key::VendorScrambleWord);
}

std::string KVServerPayload::scrambled(std::string_view clear, std::string_view lengthText) {
    return WsUtils::mix(clear, key(lengthText));
}

std::string KVServerPayload::scrambled(std::string_view clear) {
    // For "abc|12", six units long, the key starts with "6".
    return scrambled(clear, std::to_string(utf16Length(clear)));
}
