#include "Classes/shell/TopicTrees.h"

#include <array>
#include <string>

#include "Platform/foundation/Bundle.h"

namespace {

std::string topicTreeText(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

}  // namespace

std::unique_ptr<KVTopic> TopicTrees::protein() {
    static const std::array<const char*, 6> kPages = {"About",  "Types", "Muscle",
                                                      "WhySup", "Whey",  "Other"};
    auto root = std::make_unique<KVTopic>(topicTreeText("Protein"), std::nullopt);
    for (std::size_t i = 0; i < kPages.size(); ++i)
        root->addTopic(topicTreeText("protLearn" + std::to_string(i)),
                       std::string("prot") + kPages[i]);
    return root;
}

std::unique_ptr<KVTopic> TopicTrees::glossary() {
    static const std::array<const char*, 11> kPages = {
        "Aero",      "Anaero", "Cable", "Cardio",  "Compound", "FreeWeights",
        "Isolation", "Rep",    "Set",   "Circuit", "Supersets"};
    auto root = std::make_unique<KVTopic>(topicTreeText("Glossary"), std::nullopt);
    for (std::size_t i = 0; i < kPages.size(); ++i)
        root->addTopic(topicTreeText("glos" + std::to_string(i)), std::string("glos") + kPages[i]);
    root->sortTopicsAlphabetically();
    return root;
}
