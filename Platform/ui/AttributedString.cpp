/*
 * Joins the texts of the runs in order, leaving out their fonts and colours.
 */
#include "Platform/ui/AttributedString.h"

namespace ui {

std::string AttributedString::plainText() const {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

}  // namespace ui
