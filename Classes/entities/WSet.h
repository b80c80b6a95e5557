#pragma once

#include <cstdint>
#include <memory>
#include <string>

class WsWSet;

// One set of a planned or logged move. Weights are in the move's weight unit, distances in its
// distance unit.
class WSet {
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
    // The set in its watch form.
    std::shared_ptr<WsWSet> ws() const;
};
