#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/entities/ExerciseHdr.h"

// The exercise of a move in its watch form (its header fields the watch reads, in short keys).
class WsEx : public ExerciseHdr {
  public:
    static std::shared_ptr<WsEx> withProps(const nlohmann::json& dic);
    // Null when the text is not a JSON object.
    static std::shared_ptr<WsEx> fromString(const std::string& text);
    // The form an exercise record sends: id, name, type, logged values, body share and pair flag.
    static std::shared_ptr<WsEx> formOf(const KVEx& ex);

    nlohmann::json propsToDic() const;
    void propsFromDic(const nlohmann::json& dic);
    std::string toString() const;
};
