#pragma once

#include <memory>

namespace ui {
class Button;
class Label;
class SegmentedControl;
class TextField;
class TextFieldDelegate;
class View;
}  // namespace ui
class KVTheme;
class KVControlFactory;

// The training day editor's header, 320 × 340 in the design and stretching with the table: the
// date and session, title and subtitle, start, end and length, the calories block and the note.
// The session chooser and its texts show only while the date is edited. Builds and styles the
// views; the screen fills them and wires their actions.
class WkLogDayEditHeader {
  public:
    static constexpr double kWidth = 320, kHeight = 340;

    WkLogDayEditHeader(const KVControlFactory& factory, const KVTheme& theme,
                       ui::TextFieldDelegate* delegate);

    const std::shared_ptr<ui::View>& view() const { return view_; }
    // The date editing shows the session chooser in place of the other fields.
    void setDateEditing(bool editing);
    // Colours and backgrounds of the current scheme.
    void styleForScheme(const KVControlFactory& factory, const KVTheme& theme);

    std::shared_ptr<ui::TextField> edtDate, edtTitle, edtSubtitle, edtWkTimeFrom, edtWkTimeTo,
        edtWkTimeTtlMin;
    std::shared_ptr<ui::Label> lblWkSesInfo, lblWkSesNum, lblWkTtlTime, lblWkTimeTo,
        lblWkTimeEquals;
    std::shared_ptr<ui::SegmentedControl> sgmSesNum;
    std::shared_ptr<ui::Button> btnWkCalMet, btnNoteText;
    std::shared_ptr<ui::Label> lblCalName1, lblCalName2, lblCalName3, lblCalTime2, lblCalTime3,
        lblCalVal1, lblCalVal2, lblCalVal3;

  private:
    std::shared_ptr<ui::View> view_;
};
