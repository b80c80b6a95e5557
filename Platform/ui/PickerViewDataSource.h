/*
 * Supplies a picker with its number of components and the number of rows in a given one.
 */
#pragma once

#include "Platform/foundation/LinkTarget.h"

namespace ui {

class PickerView;

class PickerViewDataSource : public fnd::LinkTarget {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView& picker) = 0;
    virtual int numberOfRows(PickerView& picker, int component) = 0;
};

}  // namespace ui
