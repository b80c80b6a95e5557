#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;

// Ties a field of a screen to the view a layout file names. A required outlet that the file
// lacks, or that names a view of another kind, fails the load.
struct Outlet {
    std::string name;
    bool required = true;
    // Stores the view in the field; false when it is of the wrong kind.
    std::function<bool(const std::shared_ptr<View>&)> bind;
};

template <class T>
Outlet outlet(const std::string& name, std::shared_ptr<T>& field) {
    return {name, true, [&field](const std::shared_ptr<View>& v) {
                field = std::dynamic_pointer_cast<T>(v);
                return field != nullptr;
            }};
}

// An outlet that only some layouts of a screen have (a tablet's or a phone's).
template <class T>
Outlet optionalOutlet(const std::string& name, std::shared_ptr<T>& field) {
    Outlet o = outlet(name, field);
    o.required = false;
    return o;
}

}  // namespace ui
