#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/SupsetMoveStats.h"
#include "Classes/entities/WMove.h"

class KVEx;
class MetItem;
class Workout;
class WsELDay;

// One training day of a routine: its planned moves in order. While a routine is edited, each
// superset is preceded by a header move without exercise whose `supset` is minus its member
// count.
class CDay {
  public:
    using MoveList = std::vector<std::shared_ptr<WMove>>;

    int32_t uid = 0;
    Workout* parent = nullptr;  // back link; the routine owns its days
    std::optional<MoveList> moves;
    std::string title;
    int32_t color = 0;
    std::string descr;
    double tmLast = 0;
    // MET code of the day's weight training; -n means n kcal entered by hand.
    int32_t metCode = 0;
    std::shared_ptr<MetItem> metItem;

    CDay() = default;
    explicit CDay(Workout* parent) : parent(parent) {}
    virtual ~CDay() = default;

    int32_t getDayInd() const;
    virtual std::shared_ptr<WMove> addNewMoveWithExercise(std::shared_ptr<KVEx> ex);

    SupsetMoveStats querySupsetMove(const WMove* move) const;
    // Group number plus the position in its superset / 10.
    double comboNumForMove(const WMove* move) const;
    MoveSetPos nextForMoveInd(int32_t moveInd, int32_t setInd) const;

    // Aligns the members of superset `supsetNum` (-1: of every superset); true when anything
    // changed.
    bool alignSupsetSet(int32_t supsetNum, bool alignSets, bool clearRest, bool alignDescr);
    void createSupsetHeaders();
    void applySupsetHeaders();
    void removeSupsetHeaders();
    // Moves the superset whose header is at `headerInd` one group up (-1) or down (1).
    void moveSSAtIndex(int64_t headerInd, int64_t step);

    void assignHeader(const CDay& other);
    void assignDay(const CDay& other);
    std::shared_ptr<CDay> copy() const;
    bool hasMissingSets() const;

    virtual std::shared_ptr<WsELDay> ws() const;
    std::shared_ptr<WsELDay> wsHdr() const;
};
