#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A node of a small tree of named articles: the glossary, the protein articles. A leaf names
// the HTML page of its article; the root and group nodes have none. A node owns its subtopics.
class KVTopic {
  public:
    KVTopic(std::string name, std::optional<std::string> file);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The article's page, a bundle resource of type "html" named without the extension.
    const std::optional<std::string>& file() const { return file_; }
    void setFile(std::optional<std::string> file) { file_ = std::move(file); }

    const std::vector<std::unique_ptr<KVTopic>>& topics() const { return topics_; }
    KVTopic& addTopic(std::string name, std::optional<std::string> file);
    // Sorts the node's own subtopics by name, case-sensitively and without the locale's rules
    // (a capital letter before its small one).
    void sortTopicsAlphabetically();

  private:
    std::string name_;
    std::optional<std::string> file_;
    std::vector<std::unique_ptr<KVTopic>> topics_;
};
