#pragma once

#include <cstdint>
#include <string>

#include "Classes/context/KVDialogClosed.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/ViewController.h"

class KVMessageDelegate;
namespace ui {
class Button;
class View;
}  // namespace ui

// The base of modal dialogs. Results: 0 Yes/OK, 1 No/Cancel, 2 Close. A dialog closes in one
// order: result stored, a suppressed message turned off for good, dismissal, then the owner
// told.
class KVMessageController : public KVScreen {
  public:
    KVMessageController(std::string layoutName, const KVScreenContext& context);

    // Subclasses take over their values or set `supressed` first, then call the base.
    virtual void closeWithResult(std::int32_t result);
    void btnYesAction() { closeWithResult(0); }
    void btnNoAction() { closeWithResult(1); }
    void btnDismissAction() { closeWithResult(2); }

    bool shouldAutorotate() const override { return true; }

    std::int32_t messageResult() const { return messageResult_; }
    KVMessageDelegate* messageDelegate() const { return messageDelegate_; }
    void setMessageDelegate(KVMessageDelegate* delegate) { messageDelegate_ = delegate; }
    // Told the result after the delegate: how a screen that asked another subsystem for the
    // dialog hears it close.
    void setClosed(KVDialogClosed closed) { closed_ = std::move(closed); }
    // Someone hears the dialog close, by delegate or handler.
    bool closeHeard() const { return messageDelegate_ != nullptr || closed_ != nullptr; }
    // Non-zero: the key under which the user file remembers that the message is not wanted.
    std::int32_t messageIdn() const { return messageIdn_; }
    void setMessageIdn(std::int32_t idn) { messageIdn_ = idn; }

  protected:
    // closeWithResult's work, with the dismissal animated or not.
    void closeAnimated(std::int32_t result, bool animated);
    bool supressed = false;
    // A result told to the owner while the dialog stays open.
    void setMessageResult(std::int32_t result) { messageResult_ = result; }

    // The scrolling part's frame from the first layout (see KVKeptFrame): true on the layout
    // that keeps it.
    bool keepScrollFrame(const ui::View* scroll) { return scrollFrame_.keep(scroll); }
    void restoreScrollFrame(ui::View* scroll) const { scrollFrame_.restore(scroll); }
    // The look most dialogs share: the scheme's background, the title strip and the bar's
    // Cancel and Done buttons (any of them may be missing).
    void styleDialogBar(ui::View* titleStrip, ui::Button* cancel, ui::Button* done);

  private:
    KVKeptFrame scrollFrame_;
    std::int32_t messageResult_ = 0;
    KVMessageDelegate* messageDelegate_ = nullptr;
    KVDialogClosed closed_;
    std::int32_t messageIdn_ = 0;
};
