#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/calc/FatDayLogic.h"
#include "Classes/calc/KVCalcScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/WebViewDelegate.h"

class KVPickerSession;

// What the body-fat screens share over the calculator frame: the method, date, age and weight
// rows, the date picker with its copy and move menus, the result page with its norms, the chart
// menu and the switches. A method names its layout, its own rows and what it reads from them.
class KVFatScreen : public KVCalcScreen, public QZAlertManageDelegate, public ui::WebViewDelegate {
  public:
    static constexpr int kSheetChart = 1, kSheetCopy = 2, kSheetMove = 3, kAlertOverwrite = 4,
                         kAlertBirthday = 5;

    KVFatScreen(std::string layoutName, const KVScreenContext& context,
                FatDayLogic::Opening opening, int unitsSegmentType);
    ~KVFatScreen() override;

    FatDayLogic& logic() { return logic_; }
    const FatDayLogic& logic() const { return logic_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;

    // The shared picker bar.
    void btnPickerOKAction();
    void btnPickerCancelAction();
    void btnPickerNowAction();
    void showDateChangeMenuForMove(bool move);

  protected:
    CalcFormLogic& form() override { return logic_.form(); }
    std::vector<ui::Outlet> formOutlets() override;
    std::vector<ui::TextField*> inputFields() const override;
    FieldRule ruleOf(const ui::TextField& field) const override;
    std::optional<NumberField> heldField(const ui::TextField& field) const override;
    void loadForm() override;
    void styleForm() override;
    void calcResults() override;
    void calculate() override;
    // Asks before a calculation that would store the typed age as another birth date; true
    // while the question is open (the calculation follows the answer).
    bool askBirthdayFirst();
    // The answer for the calculation that follows it.
    bool storesBirthday() const { return storesBirthday_; }
    void genderSwitched() override;
    void unitsSwitched() override;
    void graphAction() override;

    // The method's own part.
    virtual std::vector<ui::Outlet> methodOutlets() = 0;
    virtual std::vector<ui::TextField*> methodFields() const = 0;
    virtual FieldRule methodRuleOf(const ui::TextField& field) const = 0;
    virtual void titleMethodRows() = 0;
    virtual void showMethodData() = 0;
    virtual void readInputs(FatDayLogic::Entry& entry) const = 0;
    virtual std::string pageName() const = 0;
    // Where a phone scrolls the form when the field is touched.
    virtual double scrollOffsetOf(const ui::TextField& field) const = 0;
    virtual void styleMethod() {}
    // After a switch of units from `oldUnits`: each field that still shows its stored value
    // shows it again in the new units, so that a unit switch never reads a stored value as
    // another; what was typed stays as typed. The weight here, the method's fields in a screen
    // whose fields have units.
    virtual void reshowStoredValues(int oldUnits);
    // The text a field shows for `value` (kg or cm) in `units`; none for a value no field shows
    // (`KVNumberFields::showStored`).
    static std::optional<std::string> unitText(double value, int units, bool mass);

    void showAllData();
    void showDate();
    void showHtml();
    void reloadDay();
    double typedAge() const;
    // The field being typed in, or the date field while its picker is up.
    ui::TextField* picked() const { return picked_; }
    void endPickers();

    std::shared_ptr<ui::Label> lblType, lblAgeCap, lblWeightCap;
    std::shared_ptr<ui::SegmentedControl> sgmType;
    std::shared_ptr<ui::TextField> edtDate, edtAge, edtWeight;

  private:
    void beginDate();
    void beginTyping(ui::TextField& field);
    void setDateHighlighted(bool on);
    void switchType();
    void runDateChange(bool move, bool allOfDay);
    void applyDateChange();
    void showAlert(const std::string& title, const std::string& message);

    FatDayLogic logic_;
    std::unique_ptr<KVPickerSession> session_;
    ui::TextField* picked_ = nullptr;
    bool endingEdit_ = false;
    FatDayLogic::DateChange pendingChange_;
    // The birth-date question was answered: the next calculation asks no more.
    bool birthdayAnswered_ = false, storesBirthday_ = false;
};
