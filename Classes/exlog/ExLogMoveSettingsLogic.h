#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"
#include "Classes/entities/SupsetMoveStats.h"

class CDay;
class WMove;

// The rules of the move settings list, without views: its sections (the superset's rest
// switch, the workout actions, the one-repetition maximums of each move), their texts and what
// a choice asks of the log. Results: `code` 1 insert, 2 replace, 3 finish the workout, 4 the
// actual maximum of `wmove`; 0 nothing or the switch alone.
class ExLogMoveSettingsLogic {
  public:
    using MoveList = std::vector<std::shared_ptr<WMove>>;
    enum SectionType { kSuperset = 0, kWorkout = 1, kMax = 2 };
    enum Code { kNone = 0, kInsert = 1, kReplace = 2, kFinish = 3, kActual = 4 };
    struct EstimTexts {
        std::string today, date, dateVal;
        bool todayRed = false;
    };
    struct ActTexts {
        std::string date, val;
    };

    // `history` by exercise id; `actOrms` one per move of the page; `bdyWgtForDate` in kg;
    // `ormMaxReps` the repetition limit of the estimates.
    ExLogMoveSettingsLogic(const CDay* day, std::shared_ptr<WMove> move,
                           std::map<int, MoveList> history, std::vector<DatedVals> actOrms,
                           std::function<double(double)> bdyWgtForDate, std::int32_t ormMaxReps,
                           bool isWk);

    const std::shared_ptr<WMove>& wmove() const { return wmove_; }
    bool isSupSet() const { return isSupSet_; }
    bool isORM() const { return isORM_; }
    int32_t code() const { return code_; }
    bool changed() const { return changed_; }
    // Close: 0 when something changed or was chosen, else 1.
    int32_t closeResult() const { return changed_ ? 0 : 1; }

    int sectionCount() const;
    SectionType sectionType(int section) const;
    int rowCount(int section) const;
    double rowHeight(int section) const { return sectionType(section) == kSuperset ? 50 : 44; }
    double headerHeight(int section) const;
    std::string headerText(int section) const;
    // The move of a maximum section.
    std::shared_ptr<WMove> moveForSection(int section) const;

    bool restOn() const;
    // The superset's rest switch: the move's option at once.
    void setRest(bool on);
    // A workout row (0 insert, 1 replace, 2 finish).
    void chooseWorkoutRow(int row);
    // The actual maximum row; false (nothing chosen) when the exercise has no earlier log.
    bool chooseActual(int section);

    EstimTexts estimTexts(int section) const;
    ActTexts actTexts(int section) const;
    // A maximum as text: "share+rest unit", or "half×2 unit", or "value unit"; empty for 0.
    static std::string show1RM(double value, bool wgtx2, double share, const std::string& unit);

  private:
    const MoveList& historyOf(const WMove& move) const;
    std::string show1RMForMove(const WMove& move, const WMove& unitMove) const;
    int maxSectionIndex(int section) const;

    const CDay* day_;
    std::shared_ptr<WMove> wmove_;
    std::map<int, MoveList> history_;
    std::vector<DatedVals> actOrms_;
    std::function<double(double)> bdyWgtForDate_;
    std::int32_t ormMaxReps_;
    bool isWk_;
    bool isSupSet_ = false;
    bool isORM_ = false;
    SupsetMoveStats supsetStats_;
    bool changed_ = false;
    int32_t code_ = kNone;
};
