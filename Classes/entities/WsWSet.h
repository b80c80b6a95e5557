#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/entities/WSet.h"

// One set in its watch form (the fields in short keys); the watch also sends sets back in it.
class WsWSet : public WSet {
  public:
    WsWSet() = default;
    explicit WsWSet(const WSet& set) : WSet(set) {}

    static std::shared_ptr<WsWSet> withProps(const nlohmann::json& dic);
    static std::shared_ptr<WsWSet> fromString(const std::string& text);

    nlohmann::json propsToDic() const;
    void propsFromDic(const nlohmann::json& dic);
    std::string toString() const;
};
