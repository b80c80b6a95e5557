/*
 * Saves the shadow colour on highlight and restores it afterwards, around the base label's own
 * handling.
 */
#include "Classes/ui/TableCellLabel.h"

void TableCellLabel::setHighlighted(bool highlighted) {
    if (highlighted) {
        // A repeated highlight finds no shadow and keeps the colour saved earlier.
        if (shadowColor()) normShadowColor_ = shadowColor();
        setShadowColor(std::nullopt);
    } else if (normShadowColor_) {
        setShadowColor(normShadowColor_);
    }
    ui::Label::setHighlighted(highlighted);
    if (highlighted && hlBgnd_) setBackgroundColor(*hlBgnd_);
}
