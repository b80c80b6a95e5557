/*
 * Maps section and row numbers onto a topic tree. Whether the list has sections is decided once in
 * the constructor; the lookups then go through sectionTopic, so both modes share the same range
 * checks.
 */
#include "Classes/shell/TopicsLogic.h"

// root_ is declared before sections_, so it is already set when read here. Testing the size first
// keeps front() valid; with two subtopics, only the first one's children decide the mode.
TopicsLogic::TopicsLogic(std::unique_ptr<KVTopic> root)
    : root_(std::move(root)),
      sections_(root_->topics().size() >= 2 && !root_->topics().front()->topics().empty()) {}

int TopicsLogic::numberOfSections() const {
    return sections_ ? static_cast<int>(root_->topics().size()) : 1;
}

const KVTopic* TopicsLogic::sectionTopic(int section) const {
    if (!sections_) return section == 0 ? root_.get() : nullptr;
    if (section < 0 || section >= static_cast<int>(root_->topics().size())) return nullptr;
    return root_->topics()[static_cast<std::size_t>(section)].get();
}

std::optional<std::string> TopicsLogic::headerTitle(int section) const {
    if (!sections_) return std::nullopt;
    const KVTopic* topic = sectionTopic(section);
    if (topic == nullptr) return std::nullopt;
    return topic->name();
}

int TopicsLogic::numberOfRows(int section) const {
    const KVTopic* topic = sectionTopic(section);
    return topic ? static_cast<int>(topic->topics().size()) : 0;
}

const KVTopic* TopicsLogic::topicAt(int section, int row) const {
    const KVTopic* topic = sectionTopic(section);
    if (topic == nullptr || row < 0 || row >= static_cast<int>(topic->topics().size()))
        return nullptr;
    return topic->topics()[static_cast<std::size_t>(row)].get();
}

std::optional<std::string> TopicsLogic::articleAt(int section, int row) const {
    const KVTopic* topic = topicAt(section, row);
    // A topic with children yields nothing even if it has a page.
    if (topic == nullptr || !topic->topics().empty() || !topic->file() || topic->file()->empty())
        return std::nullopt;
    return topic->file();
}
