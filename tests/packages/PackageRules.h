#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The include rules of the source tree. A package is a folder with a PACKAGE file: each folder
// of Classes/, MyApp/, Platform/ as one, tools/ and bench/. Its lines say which packages its
// sources may include ("uses Classes/data Platform", "uses *") and which of its own headers other
// packages may include ("public KVModel.h", "public *", or to a few packages only, whatever
// "public *" says: "public SqlConnection.h to Classes/sensors"); "inner *" lets a package include
// the other headers of those it uses too (the benchmarks measure inner classes, as tests do); "#"
// starts a comment. A source belongs to the nearest package above it. Includes are resolved as the
// compiler resolves them (a quoted name first beside the including file, then from the tree's
// root, the one include folder), so a header reached by a relative path or in angle brackets is
// caught too.
class PackageRules {
  public:
    // Reads the PACKAGE files under the tree's package folders.
    explicit PackageRules(std::filesystem::path root);

    // One line per include of another package's header that a rule forbids, per project header
    // not written from the root in quotes, per source outside every package, per rule that names
    // an unknown package or one whose headers the package never includes, and per cycle of uses;
    // empty when the tree keeps its rules.
    std::vector<std::string> violations() const;

    // Each package's floor: 0 for one that uses no other package, else one above the highest it
    // uses ("uses *" uses every package that does not).
    std::map<std::string, int> floors() const;

    // Whether the rules let a source of that package include the header (a path from the root).
    bool mayInclude(const std::string& fromPackage, const std::string& header) const;

  private:
    struct Package {
        std::set<std::string> uses;
        std::set<std::string> publicHeaders;
        bool usesAll = false;
        bool allPublic = false;
        bool seesInner = false;
        // Headers public to the named packages only ("public A.h B.h to Classes/x").
        std::map<std::string, std::set<std::string>> publicTo;
    };
    // What the sources of each package include of other packages.
    using Included = std::map<std::string, std::set<std::string>>;

    void readPackage(const std::filesystem::path& file);
    // The package folder (relative to the root) holding a path relative to the root; empty for
    // none.
    std::string packageOf(const std::string& path) const;
    void checkSource(const std::filesystem::path& file, Included& included,
                     std::vector<std::string>& out) const;
    std::string checkInclude(const std::string& from, const std::string& fromPackage,
                             const std::string& header) const;
    void checkUnusedUses(const Included& included, std::vector<std::string>& out) const;
    void checkCycles(std::vector<std::string>& out) const;
    // The packages a package uses, "uses *" spelled out.
    std::set<std::string> usedBy(const std::string& folder) const;

    std::filesystem::path root_;
    std::map<std::string, Package> packages_;
    std::vector<std::string> ruleErrors_;
};
