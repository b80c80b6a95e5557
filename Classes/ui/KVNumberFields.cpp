#include "Classes/ui/KVNumberFields.h"

#include <string>

#include "Classes/entities/CellNumber.h"
#include "Platform/ui/TextField.h"

namespace {

void show(const std::string& text, ui::TextField& field, bool andPlaceholder) {
    field.setText(text);
    if (andPlaceholder) field.setPlaceholder(text);
}

}  // namespace

void KVNumberFields::showNot0Int(std::int32_t value, ui::TextField& field, bool andPlaceholder) {
    show(value == 0 ? std::string() : std::to_string(value), field, andPlaceholder);
}

void KVNumberFields::showNot0Double(double value, int maxPrecision, ui::TextField& field,
                                    bool andPlaceholder) {
    showStored(CellNumber::typed(value, maxPrecision), field, andPlaceholder);
}

void KVNumberFields::showStored(const std::optional<std::string>& text, ui::TextField& field,
                                bool andPlaceholder) {
    if (text) {
        show(*text, field, andPlaceholder);
        return;
    }
    field.setText("");
    field.setPlaceholder(CellNumber::notShown());
}
