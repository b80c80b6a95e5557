/*
 * Answers a table's questions about heights, header and footer views, and which rows may be
 * highlighted, selected or moved, and hears when such things happen. The calls carry the table
 * they concern, so one object can serve several tables. Every call has a body here, so a subclass
 * overrides just the answers it wants changed, and through the base class the same object is a
 * ScrollViewDelegate too.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/IndexPath.h"
#include "Platform/ui/ScrollViewDelegate.h"
#include "Platform/ui/TableViewCell.h"

namespace ui {

// Declarations are enough for a reference and a shared_ptr. TableViewCell needs its full header,
// since the nested EditingStyle can't be named from a declaration.
class TableView;
class View;

// Every operation is optional; nullopt answers mean "the table's default".
class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual std::optional<double> heightForRow(TableView& table, const IndexPath& path) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeader(TableView& table, int section) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooter(TableView& table, int section) {
        return std::nullopt;
    }
    virtual std::shared_ptr<View> viewForHeader(TableView& table, int section) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView& table, int section) { return nullptr; }
    virtual void willDisplayCell(TableView& table, TableViewCell& cell, const IndexPath& path) {}
    virtual bool shouldHighlightRow(TableView& table, const IndexPath& path) { return true; }
    // The row to select instead, or nullopt to refuse.
    virtual std::optional<IndexPath> willSelectRow(TableView& table, const IndexPath& path) {
        // Unlike the heights, nullopt here is a refusal, so the default must hand back the path it
        // was given.
        return path;
    }
    virtual void didSelectRow(TableView& table, const IndexPath& path) {}
    virtual void didDeselectRow(TableView& table, const IndexPath& path) {}
    virtual TableViewCell::EditingStyle editingStyleForRow(TableView& table,
                                                           const IndexPath& path) {
        // Matches the style a TableViewCell starts with; return None or Insert for rows that
        // differ.
        return TableViewCell::EditingStyle::Delete;
    }
    virtual std::optional<std::string> titleForDeleteConfirmation(TableView& table,
                                                                  const IndexPath& path) {
        return std::nullopt;
    }
    virtual bool shouldIndentWhileEditingRow(TableView& table, const IndexPath& path) {
        return true;
    }
    virtual IndexPath targetIndexPathForMove(TableView& table, const IndexPath& from,
                                             const IndexPath& proposed) {
        return proposed;
    }
    virtual void accessoryButtonTapped(TableView& table, const IndexPath& path) {}
    // A swipe opened (closed) the delete button of a row.
    virtual void willBeginEditingRow(TableView& table, const IndexPath& path) {}
    virtual void didEndEditingRow(TableView& table, const IndexPath& path) {}
};

}  // namespace ui
