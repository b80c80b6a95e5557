#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/exlib/MetChooserLogic.h"

class Exercise;
class IdNameTag;
class KVModel;
class MetItem;

// The rules of the MET activity picker, without views: the exercise's own activities, the
// search and the categories of the whole dictionary (MetChooserLogic's lists), and the one
// chosen activity with its variant for a speed. MET values are corrected for the person.
class ExCaloriesLogic {
  public:
    enum Page { kInfo = 0, kExercise = 1, kSearch = 2, kCategories = 3 };
    static constexpr int32_t kHintMsg = 8;

    ExCaloriesLogic(KVModel* kv, std::shared_ptr<Exercise> exercise, int32_t metCode,
                    double bdyWgtKg, double heightCm, int64_t age, int32_t gender, double speed);

    int page() const { return page_; }
    void setPage(int page);
    bool onlyFit() const { return chooser_.onlyFit; }
    void setOnlyFit(bool on);
    void setSearchText(const std::string& text);
    const std::string& searchText() const { return chooser_.searchText; }
    void reloadFilteredMets() { chooser_.reloadFilteredMets(); }

    // The table: groups on the categories page without an open group, else activities.
    size_t rowCount() const;
    bool rowIsGroup() const { return page_ == kCategories && !chooser_.selectedGrp(); }
    const IdNameTag* groupAt(size_t row) const;
    const MetItem* itemAt(size_t row) const;
    // A group row opens the group; an activity row is chosen. False for no such row.
    bool selectRow(size_t row);
    // Back from an open group to the categories.
    void back() { chooser_.selectGroup(nullptr); }
    const IdNameTag* selectedGrp() const { return chooser_.selectedGrp(); }

    const MetItem* selectedMet() const { return selectedMet_; }
    const MetItem* actMet() const { return actMet_; }
    double correctedMet(const MetItem& item) const { return chooser_.correctedMet(item); }
    // The marks of the rows: 2 the chosen activity, 1 its variant for the speed, else 0.
    int itemMark(const MetItem& item) const;
    bool groupMarked(const IdNameTag& group) const;
    // "MET = m name" of an item.
    std::string itemText(const MetItem& item) const;
    // The chosen-activity area: one line with the variant, or the base and the variant.
    struct DataTexts {
        std::string line1, line2;
    };
    DataTexts dataTexts() const;

  private:
    MetChooserLogic chooser_;
    std::shared_ptr<Exercise> exercise_;
    MetChooserLogic::Items exMetsFlat_;
    double speed_;
    int page_ = kExercise;
    const MetItem* selectedMet_ = nullptr;
    const MetItem* actMet_ = nullptr;
};
