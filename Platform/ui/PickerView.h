#pragma once

#include <string>
#include <vector>

#include "Platform/ui/View.h"

namespace ui {

class PickerViewDataSource;
class PickerViewDelegate;

// Spinning wheels of rows. Counts are read from the data source when the picker is reloaded;
// selecting in code tells no one, the user's choice (userSelect) tells the delegate.
class PickerView : public View {
  public:
    PickerView();
    explicit PickerView(const gfx::Rect& frame);

    PickerViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(PickerViewDataSource* d) { dataSource_ = d; }
    PickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PickerViewDelegate* d) { delegate_ = d; }
    bool showsSelectionIndicator() const { return indicator_; }
    void setShowsSelectionIndicator(bool on) { indicator_ = on; }

    void reloadAllComponents();
    void reloadComponent(int component);
    int numberOfComponents() const { return static_cast<int>(rows_.size()); }
    int numberOfRows(int component) const;
    // -1 when the component has no rows.
    int selectedRow(int component) const;
    void selectRow(int row, int component, bool animated = false);
    // False when the row or component does not exist.
    bool userSelect(int row, int component);

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  private:
    std::string titleOf(int row, int component) const;

    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    bool indicator_ = true;
    std::vector<int> rows_;
    std::vector<int> selected_;
};

}  // namespace ui
