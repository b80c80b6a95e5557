#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One node of the muscle tree: a muscle group, a muscle or a part of one.
class Muscle {
  public:
    Muscle* parent = nullptr;  // back link; the parent owns this node
    int32_t idn = 0;
    std::string name;
    std::string nic;
    std::string descr;
    bool expand = false;
    int32_t ordno = 0;
    int32_t grp = 0;  // id of the parent muscle, 0 for a root

    const std::vector<std::shared_ptr<Muscle>>& children() const { return children_; }
    void addChild(std::shared_ptr<Muscle> child);

    bool belongsTo(int32_t idn) const;
    bool belongsToOneOf(const std::vector<int32_t>& ids) const;
    // Depth-first search below this node; the node itself is not compared.
    Muscle* descendantByIdn(int32_t idn) const;
    const std::string& nicOrName() const;
    std::string nameAndNic() const;
    // Appends this node, then its subtree parent-first; collapsed nodes hide their children
    // when onlyIfExpand is set.
    void listAllTo(std::vector<Muscle*>& list, bool onlyIfExpand);

  private:
    std::vector<std::shared_ptr<Muscle>> children_;
};
