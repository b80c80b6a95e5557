#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Time.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerViewDelegate.h"

namespace gfx {
class Image;
}
namespace ui {
class PickerViewDataSource;
class TextField;
}  // namespace ui

// The bar, in the screens' 320-point design; the buttons are KVPickers::Buttons bits.
struct KVPickerSessionBar {
    std::int32_t buttons = KVPickers::kCancel | KVPickers::kOK;
    std::int32_t defButtons = KVPickers::kOK;
    gfx::Rect frmCancel{10, 223, 90, 30};
    gfx::Rect frmOK{220, 223, 90, 30};
    gfx::Rect frmNow{115, 223, 90, 30};
    gfx::Rect frmType{10, 185, 300, 30};
    std::string titleCancel = "tbCancel";
    std::string titleOK = "OK";
    std::string titleNow = "Now";
    std::shared_ptr<gfx::Image> imNow;
    std::vector<std::string> titlesType;
    std::vector<std::shared_ptr<gfx::Image>> imsType;
};

// Lends the shared pickers and their button bar to one field while it is edited: the date
// picker, the picker view or the keyboard, with a bar of exactly the buttons asked for. Each
// turn of a picker can be shown in the field; OK keeps what was chosen, Cancel puts back the
// text the field had. The session unties the pickers and hides them and the bar when it ends,
// on OK, on Cancel, and when it is destroyed with its owner, unless another session has taken
// them since (the last to tie wins). Main thread only.
class KVPickerSession {
  public:
    // What the screen hears; it names only what it uses.
    struct Actions {
        std::function<void()> ok;
        std::function<void()> cancel;
        std::function<void()> now;
        // The type chosen in the bar (the index of the segment; 0 for the single type button).
        std::function<void(int)> type;
        // The picker was turned by the user.
        std::function<void()> changed;
    };
    using Bar = KVPickerSessionBar;
    struct DateSetup {
        ui::DatePicker::Mode mode = ui::DatePicker::Mode::DateAndTime;
        // The date shown, or the duration for a count-down picker.
        fnd::AbsTime value = 0;
        std::optional<fnd::AbsTime> minimum, maximum;
        int minuteInterval = 1;
        std::string locale;
        // The field's text for a value; none: the field is left to the screen.
        std::function<std::string(fnd::AbsTime)> text;
    };
    struct PickerSetup {
        ui::PickerViewDataSource* dataSource = nullptr;
        ui::PickerViewDelegate* delegate = nullptr;
        // The rows selected at the start, by component.
        std::vector<int> rows;
        // The field's text for the picker's rows; none: the field is left to the screen.
        std::function<std::string(ui::PickerView&)> text;
    };

    explicit KVPickerSession(KVPickers& pickers);
    ~KVPickerSession();
    KVPickerSession(const KVPickerSession&) = delete;
    KVPickerSession& operator=(const KVPickerSession&) = delete;

    // Each begin ends what this session was doing. The field may be null, and may go before
    // the session does.
    void beginDate(std::shared_ptr<ui::TextField> field, DateSetup setup, Actions actions,
                   Bar bar = {});
    void beginPicker(std::shared_ptr<ui::TextField> field, PickerSetup setup, Actions actions,
                     Bar bar = {});
    // The field is typed in, with the bar above the keyboard.
    void beginTyping(std::shared_ptr<ui::TextField> field, Actions actions, Bar bar = {});
    // Unties and hides the pickers and the bar without telling anyone.
    void end();

    // Whether the pickers are still lent to this session.
    bool isActive() const;

  private:
    enum class Input { None, Date, Picker, Typing };
    // Forwards the screen's picker delegate and shows each choice.
    class PickerProxy : public ui::PickerViewDelegate {
      public:
        explicit PickerProxy(KVPickerSession& session) : session_(session) {}
        std::optional<std::string> titleForRow(ui::PickerView& p, int row, int c) override;
        std::optional<double> widthForComponent(ui::PickerView& p, int c) override;
        std::optional<double> rowHeightForComponent(ui::PickerView& p, int c) override;
        std::shared_ptr<gfx::Image> imageForRow(ui::PickerView& p, int row, int c) override;
        void didSelectRow(ui::PickerView& p, int row, int c) override;

      private:
        KVPickerSession& session_;
    };

    void start(Input input, std::shared_ptr<ui::TextField> field, Actions actions);
    void showBar(const Bar& bar, std::int32_t inputType);
    void pickerChanged();
    void showText(const std::string& text);
    void finish(bool ok);

    KVPickers& pickers_;
    PickerProxy proxy_{*this};
    Input input_ = Input::None;
    std::weak_ptr<ui::TextField> field_;
    std::string originalText_;
    Actions actions_;
    std::function<std::string(fnd::AbsTime)> dateText_;
    std::function<std::string(ui::PickerView&)> pickerText_;
    ui::PickerViewDelegate* screenDelegate_ = nullptr;
};
