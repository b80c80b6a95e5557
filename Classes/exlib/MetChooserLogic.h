#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IdNameTag;
class KVModel;
class MetItem;

// The MET activity chooser's rules, without views: the dictionary read once, the groups and
// activities that the fitness switch and the age restriction let through, the word search, the
// browsing by group, and the chosen activities (each with its whole family). It only adds.
class MetChooserLogic {
  public:
    using Items = std::vector<std::shared_ptr<MetItem>>;
    using Groups = std::vector<std::shared_ptr<IdNameTag>>;
    enum View { kInfo = 0, kSearch = 1, kBrowse = 2 };

    // The person's values correct the MET values shown. `kv` null gives empty lists.
    MetChooserLogic(KVModel* kv, const Items& selected, double bdyWgtKg, double heightCm,
                    std::int64_t age, std::int32_t gender);

    bool onlyFit = true;
    int view = kBrowse;
    std::string searchText;

    const Groups& filteredGroups() const { return filteredGroups_; }
    const Items& filteredMets() const { return filteredMets_; }
    const Items& selectedMets() const { return selectedMets_; }
    const IdNameTag* selectedGrp() const { return selectedGrp_; }
    const Items& allMetsFlat() const { return allMetsFlat_; }

    // Group 14 is not offered under 18.
    bool grpRestricted(std::int32_t groupCode) const;
    bool metItemRestricted(const MetItem& item) const;
    // The words of a search text: quotes count as blanks, split at single blanks, empty words
    // and words that another word contains dropped (case folded).
    static std::vector<std::string> searchWords(const std::string& text);

    void reloadFilteredMets();
    // The rows: groups while browsing without a group, else the listed activities.
    bool showsGroups() const { return view == kBrowse && !selectedGrp_; }
    size_t rowCount() const;

    // A group row opens the group; an activity row chooses it with its children.
    void selectGroup(const IdNameTag* group);
    void choose(const MetItem& item);
    bool metItemIsSelected(const MetItem& item) const;
    bool grpIsSelected(std::int32_t groupCode) const;
    double correctedMet(const MetItem& item) const;

  private:
    bool passesFit(const MetItem& item) const;
    void appendFamily(const std::shared_ptr<MetItem>& item);

    double bdyWgtKg_, heightCm_;
    std::int64_t age_;
    std::int32_t gender_;
    Groups allGroups_, filteredGroups_;
    Items allMets_, allMetsFlat_, filteredMets_, selectedMets_;
    const IdNameTag* selectedGrp_ = nullptr;
};
