/*
 * Reads the PACKAGE files of a source tree and checks the tree's includes against them. The
 * constructor fills the package table and collects errors in the rules themselves; after that the
 * object is only read. violations() walks the sources, resolves each include to a path from the
 * root and puts it to checkInclude(), while noting which packages each one reached. Only when all
 * sources are read can it tell which declared uses are idle, and cycles are then sought among the
 * declared uses, not the includes. floors() walks the same declared uses.
 */
#include "tests/packages/PackageRules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// These folders are both what gets scanned and what counts as a project header. Anything else,
// such as tests/, is neither checked nor reported when included.
const char* const kTrees[] = {"Classes", "MyApp", "Platform", "tools", "bench"};

bool isSource(const fs::path& file) {
    const auto ext = file.extension();
    return ext == ".h" || ext == ".cpp";
}

// The name as written, and its quoting, which decides where the search for the header starts.
struct Include {
    std::string name;
    bool quoted = false;
};

// The header named by an `#include "..."` or `#include <...>` line.
std::optional<Include> includeOf(const std::string& line) {
    std::istringstream words(line);
    std::string hash;
    if (!(words >> hash) || hash.front() != '#') return std::nullopt;
    std::string rest = hash.substr(1);
    // "#  include" leaves the "#" alone in the first word, so the directive is the next word.
    if (rest.empty()) words >> rest;
    if (rest.rfind("include", 0) != 0) return std::nullopt;
    rest = rest.substr(7);
    // The name may be joined to the directive or follow a space, so what is left of the line is
    // put back together before the opening mark is sought.
    std::string tail;
    std::getline(words, tail);
    rest += tail;
    const auto open = rest.find_first_of("\"<");
    if (open == std::string::npos) return std::nullopt;
    const bool quoted = rest[open] == '"';
    const auto close = rest.find(quoted ? '"' : '>', open + 1);
    // An unclosed or empty name is not taken as an include.
    if (close == std::string::npos || close == open + 1) return std::nullopt;
    return Include{rest.substr(open + 1, close - open - 1), quoted};
}

// The slash in the prefix keeps a folder like "ClassesOld" from passing as "Classes".
bool inTree(const std::string& path) {
    for (const char* tree : kTrees)
        if (path.rfind(std::string(tree) + "/", 0) == 0) return true;
    return false;
}

}  // namespace

PackageRules::PackageRules(fs::path root) : root_(fs::weakly_canonical(root)) {
    for (const char* tree : kTrees) {
        // A tree may lack some of the folders; iterating over a missing one would throw.
        if (!fs::is_directory(root_ / tree)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root_ / tree))
            if (entry.is_regular_file() && entry.path().filename() == "PACKAGE")
                readPackage(entry.path());
    }
    // This waits until every PACKAGE file is read, since a package may use one that is read later.
    // The unknown name stays in the set, so later walks look names up before using them.
    for (const auto& [folder, package] : packages_)
        for (const auto& used : package.uses)
            if (!packages_.count(used))
                ruleErrors_.push_back(folder + "/PACKAGE uses " + used + ", which is no package");
}

// Rules add up over the lines of a file. Words before "to" are headers and words after it are
// readers: "public io/Keys.h to Classes/idle" puts Classes/idle among the readers of io/Keys.h.
void PackageRules::readPackage(const fs::path& file) {
    Package package;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key, word;
        if (!(words >> key)) continue;
        std::vector<std::string> names, readers;
        bool toReaders = false;
        while (words >> word) {
            if (key == "public" && word == "to")
                toReaders = true;
            else
                (toReaders ? readers : names).push_back(word);
        }
        for (const auto& name : names) {
            if (key == "uses" && name == "*")
                package.usesAll = true;
            else if (key == "uses")
                package.uses.insert(name);
            else if (key == "public" && name == "*")
                package.allPublic = true;
            else if (key == "public" && readers.empty())
                package.publicHeaders.insert(name);
            else if (key == "public")
                package.publicTo[name].insert(readers.begin(), readers.end());
            else if (key == "inner" && name == "*")
                package.seesInner = true;
            else {
                // Leaving the loop keeps this to one error for the line, however many names it
                // has.
                ruleErrors_.push_back(fs::relative(file, root_).string() + ": unknown rule " + key);
                break;
            }
        }
    }
    // The key is the folder from the root with forward slashes, such as "Classes/low", the form in
    // which rules name packages.
    packages_[fs::relative(file.parent_path(), root_).generic_string()] = std::move(package);
}

// Climbs from the file's folder, so the nearest package wins: "Platform/io/File.h" tries
// "Platform/io", then "Platform". The path must be relative, because the climb ends at an empty
// parent.
std::string PackageRules::packageOf(const std::string& path) const {
    for (fs::path folder = fs::path(path).parent_path(); !folder.empty();
         folder = folder.parent_path())
        if (packages_.count(folder.generic_string())) return folder.generic_string();
    return {};
}

std::vector<std::string> PackageRules::violations() const {
    std::vector<std::string> out = ruleErrors_;
    Included included;
    for (const char* tree : kTrees) {
        if (!fs::is_directory(root_ / tree)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root_ / tree))
            if (entry.is_regular_file() && isSource(entry.path()))
                checkSource(entry.path(), included, out);
    }
    // This needs the includes of all sources, so it must follow the walk above.
    checkUnusedUses(included, out);
    checkCycles(out);
    return out;
}

void PackageRules::checkSource(const fs::path& file, Included& included,
                               std::vector<std::string>& out) const {
    const std::string from = fs::relative(file, root_).generic_string();
    const std::string fromPackage = packageOf(from);
    // Without a package there are no rules to hold the includes against, so the file gets this one
    // line and is not read.
    if (fromPackage.empty()) {
        out.push_back(from + " lies in no package (a folder with a PACKAGE file)");
        return;
    }
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto include = includeOf(line);
        if (!include) continue;
        // As the compiler looks: a quoted name beside the including file first, then (either
        // kind) from the root, the project's one include folder.
        std::string header;
        const fs::path beside = file.parent_path() / include->name;
        if (include->quoted && fs::is_regular_file(beside))
            header = fs::relative(fs::weakly_canonical(beside), root_).generic_string();
        else if (fs::is_regular_file(root_ / include->name))
            header = fs::path(include->name).lexically_normal().generic_string();
        // A name found in neither place, such as a library's header, is passed over.
        if (header.empty() || !inTree(header)) continue;
        // The spelling is judged apart from the permission, so one include can give two lines.
        if (!include->quoted || header != include->name)
            out.push_back(from + " includes " + include->name + ": write a project header as \"" +
                          header + "\", from the root");
        const std::string toPackage = packageOf(header);
        // Noted even if the include turns out to be forbidden, so that a use is not also reported
        // as idle.
        if (!toPackage.empty() && toPackage != fromPackage) included[fromPackage].insert(toPackage);
        const std::string broken = checkInclude(from, fromPackage, header);
        if (!broken.empty()) out.push_back(broken);
    }
}

// Returns the first reason against the include, or an empty string. The source's package must be
// known, since at() throws otherwise; both callers make sure of it.
std::string PackageRules::checkInclude(const std::string& from, const std::string& fromPackage,
                                       const std::string& header) const {
    const std::string toPackage = packageOf(header);
    if (toPackage == fromPackage) return {};
    const std::string what = from + " includes " + header + ": ";
    if (toPackage.empty()) return what + "the header lies in no package";
    const Package& source = packages_.at(fromPackage);
    if (!source.usesAll && !source.uses.count(toPackage))
        return what + fromPackage + " may not include " + toPackage;
    const Package& target = packages_.at(toPackage);
    // Rules name headers from their package's folder: "Platform/io/Keys.h" in "Platform" becomes
    // "io/Keys.h".
    const std::string name = header.substr(toPackage.size() + 1);
    const auto readers = target.publicTo.find(name);
    const bool sharedAlone = readers != target.publicTo.end();
    const bool sharedWithSource = sharedAlone && readers->second.count(fromPackage);
    // A header shared with a few packages stays theirs under "public *" too.
    const bool isPublic = target.publicHeaders.count(name) || (target.allPublic && !sharedAlone);
    // "inner *" lifts only this last test; the package must still be allowed to use the other one.
    if (!source.seesInner && !isPublic && !sharedWithSource)
        return what + name + " is not among the public headers of " + toPackage;
    return {};
}

// The first argument only serves the message, which is dropped here, so the package's name does
// for it. An unknown package may include nothing, and the header need not exist.
bool PackageRules::mayInclude(const std::string& fromPackage, const std::string& header) const {
    return packages_.count(fromPackage) && checkInclude(fromPackage, fromPackage, header).empty();
}

// Looks only at packages named one by one: "uses *" is never idle, and unknown names were reported
// by the constructor.
void PackageRules::checkUnusedUses(const Included& included, std::vector<std::string>& out) const {
    static const std::set<std::string> none;
    for (const auto& [folder, package] : packages_) {
        const auto found = included.find(folder);
        const auto& includes = found == included.end() ? none : found->second;
        for (const auto& used : package.uses)
            if (packages_.count(used) && !includes.count(used))
                out.push_back(folder + "/PACKAGE uses " + used +
                              ", but no source of it includes one of its headers");
    }
}

// Packages with "uses *" leave each other and themselves out; otherwise two of them would always
// form a cycle.
std::set<std::string> PackageRules::usedBy(const std::string& folder) const {
    const Package& package = packages_.at(folder);
    if (!package.usesAll) return package.uses;
    std::set<std::string> all;
    for (const auto& [other, otherPackage] : packages_)
        if (!otherPackage.usesAll) all.insert(other);
    return all;
}

// A depth-first walk: meeting a package that is still on the current path closes a cycle, while a
// finished one is not walked again. A package that uses itself counts as a cycle too.
void PackageRules::checkCycles(std::vector<std::string>& out) const {
    // Unseen must stay first: looking up a new folder in the map below yields the enum's zero
    // value.
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::OnPath;
        path.push_back(folder);
        for (const auto& used : usedBy(folder)) {
            if (!packages_.count(used)) continue;
            if (marks[used] == Mark::OnPath) {
                std::string cycle;
                // Starts at the repeated package, leaving out those that merely led to the cycle.
                for (auto at = std::find(path.begin(), path.end(), used); at != path.end(); ++at)
                    cycle += *at + " → ";
                out.push_back("packages use each other in a cycle: " + cycle + used);
            } else if (marks[used] == Mark::Unseen) {
                visit(used);
            }
        }
        path.pop_back();
        marks[folder] = Mark::Done;
    };
    for (const auto& [folder, package] : packages_)
        if (marks[folder] == Mark::Unseen) visit(folder);
}

// Works out floors from the bottom up by recursion and keeps each result, so a package used by
// many is not walked again. A path without repeats is never longer than the number of packages, so
// the depth bound cuts only cycles.
std::map<std::string, int> PackageRules::floors() const {
    std::map<std::string, int> floors;
    std::function<int(const std::string&, int)> floorOf = [&](const std::string& folder,
                                                              int depth) {
        if (const auto known = floors.find(folder); known != floors.end()) return known->second;
        int floor = 0;
        // A cycle has no floor; the depth bound stops the walk around it.
        if (depth <= static_cast<int>(packages_.size()))
            for (const auto& used : usedBy(folder))
                if (packages_.count(used)) floor = std::max(floor, floorOf(used, depth + 1) + 1);
        return floors[folder] = floor;
    };
    for (const auto& [folder, package] : packages_) floorOf(folder, 0);
    return floors;
}
