#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/shell/KVTopic.h"

// What the list of a topic tree shows: in sections when the root has two or more subtopics and
// the first of them has subtopics of its own (each subtopic of the root a section of its
// subtopics), else flat (the root's subtopics as the rows of one section without a header).
// Deeper levels are not shown.
class TopicsLogic {
  public:
    explicit TopicsLogic(std::unique_ptr<KVTopic> root);

    const KVTopic& root() const { return *root_; }
    bool inSections() const { return sections_; }
    // At least 1: a tree without subtopics shows one empty section.
    int numberOfSections() const;
    // Section headers exist only in section mode.
    std::optional<std::string> headerTitle(int section) const;
    int numberOfRows(int section) const;
    // The topic of a row; null beyond the list.
    const KVTopic* topicAt(int section, int row) const;
    // The page a tap on the row opens: none for a topic with subtopics or without a page.
    std::optional<std::string> articleAt(int section, int row) const;

  private:
    // The topic whose subtopics are the section's rows; null beyond the list.
    const KVTopic* sectionTopic(int section) const;

    std::unique_ptr<KVTopic> root_;
    bool sections_;
};
