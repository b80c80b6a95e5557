#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"

class KVModel;
class WMove;

// The rules of the actual one-repetition maximum dialog, without views: the exercise's logged
// days with the move's own entry in date order, the chosen entry's value in the move's unit,
// and the edited entries that are written on saving. An entry's first value is the maximum in
// kg, its second 1 once edited.
class ORMActLogic {
  public:
    static constexpr size_t kMaxChars = 9;
    enum class Marker { None, Minus, Plus, X2 };

    ORMActLogic(KVModel* kv, std::shared_ptr<WMove> move, double today);

    const std::vector<DatedVals>& entries() const { return entries_; }
    int64_t moveInd() const { return moveInd_; }
    void choose(int64_t i);
    std::string unitText() const;
    std::string exName() const;
    Marker marker() const;
    // The entry's date, and its title in the date list ("date: value unit").
    std::string dateText(size_t i) const;
    std::string rowTitle(size_t i) const;
    // The chosen entry's value for the field: the move's unit, halved when counted twice.
    std::string valueText() const;
    // The typed value (a comma counts as the point) becomes the chosen entry's maximum in kg.
    void setValueText(const std::string& text);
    // A deletion always; else a decimal of at most 9 characters.
    static bool acceptsEdit(const std::string& oldText, size_t location, size_t length,
                            const std::string& replacement);
    // Gives the move its entry's value and writes the edited entries; the entries written.
    std::vector<DatedVals> save();

  private:
    double toUnit(double kg) const;
    bool countedTwice() const;

    KVModel* kv_;
    std::shared_ptr<WMove> move_;
    double today_;
    std::vector<DatedVals> entries_;
    int64_t moveInd_ = -1;
};
