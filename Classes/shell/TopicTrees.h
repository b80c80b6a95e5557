#pragma once

#include <memory>

#include "Classes/shell/KVTopic.h"

// The two article trees of the application, named in the interface language.
class TopicTrees {
  public:
    TopicTrees() = delete;

    // "Protein": six articles in reading order.
    static std::unique_ptr<KVTopic> protein();
    // "Glossary": eleven training terms sorted by their names.
    static std::unique_ptr<KVTopic> glossary();
};
