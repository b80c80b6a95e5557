#include "tests/packages/PackageRules.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char* const kTrees[] = {"Classes", "MyApp", "Platform"};

bool isSource(const fs::path& file) {
    const auto ext = file.extension();
    return ext == ".h" || ext == ".cpp";
}

// The header of an `#include "..."` line; empty for any other line.
std::string quotedInclude(const std::string& line) {
    std::istringstream words(line);
    std::string hash, header;
    if (!(words >> hash)) return {};
    if (hash == "#") {
        std::string directive;
        words >> directive;
        hash += directive;
    }
    if (hash != "#include" || !(words >> header) || header.size() < 2 || header.front() != '"')
        return {};
    const auto end = header.find('"', 1);
    return end == std::string::npos ? std::string() : header.substr(1, end - 1);
}

bool isProjectHeader(const std::string& include) {
    for (const char* tree : kTrees)
        if (include.rfind(std::string(tree) + "/", 0) == 0) return true;
    return false;
}

}  // namespace

PackageRules::PackageRules(fs::path root) : root_(std::move(root)) {
    for (const char* tree : kTrees) {
        if (!fs::is_directory(root_ / tree)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root_ / tree))
            if (entry.is_regular_file() && entry.path().filename() == "PACKAGE")
                readPackage(entry.path());
    }
    for (const auto& [folder, package] : packages_)
        for (const auto& used : package.uses)
            if (!packages_.count(used))
                ruleErrors_.push_back(folder + "/PACKAGE uses " + used + ", which is no package");
}

void PackageRules::readPackage(const fs::path& file) {
    Package package;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key, word;
        if (!(words >> key)) continue;
        while (words >> word) {
            if (key == "uses") {
                if (word == "*")
                    package.usesAll = true;
                else
                    package.uses.insert(word);
            } else if (key == "public") {
                if (word == "*")
                    package.allPublic = true;
                else
                    package.publicHeaders.insert(word);
            } else {
                ruleErrors_.push_back(fs::relative(file, root_).string() + ": unknown rule " + key);
                break;
            }
        }
    }
    packages_[fs::relative(file.parent_path(), root_).generic_string()] = std::move(package);
}

std::string PackageRules::packageOf(const std::string& path) const {
    for (fs::path folder = fs::path(path).parent_path(); !folder.empty();
         folder = folder.parent_path())
        if (packages_.count(folder.generic_string())) return folder.generic_string();
    return {};
}

std::vector<std::string> PackageRules::violations() const {
    std::vector<std::string> out = ruleErrors_;
    for (const char* tree : kTrees) {
        if (!fs::is_directory(root_ / tree)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root_ / tree))
            if (entry.is_regular_file() && isSource(entry.path())) checkSource(entry.path(), out);
    }
    return out;
}

void PackageRules::checkSource(const fs::path& file, std::vector<std::string>& out) const {
    const std::string from = fs::relative(file, root_).generic_string();
    const std::string fromPackage = packageOf(from);
    if (fromPackage.empty()) {
        out.push_back(from + " lies in no package (a folder with a PACKAGE file)");
        return;
    }
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string header = quotedInclude(line);
        if (header.empty() || !isProjectHeader(header)) continue;
        const std::string broken = checkInclude(from, fromPackage, header);
        if (!broken.empty()) out.push_back(broken);
    }
}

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
    const std::string name = header.substr(toPackage.size() + 1);
    if (!target.allPublic && !target.publicHeaders.count(name))
        return what + name + " is not among the public headers of " + toPackage;
    return {};
}
