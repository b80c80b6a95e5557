#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/LinkTarget.h"

namespace gfx {
class Image;
}

namespace ui {

class PickerView;

// Every operation is optional.
class PickerViewDelegate : public fnd::LinkTarget {
  public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView& picker, int row, int component) {
        return std::nullopt;
    }
    // nullopt: the picker shares its width evenly.
    virtual std::optional<double> widthForComponent(PickerView& picker, int component) {
        return std::nullopt;
    }
    virtual std::optional<double> rowHeightForComponent(PickerView& picker, int component) {
        return std::nullopt;
    }
    // A picture drawn in the left half of the row, the title then in the right half.
    virtual std::shared_ptr<gfx::Image> imageForRow(PickerView& picker, int row, int component) {
        return nullptr;
    }
    virtual void didSelectRow(PickerView& picker, int row, int component) {}
};

}  // namespace ui
