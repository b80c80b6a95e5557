#pragma once

#include <cstdint>
#include <string>

// A set as the set and move texts see it: a logged set or its watch form.
class KVWSet {
  public:
    virtual ~KVWSet() = default;

    virtual int32_t getSettype() const = 0;
    virtual int32_t getColor() const = 0;
    virtual double getReps() const = 0;
    virtual double getWeight() const = 0;
    virtual int32_t getRest() const = 0;
    virtual int32_t getTag() const = 0;
    virtual double getDst() const = 0;
    virtual double getTm() const = 0;
    virtual double getCal() const = 0;
    virtual int32_t getCaltype() const = 0;
    virtual bool getHrauto() const = 0;
    virtual bool getDstauto() const = 0;
    virtual int32_t getHrAvg() const = 0;
    virtual int32_t getHrMax() const = 0;
    virtual double getAngle() const = 0;
    virtual const std::string& getNote() const = 0;
};
