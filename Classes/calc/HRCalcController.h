#pragma once

#include <optional>

#include "Classes/calc/HRCalcLogic.h"
#include "Classes/calc/KVCalcScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"

// The heart-rate zones calculator (layout "HRCalc"): the maximum rate measured or estimated
// from the age, the resting rate measured or the average, five zones, the chosen zone's range
// and a page with the table of target rates, rebuilt after OK or a change of segment.
// An estimating age that would store another birth date asks first.
class HRCalcController : public KVCalcScreen, public QZAlertManageDelegate {
  public:
    explicit HRCalcController(const KVScreenContext& context);

    HRCalcLogic& logic() { return logic_; }

  protected:
    CalcFormLogic& form() override { return logic_.form(); }
    std::vector<ui::Outlet> formOutlets() override;
    std::vector<ui::TextField*> inputFields() const override;
    FieldRule ruleOf(const ui::TextField& field) const override;
    // The maximum's field takes an age where the maximum is estimated, else a heart rate, as
    // the resting rate's does.
    std::optional<PlausibleRange::Ends> boundsOf(const ui::TextField& field, bool imperial,
                                                 std::optional<std::int64_t> age) const override;
    std::optional<NumberField> heldField(const ui::TextField& field) const override;
    void loadForm() override;
    void styleForm() override;
    void doShowResult() override;
    void editDidChange(ui::TextField& field) override;
    void enableControls() override;
    void alertView(QZAlertManage& alert, std::int64_t clickedButtonAtIndex) override;

  private:
    HRCalcLogic::Choices choices() const;
    void switchAction();
    void showPage();

    HRCalcLogic logic_;
    std::optional<HRCalcLogic::Result> result_;
    int zone_ = 0;
    std::shared_ptr<ui::Label> lblHRHdr, lblHRmaxHdr, lblSgm1, lblHRmax, lblHRrestHdr, lblSgm2,
        lblHRrest, lblZoneHdr, lblResultCap;
    std::shared_ptr<ui::Button> btnHRmaxInfo, btnHRrestInfo;
    std::shared_ptr<ui::SegmentedControl> sgmHRmax, sgmHRrest, sgmZone;
    std::shared_ptr<ui::TextField> edtHRmax, edtHRrest;
};
