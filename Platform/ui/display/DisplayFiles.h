#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// The folders whose files the display serves to the pages of web views (their style sheets and
// pictures): the bundle and the documents folder, each under a name. Fixed when made, so any
// thread may ask. Nothing outside them is served: a path with "..", an absolute path or a link
// that leads out of its folder is refused.
class DisplayFiles {
  public:
    DisplayFiles() = default;
    // Folders that do not exist are left out.
    explicit DisplayFiles(const std::vector<std::pair<std::string, std::filesystem::path>>& roots);

    // The bundle ("bundle") and the documents folder ("documents") of this process.
    static DisplayFiles ofApplication();

    // "files/<root>/<relative path, percent-encoded>" of a "file://" address under one of the
    // folders, or nullopt.
    std::optional<std::string> servedPath(const std::string& fileURL) const;
    // The page with each picture named by its absolute path (or "file://" address) under one of
    // the folders addressed through the display, relative to the page's served base address
    // `base` ("files/<root>/..."); other addresses stay as they are.
    std::string withServedSources(const std::string& html, const std::string& base) const;
    // The regular file that `relative` names under the root, with links resolved, or nullopt.
    std::optional<std::filesystem::path> resolve(const std::string& root,
                                                 const std::string& relative) const;

  private:
    std::vector<std::pair<std::string, std::filesystem::path>> roots_;
};

}  // namespace ui
