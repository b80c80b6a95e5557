#pragma once

#include <cstdint>
#include <string>

// One of Under Armour's activity types, with the exercise of this system it stands for.
class KVUaAct {
  public:
    bool hasChildren = false;
    std::int32_t idn = 0;
    std::int32_t parentIdn = 0;
    // The exercise id.
    std::int32_t kv = 0;
    std::string name;
    // The type's MET values, as text.
    std::string mets;
    std::string iconLnk;
};
