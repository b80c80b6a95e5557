#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/calc/CalcFormLogic.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/entities/NumberField.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class CalcFormLogic;
class KVPickerSession;
class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class TextField;
class WebView;
}  // namespace ui

// What the calculator screens repeat: a form in one scroll view with a tip page below, the
// gender and unit segments with their underlines, Clear and Calculate, the saving note, the
// chart and pictures buttons, the colours of the scheme, the input filter and the caption marks,
// and for the live screens the OK bar above the keyboard and the delayed result. A calculator
// names its layout, its fields and its rules; it is never restored after a restart.
class KVCalcScreen : public KVScreen,
                     public KVViewControllerProtocol,
                     public ui::TextFieldDelegate {
  public:
    struct Setup {
        int calcId = 0;
        int helpTopic = 0;
        // The measurement of the chart and pictures buttons; none below 0.
        int chartMsrIdn = -1;
        // Results follow typing after OK (no Calculate button).
        bool live = false;
        // Hiding the keyboard scrolls the form back to its top.
        bool scrollsToTop = true;
        // The type of the units segment (5: lengths and weights, 0: weights).
        int unitsSegmentType = 5;
    };

    KVCalcScreen(std::string layoutName, const KVScreenContext& context, Setup setup);
    ~KVCalcScreen() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;

    virtual void hideKeyboard();
    // The live screens' OK: the bar and keyboard go, the result follows 0.1 s later.
    void btnPickerOKAction();
    ui::TextField* pickedField() const { return pickedField_; }

  protected:
    struct FieldRule {
        std::size_t maxChars = 0;  // 0: any length
        bool decimalPad = false;   // the decimal pad on phones
        bool numberPad = false;    // whole numbers: the number pad
        bool filter = true;        // one decimal mark at most on a numeric keyboard
        int markIdn = -1;          // the measurement whose caption a key press marks
    };

    virtual CalcFormLogic& form() = 0;
    virtual std::vector<ui::Outlet> formOutlets() = 0;
    virtual std::vector<ui::TextField*> inputFields() const = 0;
    virtual FieldRule ruleOf(const ui::TextField& field) const = 0;
    // The range a field's value is held to as the form checks it, in the unit it shows: by
    // default that of the measurement its caption marks (none for the height's parts, held to
    // their sum, and for values that are no measurement).
    virtual std::optional<PlausibleRange::Ends> boundsOf(const ui::TextField& field, bool imperial,
                                                         std::optional<std::int64_t> age) const;
    // A field held to its bounds as its text is read, before any calculation: a text past
    // them (a typed age of 0) is refused with the range, whatever else the form holds. None
    // for the fields the calculation itself checks.
    virtual std::optional<NumberField> heldField(const ui::TextField& field) const;
    // An age typed in whole years, held to the ages a person may have.
    static NumberField ageField();
    // The bounds of a measurement's value as the form checks it, in the unit shown; none for
    // the height's parts and for ids without a range.
    static std::optional<PlausibleRange::Ends> measurementBounds(int idn, bool imperial,
                                                                 std::optional<std::int64_t> age);
    // Each number field declares the bounds above for the units and age the form shows.
    void declareBounds();
    // The first shown number field whose text the one reading of typed numbers refuses, with
    // its caption's measurement and "Weight: One decimal mark only."; none when all read.
    std::optional<CalcFormLogic::OutOfRange> refusedField() const;
    // Says so for the first such field; true when one was.
    bool refuseField();
    // Asks the form's birth-date question (`CalcFormLogic::birthdayQuestion`): the delegate
    // hears "This result only" as 0, "Store birth date" as 1.
    void askBirthday(const std::string& question, QZAlertManageDelegate& delegate, int tag = 0);
    // What the last save has to say (a day's weight replaced), in an alert.
    void showNote();
    // Fills the controls (updatingGUI is set).
    virtual void loadForm() = 0;
    virtual void styleForm() {}
    virtual void clearControls() {}
    virtual void calcResults() {}
    virtual void doShowResult() {}
    // Live screens: the controls refilled from the values typed so far.
    virtual void enableControls() {}
    virtual void showGender();
    virtual void showUnits();
    virtual void editDidChange(ui::TextField& /*field*/) {}
    // The segments and the chart button, as a user switches or taps them.
    virtual void genderSwitched() { showGender(); }
    virtual void unitsSwitched() { showUnits(); }
    virtual void graphAction();

    // Calculate: at once, or after the activity indicator while saving.
    virtual void calculate();
    // The part of the screen that scrolls (the form's scroll view unless a screen has a table);
    // its first laid-out frame is kept and put back by a restyle.
    virtual ui::View* formView() const;
    const KVKeptFrame& keptFrame() const { return keptFrame_; }

    // Body text for the captions registered under their measurement, blue while marked.
    void registerCaption(int idn, ui::Label* caption);
    virtual void resetChangedFlags();
    void markChangedField(int idn);
    // A calculation refused a value outside its range: its caption turns red (the measurement
    // `idn`; none for -1) until the next calculation; the report also says the range in an
    // alert.
    void markOutOfRange(int idn);
    void reportOutOfRange(int idn, const std::string& text);

    void showTip(const std::string& name, bool deviceWidth = false);
    void showEmptyTip();
    void showResultDelayed();
    bool isPhone() const;

    Setup setup_;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<TblGrpHdrView> vTipBgnd;
    std::shared_ptr<ui::WebView> webInfo;
    std::shared_ptr<ui::Label> lblResult, lblAndSave, lblHLine1, lblUnitsCap, lblGender0, lblUnits0,
        lblHeightMUnit, lblHeightCmUnit, lblWeightUnit;
    std::shared_ptr<ui::SegmentedControl> sgmGender, sgmUnits;
    std::shared_ptr<ui::Button> btnCalc, btnClear;

  private:
    void buildNavigationBar();
    // The calculator's name in the language: the bar's title and the empty pane's.
    std::string calcTitle() const;
    void clear();

    KVKeptFrame keptFrame_;
    std::map<int, ui::Label*> dataLabels_;
    std::unique_ptr<KVPickerSession> bar_;
    ui::TextField* pickedField_ = nullptr;
    bool endingEdit_ = false;
    int outOfRangeIdn_ = -1;
};
