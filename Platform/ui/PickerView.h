#pragma once

#include <string>
#include <vector>

#include "Platform/foundation/WeakLink.h"
#include "Platform/ui/View.h"
#include "Platform/ui/WheelFinger.h"

namespace ui {

class PickerViewDataSource;
class PickerViewDelegate;

class WheelLayout;

// Spinning wheels of rows. Counts are read from the data source when the picker is reloaded;
// selecting in code tells no one, the user's choice tells the delegate. A finger taps a row
// above or below the middle band to choose it, or drags a wheel by one row per row height and
// chooses the row where it lifts.
class PickerView : public View {
  public:
    PickerView();
    explicit PickerView(const gfx::Rect& frame);

    PickerViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(PickerViewDataSource* d);
    PickerViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PickerViewDelegate* d);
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
    // The user turns a wheel by `rows` (negative: towards the first row), stopping at its ends;
    // false when the selection stays as it was.
    bool userStep(int component, int rows);
    // The component drawn at x (the picker's own coordinates), -1 where there is none.
    int componentAt(double x) const;

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  private:
    std::string titleOf(int row, int component) const;
    WheelLayout layout() const;
    // The row in the middle band: the selection, or where a dragging finger has turned it.
    int shownRow(int component) const;

    fnd::WeakLink<PickerViewDataSource> dataSource_;
    fnd::WeakLink<PickerViewDelegate> delegate_;
    bool indicator_ = true;
    std::vector<int> rows_;
    std::vector<int> selected_;
    WheelFinger finger_;
};

}  // namespace ui
