#pragma once

#include <memory>
#include <vector>

class MetItem;

// An exercise's MET activities as the editor lists them: each activity directly followed by its
// sub-activities, then the add row. A sub-activity whose parent is listed goes with its parent:
// it is neither deleted nor moved on its own, and nothing moves onto it or onto the add row.
class ExMetsFlat {
  public:
    using Items = std::vector<std::shared_ptr<MetItem>>;
    enum class Editing { None, Delete, Insert };

    ExMetsFlat() = default;
    explicit ExMetsFlat(const Items& metItems) { list(metItems); }

    // Rebuilds the list from the exercise's activities.
    void list(const Items& metItems);
    const Items& items() const { return flat_; }
    size_t size() const { return flat_.size(); }
    // A row past the activities is the add row.
    bool isAddRow(size_t row) const { return row >= flat_.size(); }
    bool hasListedParent(const MetItem& item) const;
    bool hasListedParent(size_t row) const;

    Editing editingStyle(size_t row) const;
    bool canMove(size_t row) const;
    // The row a move ends on: the proposed one, or the source when it is the add row or a
    // sub-activity with a listed parent.
    size_t moveTarget(size_t from, size_t proposed) const;
    void move(size_t from, size_t to);
    // Deletes the activity with the sub-activities listed after it; the rows removed, highest
    // first. Nothing for the add row or a sub-activity with a listed parent.
    std::vector<size_t> remove(size_t row);

    // The exercise's activities: the listed ones without a listed parent; an empty list takes
    // the defaults first.
    Items apply(const Items& defaults);

    // What the chooser gave, without repeats of an earlier activity and without sub-activities
    // whose parent is chosen too.
    static Items reduced(const Items& chosen);

  private:
    Items flat_;
};
