#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/entities/KVWMove.h"
#include "Classes/entities/WsWSet.h"

class KVEx;

// Watch form of one move with its sets.
class WsWMove : public KVWMove {
  public:
    int32_t num = 0;
    std::shared_ptr<KVEx> ex;
    int32_t supset = 0;
    int32_t supsetOpt = 0;
    int32_t dstunit = 0;
    int32_t wgtunit = 0;
    std::string descr;
    double ttlwgt = 0;
    int32_t ttlrep = 0;
    double ttldst = 0;
    double ttltm = 0;
    double ttlcal = 0;
    int32_t caltype = 0;
    bool hrauto = false;
    bool dstauto = false;
    double tmStart = 0;
    double tmEnd = 0;
    int32_t hrAvg = 0;
    int32_t hrMax = 0;
    double angle = 0;
    int32_t actLogVals = 0;
    double metWgt = 0;
    int32_t hkWkType = 0;
    int32_t hkLocType = 0;
    std::optional<std::vector<std::shared_ptr<WsWSet>>> sets;

    static std::shared_ptr<WsWMove> withProps(const nlohmann::json& dic);
    static std::shared_ptr<WsWMove> fromString(const std::string& text);

    nlohmann::json propsToDic() const;
    void propsFromDic(const nlohmann::json& dic);
    std::string toString() const;
    void collectActLogVals();

    const KVEx* getEx() const override { return ex.get(); }
    const std::string& getDescr() const override { return descr; }
    int32_t getSupset() const override { return supset; }
    int32_t getDstunit() const override { return dstunit; }
    int32_t getWgtunit() const override { return wgtunit; }
    double getTtlwgt() const override { return ttlwgt; }
    int32_t getTtlrep() const override { return ttlrep; }
    double getTtldst() const override { return ttldst; }
    double getTtltm() const override { return ttltm; }
    double getTtlcal() const override { return ttlcal; }
    int32_t getHrAvg() const override { return hrAvg; }
    int32_t getHrMax() const override { return hrMax; }
    double getAngle() const override { return angle; }
    bool hasSetList() const override { return sets.has_value(); }
    size_t setCount() const override { return sets ? sets->size() : 0; }
    const WSet& setAt(size_t i) const override { return *(*sets)[i]; }
};
