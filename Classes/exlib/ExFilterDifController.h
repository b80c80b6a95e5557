#pragma once

#include <string>
#include <vector>

#include "Classes/exlib/ExFilterDialog.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"

namespace ui {
class PickerView;
}

// The highest difficulty the exercise list shows (layout "ExFilterDif"), one picker row each.
class ExFilterDifController : public ExFilterDialog,
                              public ui::PickerViewDataSource,
                              public ui::PickerViewDelegate {
  public:
    ExFilterDifController(const KVExFilter& filter, const KVScreenContext& context);
    ~ExFilterDifController() override;

    // The row shown for a filter, and what OK writes for a row.
    static int rowForFilter(const KVExFilter& filter);
    static void writeRow(int row, KVExFilter& filter);
    const std::vector<std::string>& rowTitles() const { return pickerViewArray_; }
    ui::PickerView* picker() const { return picDif.get(); }

    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;

  protected:
    std::vector<ui::Outlet> controlOutlets() override;
    void showFilter() override;
    void writeFilter(KVExFilter& filter) override;

  private:
    std::vector<std::string> pickerViewArray_;
    std::shared_ptr<ui::PickerView> picDif;
};
