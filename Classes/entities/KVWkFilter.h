#pragma once

#include <cstdint>
#include <memory>

// Conditions of the routine list; read and written directly like the exercise filter.
class KVWkFilter {
  public:
    int32_t split = 0;
    int32_t equip = 0;
    int32_t dif = 0;
    bool allCustom = false;
    int32_t extype = 0;

    void assign(const KVWkFilter& other) { *this = other; }
    bool equals(const KVWkFilter& other) const { return *this == other; }
    std::shared_ptr<KVWkFilter> copy() const { return std::make_shared<KVWkFilter>(*this); }
    bool operator==(const KVWkFilter&) const = default;
};
