#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class KVEx;
class WSet;

// A move as the set and move texts see it: a logged or planned move, or its watch form.
class KVWMove {
  public:
    virtual ~KVWMove() = default;

    virtual const KVEx* getEx() const = 0;
    virtual const std::string& getDescr() const = 0;
    virtual int32_t getSupset() const = 0;
    virtual int32_t getDstunit() const = 0;
    virtual int32_t getWgtunit() const = 0;
    virtual double getTtlwgt() const = 0;
    virtual int32_t getTtlrep() const = 0;
    virtual double getTtldst() const = 0;
    virtual double getTtltm() const = 0;
    virtual double getTtlcal() const = 0;
    virtual int32_t getHrAvg() const = 0;
    virtual int32_t getHrMax() const = 0;
    virtual double getAngle() const = 0;
    // Sets are reached by index so that each record keeps its own list type.
    virtual bool hasSetList() const = 0;
    virtual size_t setCount() const = 0;
    virtual const WSet& setAt(size_t i) const = 0;
};
