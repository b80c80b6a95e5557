#pragma once

#include <memory>

#include "Platform/ui/TableViewCell.h"

namespace gfx {
class Image;
}

// A table row whose reorder handle shows the application's own picture, white in the dark
// scheme and dark in the others.
class AltReorderPicTableViewCell : public ui::TableViewCell {
  public:
    using ui::TableViewCell::TableViewCell;

    bool isDark() const { return isDark_; }
    void setIsDark(bool dark) { isDark_ = dark; }

    // Loaded once per colour for the whole run; null when the picture is missing.
    std::shared_ptr<gfx::Image> reorderImage() const { return reorderImageFor(isDark_); }
    // The same picture for other rows that show the application's handle.
    static std::shared_ptr<gfx::Image> reorderImageFor(bool dark);

    // The handle takes the picture when editing begins only.
    void setEditing(bool editing, bool animated) override;

  private:
    bool isDark_ = false;
};
