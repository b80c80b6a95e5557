/*
 * Gives a table row its own reorder picture: the two pictures are shared by all rows, and each
 * start of editing hands the base cell the one for the row's scheme.
 */
#include "Classes/ui/AltReorderPicTableViewCell.h"

#include "Classes/ui/KVImages.h"
#include "Platform/graphics/Image.h"

namespace {

std::shared_ptr<gfx::Image> load(const char* name) {
    auto picture = KVImages::named(name);
    return picture ? picture->stretchable(2, 0) : nullptr;
}

}  // namespace

std::shared_ptr<gfx::Image> AltReorderPicTableViewCell::reorderImageFor(bool dark) {
    // The first call loads both pictures, whichever is asked for.
    static const auto whitePicture = load("TPicReorderWhite.png");
    static const auto darkPicture = load("TPicReorderDark.png");
    return dark ? whitePicture : darkPicture;
}

void AltReorderPicTableViewCell::setEditing(bool editing, bool animated) {
    ui::TableViewCell::setEditing(editing, true);
    if (editing) setReorderImage(reorderImage());
}
