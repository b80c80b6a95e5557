#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/entities/HrValue.h"
#include "Classes/entities/KVLocation.h"

class ELDay;
class KVModel;
class Muscles;
class WMove;

// What RunKeeper's activities become: a cardio move per fitness activity, a session per
// strength-training activity, and at the end sessions that gather the cardio moves near them.
class KVRkWorkoutImport {
  public:
    // A cardio move with the samples and points it brings for its session.
    struct Cardio {
        std::shared_ptr<WMove> move;
        std::vector<HrValue> samples;
        std::vector<KVLocation> points;
    };

    // The path of the activity's web page on `webHost`, else the whole address; empty when the
    // activity names none.
    static std::string uriToHumanPageFromJs(const nlohmann::json& activity,
                                            const std::string& webHost);
    // `exMap`: imported name → library exercise id.
    static Cardio carMoveFromJson(const nlohmann::json& activity, const std::string& webHost,
                                  const std::map<std::string, std::string>& exMap);
    // Null for an activity without exercises or an unreadable start.
    static std::shared_ptr<ELDay> wgtWkFromJson(const nlohmann::json& activity,
                                                const std::string& webHost,
                                                const Muscles* muscles);
    // The end step: sorted, joined within an hour on the same day, numbered, the samples and
    // tracks moved into the sessions; `title` names sessions made of cardio moves.
    static std::vector<std::shared_ptr<ELDay>> sessions(std::vector<Cardio> cardio,
                                                        std::vector<std::shared_ptr<ELDay>> strength,
                                                        const std::string& title);
    // Gives moves with a library id its name, and moves with a known name its id.
    static void matchLibrary(const std::vector<std::shared_ptr<ELDay>>& sessions, KVModel& kv);
};
