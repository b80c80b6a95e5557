/*
 * Builds a topic tree by appending owned children and sorts one node's children at a time.
 */
#include "Classes/shell/KVTopic.h"

#include <algorithm>

#include "Classes/entities/Utf16Text.h"

KVTopic::KVTopic(std::string name, std::optional<std::string> file)
    : name_(std::move(name)), file_(std::move(file)) {}

KVTopic& KVTopic::addTopic(std::string name, std::optional<std::string> file) {
    topics_.push_back(std::make_unique<KVTopic>(std::move(name), std::move(file)));
    // The reference survives later additions and sorting, because the vector moves only the
    // pointers.
    return *topics_.back();
}

void KVTopic::sortTopicsAlphabetically() {
    // Topics of equal name keep the order in which they were added.
    std::stable_sort(topics_.begin(), topics_.end(), [](const auto& a, const auto& b) {
        return compareUtf16(a->name(), b->name()) < 0;
    });
}
