#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/exlog/ELMoveStateRow.h"
#include "Platform/ui/IndexPath.h"

// The screen state of one move of a logged day: the row last selected and the fields changed
// per row. Its text form travels in the resume string of a workout.
class ELMoveState {
  public:
    std::optional<ui::IndexPath> indexPath;
    std::map<ui::IndexPath, ELMoveStateRow> rows;

    void setChangedField(int32_t bits, ui::IndexPath path);
    bool isChangedField(int32_t bits, ui::IndexPath path) const;

    // "section.row", then per row the delimiter and "section.row.fields"; "" for an empty state.
    std::string toStrWithDelim(std::string_view delim) const;
    // Reads what toStrWithDelim wrote; pieces that are not numbers are skipped one by one.
    void fromStr(std::string_view text, char delim);
};
