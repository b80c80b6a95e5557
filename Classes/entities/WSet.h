#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/entities/KVWSet.h"

class WsWSet;

// One set of a planned or logged move. Weights are in the move's weight unit, distances in its
// distance unit.
class WSet : public KVWSet {
  public:
    int32_t settype = 0;  // kind 0 to 3; kind 1 stays out of the move's statistics
    int32_t color = 0;
    double reps = 0;
    double weight = 0;
    int32_t rest = 0;
    int32_t tag = 0;
    double dst = 0;
    double tm = 0;
    double cal = 0;
    int32_t caltype = 0;
    bool hrauto = false;
    bool dstauto = false;
    int32_t hrAvg = 0;
    int32_t hrMax = 0;
    double angle = 0;
    std::string note;

    std::shared_ptr<WSet> copy() const { return std::make_shared<WSet>(*this); }
    std::shared_ptr<WsWSet> ws() const;

    int32_t getSettype() const override { return settype; }
    int32_t getColor() const override { return color; }
    double getReps() const override { return reps; }
    double getWeight() const override { return weight; }
    int32_t getRest() const override { return rest; }
    int32_t getTag() const override { return tag; }
    double getDst() const override { return dst; }
    double getTm() const override { return tm; }
    double getCal() const override { return cal; }
    int32_t getCaltype() const override { return caltype; }
    bool getHrauto() const override { return hrauto; }
    bool getDstauto() const override { return dstauto; }
    int32_t getHrAvg() const override { return hrAvg; }
    int32_t getHrMax() const override { return hrMax; }
    double getAngle() const override { return angle; }
    const std::string& getNote() const override { return note; }
};
