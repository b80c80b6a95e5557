#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVPeriodDialog.h"
#include "Classes/history/PeriodModel.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/foundation/Time.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class Button;
class DatePicker;
class Label;
class ScrollView;
class SegmentedControl;
class TextField;
class View;
}  // namespace ui

// The date-range dialog (layout "Period"): a from and a to date picked with the date picker,
// five presets, and a red message that refuses a range longer than `maxdays` or ending before
// it starts. OK closes with 0 only for a range that can be taken, else with 1 as Cancel; the
// owner reads dtFrom, dtTo, maxdays and tag in kvMessageDidClose. The rules are PeriodModel's.
class PeriodController : public KVMessageController,
                         public KVPeriodDialog,
                         public ui::TextFieldDelegate {
  public:
    PeriodController(const KVScreenContext& context, fnd::AbsTime from, fnd::AbsTime to);

    fnd::AbsTime dtFrom() const override { return model_.dtFrom(); }
    fnd::AbsTime dtTo() const override { return model_.dtTo(); }
    // Set before the dialog is shown.
    int maxdays() const override { return model_.maxdays(); }
    void setMaxdays(int days) { model_.setMaxdays(days); }
    // The owner's code for the request; the dialog never reads it.
    std::int64_t tag() const override { return tag_; }
    void setTag(std::int64_t tag) override { tag_ = tag; }
    const PeriodModel& model() const { return model_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;

    void onSave();
    void onPeriodChange();
    void onDateChange();
    bool textFieldShouldBeginEditing(ui::TextField& field) override;

  protected:
    PeriodController(std::string layoutName, const KVScreenContext& context, fnd::AbsTime from,
                     fnd::AbsTime to);
    virtual void schemeDidChange();
    // Shows both dates, the message and the OK button's state.
    void showDates();
    // Selects the preset the range matches and shows its explanation.
    void selectCurrentPeriod();
    void showPeriodInfo();
    void pickEdit(ui::TextField* field);
    // The views of the period page.
    std::vector<ui::View*> periodViews() const;

    bool updatingGUI_ = false;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblPeriod, lblDash, lblHint;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::SegmentedControl> sgmPeriod;
    std::shared_ptr<ui::TextField> edtFrom, edtTo;
    std::shared_ptr<ui::DatePicker> dtp;

  private:
    void setFieldColor(ui::TextField& field, const gfx::Color& color);

    PeriodModel model_;
    std::int64_t tag_ = 0;
    ui::TextField* pickedEdit_ = nullptr;
    std::string dateFormat_;
};
