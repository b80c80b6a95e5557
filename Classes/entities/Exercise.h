#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/MsrGoalStruct.h"

class Muscle;
class MetItem;
class WsEx;

// The full record of one exercise of the library: its header with the descriptive fields, the log
// settings, the goals and the activity codes. Types: 2 weights, 3 stretching, 4 cardio,
// 5 plyometrics.
class Exercise : public ExerciseHdr {
  public:
    static constexpr int kGoalCount = 28;
    static constexpr int32_t kTypeWeights = 2;
    static constexpr int32_t kTypeCardio = 4;

    std::string names;
    int32_t equipType = 0;
    int32_t useType = 0;
    int32_t dif = 0;
    bool inCustWk = false;
    std::string descr;
    bool media = false;
    bool logsets = false;
    double pcntRoundTo = 0;
    std::array<MsrGoalStruct, kGoalCount> goals{};
    std::string metCodes;  // five-digit codes joined by ","
    // Null until the items of the codes are loaded.
    std::optional<std::vector<std::shared_ptr<MetItem>>> metItems;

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
};
