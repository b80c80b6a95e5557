#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Muscle;

// The muscle tree of the exercise library: every loaded muscle until buildTree, then the roots.
class Muscles {
  public:
    Muscles();
    ~Muscles();

    std::vector<std::shared_ptr<Muscle>>& list() { return list_; }
    const std::vector<std::shared_ptr<Muscle>>& list() const { return list_; }

    Muscle* muscleByIdn(int32_t idn) const;
    // Hangs every muscle under the muscle its `grp` names; muscles whose group is missing, or
    // whose group would make them their own ancestor, stay roots.
    void buildTree();
    void addAllToArray(std::vector<Muscle*>& list, bool onlyIfExpand) const;

  private:
    std::vector<std::shared_ptr<Muscle>> list_;
};
