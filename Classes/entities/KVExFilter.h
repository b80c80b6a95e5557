#pragma once

#include <cstdint>
#include <memory>

// Conditions of the exercise list; the list screens and the data layer read the fields directly.
class KVExFilter {
  public:
    int32_t msIdn = 0;
    bool exWgt = false, exCar = false, exStr = false, exPlyo = false;
    bool eqZ = false, eqW = false, eqM = false, eqP = false;  // equipment kinds 1, 2, 4, 6
    bool isoIso = false, isoCmp = false;
    int32_t maxDif = 0;
    int32_t maxLvl = 0;
    int32_t impactType = 0;  // 0 none, 1 high impact, other values low impact

    void assign(const KVExFilter& other) { *this = other; }
    bool equals(const KVExFilter& other) const { return *this == other; }
    std::shared_ptr<KVExFilter> copy() const { return std::make_shared<KVExFilter>(*this); }
    bool operator==(const KVExFilter&) const = default;
};
