/*
 * Carries a logged day between its JSON text and the code that steps through its moves and sets.
 * The fields are public and no derived value is stored, so each query works from the moves as they
 * are at the call.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/entities/SupsetMoveStats.h"
#include "Classes/entities/WsWMove.h"

// Watch form of a logged training day with its moves and the set the log screen has selected.
class WsELDay {
  public:
    using MoveList = std::vector<std::shared_ptr<WsWMove>>;

    int32_t uid = 0;
    double date = 0;
    std::string title;
    std::string subtitle;
    double tmStart = 0;
    double tmEnd = 0;
    int32_t ttltm = 0;
    double ttlcal = 0;
    double metWgt = 0;
    int32_t hkWkType = 0;
    int32_t hkLocType = 0;
    // Empty optional when the dictionary read had no "m" array.
    std::optional<MoveList> moves;
    int32_t curMoveInd = 0;
    // Index into the sets of the move at curMoveInd; reading falls back to 0 if it does not fit.
    int32_t curSetInd = 0;

    static std::shared_ptr<WsELDay> withProps(const nlohmann::json& dic);
    // Null when the text is not a JSON object.
    static std::shared_ptr<WsELDay> fromString(const std::string& text);

    nlohmann::json propsToDic() const;
    void propsFromDic(const nlohmann::json& dic);
    std::string toString() const;

    SupsetMoveStats querySupsetMove(const WsWMove* move) const;
    double comboNumForMove(const WsWMove* move) const;
    int32_t comboMovesCount() const;
    MoveSetPos nextForMoveInd(int32_t moveInd, int32_t setInd) const;
    double autoWgtCalForTime(int32_t seconds) const;
};
