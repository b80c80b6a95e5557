#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/entities/WMove.h"

// One move with its sets in its watch form (the fields the watch reads, in short keys).
class WsWMove : public WMove {
  public:
    WsWMove() = default;
    explicit WsWMove(const WMove& move) : WMove(move) {}

    // What the phone sends of a logged move: its exercise and sets in their watch forms (an empty
    // set list when it has none) and its cardio options (calorie kind, automatic heart rate and
    // distance) at their defaults.
    static std::shared_ptr<WsWMove> formOf(const WMove& move);
    static std::shared_ptr<WsWMove> withProps(const nlohmann::json& dic);
    static std::shared_ptr<WsWMove> fromString(const std::string& text);

    nlohmann::json propsToDic() const;
    void propsFromDic(const nlohmann::json& dic);
    std::string toString() const;
};
