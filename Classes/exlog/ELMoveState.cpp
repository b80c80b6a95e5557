/*
 * Records changed fields per row and turns the state into text and back. With row 0.2 selected,
 * fields 5 on row 0.1 and ";" as delimiter, the text is "0.2;0.1.5".
 */
#include "Classes/exlog/ELMoveState.h"

#include <charconv>
#include <vector>

#include "Classes/entities/KVUtils.h"

namespace {

// The integers of a "a.b.c" piece, or nothing when any part is not an integer or the count differs.
std::optional<std::vector<int32_t>> elMoveStateInts(std::string_view piece, size_t count) {
    auto parts = KVUtils::split(piece, '.');
    if (parts.size() != count) return std::nullopt;
    std::vector<int32_t> values;
    for (auto part : parts) {
        int32_t v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The whole part must be a number: "1x" and an empty part are refused.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty())
            return std::nullopt;
        values.push_back(v);
    }
    return values;
}

}  // namespace

void ELMoveState::setChangedField(int32_t bits, ui::IndexPath path) {
    // Creates the row on first use and adds to its bits: 1, then 4, gives 5.
    rows[path].fields |= bits;
}

// True if at least one of the bits is set; looking up a row does not create it.
bool ELMoveState::isChangedField(int32_t bits, ui::IndexPath path) const {
    auto it = rows.find(path);
    return it != rows.end() && (it->second.fields & bits) != 0;
}

std::string ELMoveState::toStrWithDelim(std::string_view delim) const {
    std::string text;
    // Without a selection the text starts with the delimiter, which keeps the first piece reserved
    // for the selection.
    if (indexPath) text = std::to_string(indexPath->section) + "." + std::to_string(indexPath->row);
    for (const auto& [path, row] : rows) {
        text += delim;
        text += std::to_string(path.section) + "." + std::to_string(path.row) + "." +
                std::to_string(row.fields);
    }
    return text;
}

// Replaces the old state, even for an empty text. If a row occurs twice, the last piece wins.
void ELMoveState::fromStr(std::string_view text, char delim) {
    rows.clear();
    indexPath.reset();
    if (text.empty()) return;
    auto pieces = KVUtils::split(text, delim);
    if (!pieces[0].empty()) {
        if (auto v = elMoveStateInts(pieces[0], 2)) indexPath = ui::IndexPath{(*v)[0], (*v)[1]};
    }
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (auto v = elMoveStateInts(pieces[i], 3))
            rows[ui::IndexPath{(*v)[0], (*v)[1]}].fields = (*v)[2];
    }
}
