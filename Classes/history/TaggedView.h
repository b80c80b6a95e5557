#pragma once

#include "Platform/ui/TableViewCell.h"

// The view in a cell's content that carries `tag`, as the kind the row put there (null if the
// cell holds none of that kind).
template <class T>
T* taggedView(ui::TableViewCell& cell, int tag) {
    return dynamic_cast<T*>(cell.contentView().viewWithTag(tag));
}
