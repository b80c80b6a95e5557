/*
 * Lets a filter dialog be described by data instead of overrides: a subclass passes a Picker to
 * the constructor, and this class binds the view, fills it and reads it back. The picker view gets
 * its rows through the data source and delegate interfaces implemented here.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/exlib/ExFilterDialog.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"

namespace ui {
class PickerView;
}

// A filter dialog whose one control is a picker of one column: the row shown for the filter, and
// what OK writes for the picked row.
class ExFilterPickerDialog : public ExFilterDialog,
                             public ui::PickerViewDataSource,
                             public ui::PickerViewDelegate {
  public:
    using RowForFilter = int (*)(const KVExFilter& filter);
    using WriteRow = void (*)(int row, KVExFilter& filter);

    // The index in titles is the row number both functions work with, so reordering the titles
    // means changing the functions too.
    struct Picker {
        std::string outlet;
        std::vector<std::string> titles;
        // Has to answer an index within titles, such as 0 to 2 for three titles.
        RowForFilter rowForFilter;
        WriteRow writeRow;
    };

    ExFilterPickerDialog(std::string layoutName, std::string titleKey, std::string helpPage,
                         Picker picker, const KVExFilter& filter, const KVScreenContext& context);

    const std::vector<std::string>& rowTitles() const { return picker_.titles; }
    // Null until the outlet is bound; the dialog shares ownership, the caller gets none.
    ui::PickerView* picker() const { return pickerView_.get(); }

    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;

  protected:
    std::vector<ui::Outlet> controlOutlets() override;
    void showFilter() override;
    void writeFilter(KVExFilter& filter) override;

  private:
    Picker picker_;
    std::shared_ptr<ui::PickerView> pickerView_;
};
