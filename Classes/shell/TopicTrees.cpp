/*
 * Builds two flat topic trees: a root named in the interface language, with one leaf per article
 * that pairs a localized title with a page name.
 */
#include "Classes/shell/TopicTrees.h"

#include <array>
#include <string>

#include "Platform/foundation/Bundle.h"

std::unique_ptr<KVTopic> TopicTrees::protein() {
    static const std::array<const char*, 6> kPages = {"About",  "Types", "Muscle",
                                                      "WhySup", "Whey",  "Other"};
    auto root = std::make_unique<KVTopic>(fnd::localized("Protein"), std::nullopt);
    // The index numbers the title key and picks the page, so i = 1 pairs "protLearn1" with
    // "protTypes"; reordering kPages means renumbering the texts too.
    for (std::size_t i = 0; i < kPages.size(); ++i)
        root->addTopic(fnd::localized("protLearn" + std::to_string(i)),
                       std::string("prot") + kPages[i]);
    return root;
}

std::unique_ptr<KVTopic> TopicTrees::glossary() {
    static const std::array<const char*, 11> kPages = {
        "Aero",      "Anaero", "Cable", "Cardio",  "Compound", "FreeWeights",
        "Isolation", "Rep",    "Set",   "Circuit", "Supersets"};
    auto root = std::make_unique<KVTopic>(fnd::localized("Glossary"), std::nullopt);
    for (std::size_t i = 0; i < kPages.size(); ++i)
        root->addTopic(fnd::localized("glos" + std::to_string(i)), std::string("glos") + kPages[i]);
    root->sortTopicsAlphabetically();
    return root;
}
