#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ui/KVPickerBarLayout.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/Control.h"

class KVControlFactory;
namespace gfx {
class Image;
}
namespace ui {
class Button;
class DatePicker;
class PickerView;
class PickerViewDataSource;
class PickerViewDelegate;
class SegmentedControl;
class View;
}  // namespace ui

// The one date picker, the one picker view and the one bar of picker buttons (Cancel, OK, Now
// and a type choice) of the application. They live in the window above every screen and are
// lent to the screen that edits: the last screen to tie itself to them wins. Pickers slide up
// from the window's bottom; the bar sits above the keyboard or the picker. Main thread only.
class KVPickers {
  public:
    static constexpr double kSlideSeconds = 0.3;

    struct Keyboard {
        std::int32_t height = 0;
        bool visible = false;
    };
    // `controls` styles the bar's buttons in the current theme; `keyboard` tells where the
    // keyboard is.
    KVPickers(ui::View& window, std::function<const KVControlFactory&()> controls,
              std::function<Keyboard()> keyboard);
    ~KVPickers();
    KVPickers(const KVPickers&) = delete;
    KVPickers& operator=(const KVPickers&) = delete;

    ui::DatePicker& dtp() { return *dtp_; }
    ui::PickerView& pcr() { return *pcr_; }
    ui::View& bgndPcrBtn() { return *bgndPcrBtn_; }
    ui::Button& btnPickerCancel() { return *btnPickerCancel_; }
    ui::Button& btnPickerOK() { return *btnPickerOK_; }
    ui::Button& btnPickerNow() { return *btnPickerNow_; }
    ui::SegmentedControl& sgmPickerType() { return *sgmPickerType_; }
    ui::Button& btnPickerType() { return *btnPickerType_; }
    // The bar waits for the keyboard.
    bool hasPendingRequest() const { return request_.has_value(); }

    // ---- Pickers
    void tieDtpTo(const void* target, ui::Control::Action action, const std::string& locale);
    void untieDtpFrom(const void* target);
    // Null pointers untie; otherwise the components are reloaded.
    void tiePcrTo(ui::PickerViewDataSource* dataSource, ui::PickerViewDelegate* delegate);
    void untiePcr();
    void showDtpAnimated(bool animated);
    void showPcrAnimated(bool animated);
    void hideDtpAnimated(bool animated);
    void hidePcrAnimated(bool animated);
    void hidePickersAnimated(bool animated);

    // ---- Button bar
    // A screen names only the actions it uses; a missing one is not tied.
    struct PcrButtonActions {
        ui::Control::Action cancel, ok, now, type;
    };
    void tiePcrButtonsTo(const void* target, PcrButtonActions actions);
    void untiePcrButtonsFrom(const void* target);
    void untiePcrButtonsFromAll();
    // The target the bar was last tied to, until it is untied.
    const void* pcrButtonsTarget() const { return buttonsTarget_; }

    // Bits of buttons: 1 Cancel, 2 OK, 4 Now, 8 the type control.
    enum Buttons : std::int32_t { kCancel = 1, kOK = 2, kNow = 4, kType = 8, kAllButtons = 15 };
    // defButtons: the buttons that take the default style; shownButtons: the buttons shown
    // (the others are hidden, whatever their frames).
    struct Popup {
        std::int32_t inputType = 0;  // 1 typed on the keyboard, else the picker lies below
        gfx::Rect frmCancel;
        std::string titleCancel;
        gfx::Rect frmOK;
        std::string titleOK;
        gfx::Rect frmNow;
        std::string titleNow;
        std::shared_ptr<gfx::Image> imNow;
        gfx::Rect frmType;
        std::vector<std::string> titlesType;  // localisation keys; empty: no title at that index
        std::vector<std::shared_ptr<gfx::Image>> imsType;
        std::int32_t defButtons = 0;
        std::int32_t shownButtons = kAllButtons;
    };
    void popupButtonsAnimated(bool animated, const Popup& popup);
    void kbdButtonsLayoutAndHide(bool hide);
    void doPopupKbdButtonsAnimated(bool animated);
    void kbdButtonsShowIsMultiTypes(bool multiTypes);
    void hidePcrButtonsAnimated(bool animated);
    void kbdButtonsHide();
    void movePcrButtonsDown();

  private:
    void showPicker(ui::View& shown, ui::View& other, bool animated);
    void hidePicker(ui::View& picker, bool animated);
    std::unique_ptr<fnd::Lifetime>& hidingOf(const ui::View& picker);
    std::vector<ui::View*> barViews() const;
    std::vector<ui::Control*> barControls() const;
    double windowHeight() const;

    ui::View& window_;
    std::function<const KVControlFactory&()> controls_;
    std::function<Keyboard()> keyboard_;
    std::shared_ptr<ui::DatePicker> dtp_;
    std::shared_ptr<ui::PickerView> pcr_;
    std::shared_ptr<ui::View> bgndPcrBtn_;
    std::shared_ptr<ui::Button> btnPickerCancel_, btnPickerOK_, btnPickerNow_;
    std::shared_ptr<ui::SegmentedControl> sgmPickerType_;
    std::shared_ptr<ui::Button> btnPickerType_;
    std::optional<KVPickerBarLayout::Request> request_;
    const void* buttonsTarget_ = nullptr;
    std::int32_t shownButtons_ = kAllButtons;
    // Whether the bar was hidden when the pending request was made.
    bool barWasHidden_ = true;
    // A pending end of an animated hide; showing again drops it, so that the late end does not
    // hide what was just shown.
    std::unique_ptr<fnd::Lifetime> dtpHiding_, pcrHiding_, barHiding_;
};
