/*
 * Shows numbers in text fields, with zero left blank and a value that has no text marked by a
 * placeholder. The double and height variants go through showStored, which decides between the
 * text and the mark.
 */
#include "Classes/ui/KVNumberFields.h"

#include <algorithm>
#include <string>

#include "Classes/entities/CellNumber.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/TextField.h"

namespace {

constexpr double kLeastPlaceholderSize = 10;

void show(const std::string& text, ui::TextField& field, bool andPlaceholder) {
    field.setText(text);
    if (andPlaceholder) field.setPlaceholder(text);
}

}  // namespace

// With andPlaceholder a zero clears the placeholder too, as both take the same text.
void KVNumberFields::showNot0Int(std::int32_t value, ui::TextField& field, bool andPlaceholder) {
    show(value == 0 ? std::string() : std::to_string(value), field, andPlaceholder);
}

void KVNumberFields::showNot0Double(double value, int maxPrecision, ui::TextField& field,
                                    bool andPlaceholder) {
    showStored(CellNumber::typed(value, maxPrecision), field, andPlaceholder);
}

// Without a text the field is emptied and its placeholder replaced, whatever andPlaceholder says.
void KVNumberFields::showStored(const std::optional<std::string>& text, ui::TextField& field,
                                bool andPlaceholder) {
    if (text) {
        show(*text, field, andPlaceholder);
        return;
    }
    // The words in a size still read with ease, else a mark that fits any field; a field that
    // fits its text already keeps its own least size.
    const std::string words = CellNumber::notShown();
    field.setText("");
    if (!field.adjustsFontSizeToFitWidth()) {
        field.setAdjustsFontSizeToFitWidth(true);
        field.setMinimumFontSize(kLeastPlaceholderSize);
    }
    // The words are measured at the smallest size they may take: a field whose least size is 12 is
    // measured at 12, one that allows 8 at 10.
    const double least = std::max(field.minimumFontSize(), kLeastPlaceholderSize);
    const bool fits =
        gfx::textMeasurer().width(words, field.font().withSize(least)) <= field.textRect().width;
    field.setPlaceholder(fits ? words : "?");
}

// The two fields share one state: when unshown is set, both parts are ignored and each field gets
// its own mark, words or "?", by its width.
void KVNumberFields::showStoredHeight(const std::array<std::string, 2>& parts, bool unshown,
                                      ui::TextField& big, ui::TextField& small) {
    showStored(unshown ? std::nullopt : std::optional(parts[0]), big, false);
    showStored(unshown ? std::nullopt : std::optional(parts[1]), small, false);
}
