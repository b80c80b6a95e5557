#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/LinkTarget.h"
#include "Platform/ui/IndexPath.h"
#include "Platform/ui/TableViewCell.h"

namespace ui {

class TableView;

// Supplies a table's rows. Only numberOfRows and cellForRow are required.
class TableViewDataSource : public fnd::LinkTarget {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& table) { return 1; }
    virtual int numberOfRows(TableView& table, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) = 0;
    virtual std::optional<std::string> titleForHeader(TableView& table, int section) {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooter(TableView& table, int section) {
        return std::nullopt;
    }
    virtual bool canEditRow(TableView& table, const IndexPath& path) { return true; }
    virtual bool canMoveRow(TableView& table, const IndexPath& path) { return false; }
    // The user confirmed a delete (or insert); the data source changes its data and tells the
    // table with deleteRows (insertRows).
    virtual void commitEditingStyle(TableView& table, TableViewCell::EditingStyle style,
                                    const IndexPath& path) {}
    // The user moved a row; the table has already moved it on screen.
    virtual void moveRow(TableView& table, const IndexPath& from, const IndexPath& to) {}
};

}  // namespace ui
