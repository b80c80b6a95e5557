#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/MsrCurrentGoalStruct.h"
#include "Classes/entities/MsrGoalStruct.h"

// One measurement value at a date, in metric units. Ids: 0 to 27 body measurements, 100 to 105
// body-fat methods, 200 to 207 skinfold sites, 1000 birthday, 1001 gender, 2010 lean body mass,
// 2011 fat mass.
class Msr {
  public:
    double date = 0;  // 1.0 marks the profile value
    int32_t idn = 0;
    double val = 0;
    int32_t units = 0;  // entered in 0 imperial, 1 metric
    int32_t src = 0;    // 0 entered here, 1 imported from the health store

    virtual ~Msr() = default;

    static std::shared_ptr<Msr> msrWithIdn(int32_t idn);
    virtual std::shared_ptr<Msr> copy() const { return std::make_shared<Msr>(*this); }
    virtual void decodeConf(const std::optional<std::string>&) {}
    virtual std::optional<std::string> encodeConf() const { return std::nullopt; }

    // 0 (no value), or within the id's range for every person and, from the age of 10, the
    // narrower adult range (`PlausibleRange`).
    bool isValidForAge(int64_t age) const;

    static MsrCurrentGoalStruct currentGoal(const MsrGoalStruct* goal, double date);
    // 0 none, 1 left, 2 right.
    static int32_t sideOfMsr(int32_t idn);
    // 0 mass, 1 length, 2 body-fat percentage, 5 without unit.
    static int32_t typeOfMsr(int32_t idn);
    static int32_t statsDefAgrOfMsr(int32_t idn);
    // A stored metric value for display: kilograms (kind 0) as pounds and centimetres (kind 1)
    // as inches when `convertTo` is 0 (imperial); any other kind, or metric, unchanged.
    static double metricVal(double val, int32_t kind, int32_t convertTo);
    // The method's own id first, then its inputs; null for a method without inputs of its own.
    static std::optional<std::vector<std::shared_ptr<Msr>>> msrsForFatMethod(int32_t method,
                                                                             int32_t gender);
};
