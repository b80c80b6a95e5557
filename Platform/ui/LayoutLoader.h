#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Outlet.h"

namespace ui {

class View;

// Builds view trees from layout files: "<name>.json" in the layout folder (the bundle's
// "layouts" folder unless another was set). A file holds
// "root" (the screen's view) and optionally "objects" (more top-level views, such as fixed
// table cells); every view may carry a "name" by which screens bind it as an outlet.
class LayoutLoader {
  public:
    // Makes a view of a type the layer does not know (a screen's own view class); `props` are
    // the strings of the view's "props" object.
    using Factory =
        std::function<std::shared_ptr<View>(const std::map<std::string, std::string>& props)>;

    struct Layout {
        std::shared_ptr<View> root;
        std::vector<std::shared_ptr<View>> objects;
        std::map<std::string, std::shared_ptr<View>> named;
    };

    static void setFolder(const std::string& folder);
    static std::string folder();
    static void registerType(const std::string& type, Factory factory);

    // nullopt, with the reason in `error`, when the file is missing or malformed, a required
    // outlet is missing or an outlet names a view of another kind.
    static std::optional<Layout> load(const std::string& name, const std::vector<Outlet>& outlets,
                                      std::string* error = nullptr);
    static std::optional<Layout> loadFile(const std::string& path,
                                          const std::vector<Outlet>& outlets,
                                          std::string* error = nullptr);
};

}  // namespace ui
