#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Rect.h"

#include "Classes/exlog/ExLogSetRow.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextFieldDelegate.h"

class ExValLayout;
namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui

// A set row of the exercise log: the set number and one decimal field per value column of its
// layout. What it takes and stores is the shown set's draft (ExLogSetRow); the cell holds only the
// views.
class ExLogWgtSetCell : public ui::TableViewCell, public ui::TextFieldDelegate {
  public:
    explicit ExLogWgtSetCell(std::string reuseIdentifier);

    // The theme's colours the row paints its texts and fields with.
    struct Looks {
        gfx::Color grey, lightGrey, green, red, changed, notChanged;
        bool dark = false;
        // The look of the red buttons that cover a value while its timer runs.
        std::function<void(ui::Button&)> runningButton;
    };
    // What the lines over the fields show: none, the exercise's name then the earlier results
    // and the note, or the earlier results and the note alone.
    enum InfoType { kNoInfo = 0, kNameAndInfo = 1, kInfo = 2 };
    // Builds the fields for the layout (once per cell: the reuse identifier carries the layout).
    void createControls(const ExValLayout& layout, int infoType, const Looks& looks);
    // The earlier logs the row's line of results is taken from; shown by the next setRow.
    void setHistory(std::vector<std::shared_ptr<WMove>> history) { history_ = std::move(history); }
    // Shows a set's draft (set `setInd` of its move) and hands it what is typed; the draft is
    // the caller's and outlives the row's showing it.
    void setRow(ExLogSetRow& draft, int64_t setInd);
    // Gives the fields of the changed value bits their changed look; the rest timer's start
    // button stays in the rest field until that timer was used on the row (bit 8).
    void showChangedFields(int32_t fields);
    // Whether the set holds a value; the set number turns red when not.
    bool validate();
    // Shows or hides the rest field (a superset takes it only on some rows).
    void setRestAllowed(bool allowed);
    // While the rest timer runs for the row, a red button showing the rest covers its field;
    // `allowed`: the row has a rest field at all.
    void setBtnRestTimerHidden(bool hidden, bool allowed);
    // The same for the exercise timer over the time field.
    void setBtnExTimerHidden(bool hidden);
    // The running rest (or exercise) timer's time left, on its red button.
    void showTimerLeft(bool rest, const std::string& left);
    // The background of the row while it is not selected.
    void setRestingBackground(const gfx::Color& colour);
    // The row being worked on stands out in blue, its texts in white (plain, without their
    // colours of earlier results and notes).
    void setSelected(bool selected, bool animated) override;
    // The draft shown; only after setRow.
    ExLogSetRow& row() { return *row_; }
    // The field of a value column, or null.
    ui::TextField* field(int32_t idn) const;
    // The set number's button.
    ui::Button* pasteButton() const { return btnPaste_.get(); }
    // The distance's unit (picked, never typed), or null when the row logs no distance.
    const std::shared_ptr<ui::TextField>& distUnitField() const { return edtDistUnit_; }
    // Shows the row's distance unit again (after a unit was chosen in the picker).
    void showDistUnit();
    // Shows the row's time again (after a time was chosen in the picker).
    void showTime();
    // A typed value its set refused shows red until the row shows its values again or a field
    // of the row is typed in.
    void markOutOfRange(int32_t idn);
    // The value column of one of the row's fields; 0 for another view.
    int32_t idnOfField(const ui::TextField& field) const;
    // The set number (from 1), circled in a superset, with the set type's picture and the colour
    // label's strip under it.
    void showSetNum(int64_t n);

    // Called when a field ends editing, with the field's value column, so that the screen
    // writes the row through.
    std::function<void(ExLogWgtSetCell&, int32_t idn)> onEndEditing;
    // A field is about to be edited; the screen ties the picker bar to it. False keeps the
    // keyboard away.
    std::function<bool(ExLogWgtSetCell&, int32_t idn)> onBeginEditing;
    // The set number was tapped (it opens the set's details).
    std::function<void(ExLogWgtSetCell&)> onSetNumTapped;
    // The rest timer's start button in the rest field was tapped.
    std::function<void(ExLogWgtSetCell&)> onRestStart;
    // A running timer's button over the time or the rest was tapped.
    std::function<void(ExLogWgtSetCell&)> onExTimerTapped, onRestTimerTapped;
    // The distance unit was tapped: the screen lends it the unit picker.
    std::function<void(ExLogWgtSetCell&)> onPickDistUnit;
    // The time was tapped: the screen lends it the time picker.
    std::function<void(ExLogWgtSetCell&)> onPickTime;
    // A typed value of the row changed (the row holds the new text).
    std::function<void(ExLogWgtSetCell&, int32_t idn)> onTyped;
    // A typed field is about to take the keyboard.
    std::function<void(ExLogWgtSetCell&)> onBeginTyping;

    // Field names, also the fields' identifiers in the display.
    static std::string fieldName(int32_t idn);

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

  private:
    void showValues();
    void showInfo();
    void showWeightMark();
    void unmarkOutOfRange();
    std::shared_ptr<ui::Label> makeLabel(const gfx::Rect& frame, const gfx::Font& font);
    std::shared_ptr<ui::Label> caption(const gfx::Rect& frame, const std::string& key);

    static gfx::Color labelColour(int32_t color);

    Looks looks_;
    gfx::Color resting_ = gfx::Color::clear();
    ui::AttributedString infoText_, noteText_;
    int32_t changed_ = 0;
    int32_t outOfRange_ = 0;
    gfx::Color plainFieldText_ = gfx::Color::clear();
    int32_t exVals_ = 0;
    std::vector<std::shared_ptr<WMove>> history_;
    std::shared_ptr<ui::Label> lblName_, lblInfo_, lblNote_, lblWeightUnit_;
    std::shared_ptr<ui::Button> btnEdtRest_, btnRestTimer_, btnExTimer_;
    std::shared_ptr<ui::Button> runningButton(const gfx::Rect& frame, const char* name,
                                              std::function<void(ExLogWgtSetCell&)>& tapped);
    void showTimerButtonTitles();
    bool restAllowed_ = true;

    const ExLogSetRow& draft() const;
    ExLogSetRow* row_ = nullptr;
    std::shared_ptr<ui::Button> btnPaste_;
    std::shared_ptr<ui::ImageView> imvColor_;
    std::map<int32_t, std::shared_ptr<ui::TextField>> fields_;
    std::shared_ptr<ui::TextField> edtDistUnit_;
};
