#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The include rules of the source tree. A package is a folder with a PACKAGE file: each folder
// of Classes/, MyApp/, and Platform/ as one. Its lines say which packages its sources may
// include ("uses Classes/data Platform", "uses *") and which of its own headers other packages
// may include ("public KVModel.h", "public *"); "#" starts a comment. A source belongs to the
// nearest package above it.
class PackageRules {
  public:
    // Reads the PACKAGE files under the tree's Classes/, MyApp/ and Platform/.
    explicit PackageRules(std::filesystem::path root);

    // One line per include of another package's header that a rule forbids, per source outside
    // every package and per rule that names an unknown package; empty when the tree keeps its
    // rules.
    std::vector<std::string> violations() const;

  private:
    struct Package {
        std::set<std::string> uses;
        std::set<std::string> publicHeaders;
        bool usesAll = false;
        bool allPublic = false;
    };

    void readPackage(const std::filesystem::path& file);
    // The package folder (relative to the root) holding a path relative to the root; empty for
    // none.
    std::string packageOf(const std::string& path) const;
    void checkSource(const std::filesystem::path& file, std::vector<std::string>& out) const;
    std::string checkInclude(const std::string& from, const std::string& fromPackage,
                             const std::string& header) const;

    std::filesystem::path root_;
    std::map<std::string, Package> packages_;
    std::vector<std::string> ruleErrors_;
};
