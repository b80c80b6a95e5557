#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Exercise;
class Muscle;
class Muscles;

// The muscles editor's rules, without views: an exercise's muscles in three sections (primary
// target, other primary, secondary), each ending with an add row; adding proposes the first
// body-map muscle not yet listed, which the picker may replace or Cancel take back; OK writes
// the sections back as the exercise's links, each muscle once, the first one a target.
class ExMusclesLogic {
  public:
    static constexpr int kSections = 3;
    enum Section { kPrimTarget = 0, kPrimOther = 1, kSecondary = 2 };

    ExMusclesLogic(const Muscles& tree, const Exercise& ex);

    const std::vector<Muscle*>& section(int s) const { return sections_[static_cast<size_t>(s)]; }
    // The muscles and the add row.
    int rows(int s) const { return static_cast<int>(section(s).size()) + 1; }
    bool isAddRow(int s, int row) const { return row >= static_cast<int>(section(s).size()); }
    void remove(int s, int row);

    // The picker's rows: the body-map muscles page by page, the empty slot with an empty name.
    const std::vector<std::string>& pickerStrings() const { return pickerStrings_; }
    // Appends the proposed muscle to the section and answers its picker row, or -1 when the
    // tree lacks it.
    int add(int s);
    int addingToSection() const { return addingToSection_; }
    // A picker row replaces the proposed muscle; the empty slot and unknown ids change nothing.
    void pick(int row);
    // The picker's Cancel takes the proposed muscle back.
    void cancelPick();
    // The first body-map muscle in no section; 26 when all are listed.
    std::int32_t findUnusedMsIdn() const;

    // OK: the exercise's links rebuilt from the sections.
    void apply(Exercise& ex) const;

  private:
    bool listed(std::int32_t idn) const;

    const Muscles& tree_;
    std::array<std::vector<Muscle*>, kSections> sections_;
    std::vector<std::string> pickerStrings_;
    int addingToSection_ = 0;
};
