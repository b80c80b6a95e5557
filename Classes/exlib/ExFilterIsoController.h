#pragma once

#include <string>
#include <vector>

#include "Classes/exlib/ExFilterDialog.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"

namespace ui {
class PickerView;
}

// Isolation, compound or both kinds of exercises in the list (layout "ExFilterIso").
class ExFilterIsoController : public ExFilterDialog,
                              public ui::PickerViewDataSource,
                              public ui::PickerViewDelegate {
  public:
    ExFilterIsoController(const KVExFilter& filter, const KVScreenContext& context);
    ~ExFilterIsoController() override;

    // Row 0 both kinds (also when neither is on), 1 compound only, 2 isolation only.
    static int rowForFilter(const KVExFilter& filter);
    static void writeRow(int row, KVExFilter& filter);
    const std::vector<std::string>& rowTitles() const { return pickerViewArray_; }
    ui::PickerView* picker() const { return picIso.get(); }

    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;

  protected:
    std::vector<ui::Outlet> controlOutlets() override;
    void showFilter() override;
    void writeFilter(KVExFilter& filter) override;

  private:
    std::vector<std::string> pickerViewArray_;
    std::shared_ptr<ui::PickerView> picIso;
};
