#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/ExFav.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/MsrGoalStruct.h"

class Muscle;
class MetItem;
class WsEx;

// The full record of one exercise of the library. Types: 2 weights, 3 stretching, 4 cardio,
// 5 plyometrics.
class Exercise : public KVEx {
  public:
    static constexpr int kGoalCount = 28;
    static constexpr int32_t kTypeWeights = 2;
    static constexpr int32_t kTypeCardio = 4;

    int32_t idn = 0;
    int32_t uid = 0;
    std::string name;
    std::string names;
    int32_t exType = 0;
    int32_t equipType = 0;
    int32_t useType = 0;
    int32_t isoType = 0;
    int32_t dif = 0;
    int32_t price = 0;
    std::vector<std::shared_ptr<ExMs>> muscles;
    std::vector<std::shared_ptr<ExFav>> favs;
    bool inCustWk = false;
    std::string descr;
    bool media = false;
    bool logsets = false;
    int32_t logvals = 0;
    int32_t bdyPcnt = 0;
    bool wgtx2 = false;
    double pcntRoundTo = 0;
    std::array<MsrGoalStruct, kGoalCount> goals{};
    int32_t tag = 0;
    std::string metCodes;  // five-digit codes joined by ","
    // Null until the items of the codes are loaded.
    std::optional<std::vector<std::shared_ptr<MetItem>>> metItems;
    int32_t tmType = 0;  // 0 hours, minutes, seconds; 1 minutes, seconds and tenths

    MsrGoalStruct* goalsRef() { return goals.data(); }

    // Muscles of target links, other primary links and other secondary links; a null list is
    // skipped.
    void splitMusclesTarget(std::vector<Muscle*>* target, std::vector<Muscle*>* lvl0,
                            std::vector<Muscle*>* lvl1) const;
    int32_t defaultRestTime() const;
    // The default rest of any exercise a move may hold; 60 s for one without muscle links.
    static int32_t defaultRestTimeOf(const KVEx* ex);
    void resetLogType();
    std::string defMET() const;
    void decodeConf(const std::optional<std::string>& conf);
    std::string encodeConf() const;
    std::shared_ptr<WsEx> ws() const;

    int32_t getIdn() const override { return idn; }
    void setIdn(int32_t v) override { idn = v; }
    const std::string& getName() const override { return name; }
    void setName(const std::string& v) override { name = v; }
    int32_t getExType() const override { return exType; }
    void setExType(int32_t v) override { exType = v; }
    int32_t getLogvals() const override { return logvals; }
    void setLogvals(int32_t v) override { logvals = v; }
    bool getWgtx2() const override { return wgtx2; }
    void setWgtx2(bool v) override { wgtx2 = v; }
    int32_t getBdyPcnt() const override { return bdyPcnt; }
    void setBdyPcnt(int32_t v) override { bdyPcnt = v; }
    int32_t getTmType() const override { return tmType; }
    void setTmType(int32_t v) override { tmType = v; }
};
