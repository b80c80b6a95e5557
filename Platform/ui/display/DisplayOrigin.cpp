#include "Platform/ui/display/DisplayOrigin.h"

#include <string>

namespace ui {

bool DisplayOrigin::isOwn(std::string_view origin, std::string_view fetchSite, int port) {
    if (!fetchSite.empty() && fetchSite != "same-origin") return false;
    if (origin.empty()) return true;
    // The display listens on the loopback address only; its page may be opened by either name.
    const std::string suffix = ":" + std::to_string(port);
    return origin == "http://127.0.0.1" + suffix || origin == "http://localhost" + suffix;
}

}  // namespace ui
