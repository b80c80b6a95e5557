#pragma once

#include <memory>

#include "Classes/shell/KVScreenContext.h"

class KVMessageController;
class KVMessageDelegate;
struct KVPickerSessionBar;
namespace ui {
class PopoverController;
class View;
class ViewController;
}  // namespace ui

// The comparison screens' own-data button: the basic user data dialog over the screen, in the
// screen's popover from the button on a tablet, presented on a phone.
class CmpMyDataDialog {
  public:
    explicit CmpMyDataDialog(const KVScreenContext& context);
    ~CmpMyDataDialog();
    CmpMyDataDialog(const CmpMyDataDialog&) = delete;
    CmpMyDataDialog& operator=(const CmpMyDataDialog&) = delete;

    void open(ui::ViewController& screen, ui::View* anchor, KVMessageDelegate* delegate);
    // A dialog of the screen closed: whether it was this one and its OK; the popover goes.
    bool closedWithOK(KVMessageController& dialog);
    ui::PopoverController* popover() const { return popover_.get(); }

    // The bar of the comparison screens' pickers: OK alone.
    static KVPickerSessionBar pickerBar();

  private:
    KVScreenContext ctx_;
    std::shared_ptr<KVMessageController> dialog_;
    std::unique_ptr<ui::PopoverController> popover_;
};
