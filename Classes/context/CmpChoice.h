#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/CmpValueSet.h"

// Whom a comparison with other users sets the user against: the user's own gender and age (the
// profile's, else its gender and birthday measurements, else a man of 30), the genders and age
// ranges other users' statistics cover, and the gender (2: both) and age range chosen, with the
// picker rows and texts that show them. Shared by the exercise and measurement comparisons.
class CmpChoice {
  public:
    static constexpr int kAgeRanges = 40;
    static constexpr int kAllAges = 39;

    // The user's gender and age from the open user file.
    void initMyGndrAge(const KVScreenContext& context);
    int gender() const { return gender_; }
    int age() const { return age_; }

    // The genders with statistics and, per gender, the age ranges with statistics that contain
    // the user's age; the user's gender is compared when it has data, in its narrowest range.
    // False when no gender has data.
    bool choose(const std::vector<int>& genders, const std::function<std::vector<int>(int)>& ages);
    void clear();
    int cmpGender() const { return cmpGender_; }
    int cmpAge() const { return cmpAge_; }
    const std::vector<int>& genders() const { return genders_; }
    // The compared gender's age ranges (both genders' for 2).
    const std::vector<int>& cmpAges() const;

    // Gender rows (both when two have data), then the compared gender's age ranges.
    std::vector<std::string> genderRows() const;
    int genderRow() const;
    std::vector<std::string> ageRows() const;
    int ageRow() const;
    void pickGender(int row);
    void pickAge(int row);
    // The picker's rows: component 0 the genders, 1 the age ranges.
    std::vector<std::string> rows(int component) const;
    // A row picked; true when a gender was, which changes the age rows.
    bool pick(int row, int component);

    // The "~"-separated lowest, highest and average of a text; what is missing or unreadable
    // is 0.
    static std::array<double, 3> triple(std::string_view text);
    // "from-to", with " yo" when asked; all ages by name.
    static std::string ageRandeToStr(int index, bool yo);
    // Indexes 0 to 39 found in either list, ascending.
    static std::vector<int> united(const std::vector<int>& a, const std::vector<int>& b);
    // Counts of equal values added.
    static CmpValueMap merged(const CmpValueMap& a, const CmpValueMap& b);
    // "Gender, from-to yo" of the comparison.
    std::string cmpGndrAgeText() const;
    std::string myGenderText() const;
    std::string myAgeText() const;

  private:
    int gender_ = 0;
    int age_ = 30;
    int cmpGender_ = 0;
    int cmpAge_ = 0;
    std::vector<int> genders_, agesM_, agesF_, agesMF_;
};
