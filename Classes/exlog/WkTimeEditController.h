#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Classes/exlog/WkTimeEditLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TextFieldDelegate.h"

class KVPickerSession;
namespace ui {
class Button;
class Label;
class ScrollView;
class TextField;
class View;
}  // namespace ui

// The workout time editor (layout "WkTimeEdit"): the start, end and length of the logged
// workout, each picked with the shared date picker while the other two follow, and the start
// and stop of the workout clock. While the clock runs the three values are read-only and follow
// its ticks. Done closes with 0; stopping the clock tells the owner at once and stays open. The
// owner reads `wkStart` and `wkEnd`.
class WkTimeEditController : public KVMessageController,
                             public ui::TextFieldDelegate,
                             public KVViewControllerProtocol,
                             public WsTimerResponderProtocol {
  public:
    WkTimeEditController(const KVScreenContext& context, double dtPerformed, double tmWkStart,
                         double tmWkEnd);
    ~WkTimeEditController() override;

    const WkTimeEditLogic& logic() const { return logic_; }
    double wkStart() const { return logic_.wkStart(); }
    double wkEnd() const { return logic_.wkEnd(); }
    // False once Done closed the dialog.
    bool isOpen() const { return !closed_; }

    int viewId() const override { return 0; }
    std::string navData() const override { return ""; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void closeWithResult(std::int32_t result) override;

    void closeAction() { closeWithResult(0); }
    void wkTimeStartStopAction();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    void wstimerDidSnap(const WsTimerInfo& timer) override;
    void wstimerDidStop(const WsTimerInfo& timer) override {}
    void schemeDidChange() override;

  private:
    using Field = WkTimeEditLogic::Field;
    void pickField(ui::TextField& field);
    void dtpDateChangedAction();
    void btnPickerOKAction();
    void btnPickerCancelAction();
    void btnPickerNowAction();
    void endPicking();
    void showWkTime();
    void dimFields();
    // A computed value shows in the automatic look for half a second.
    void highlightAutoEdt(Field field);
    Field fieldOf(const ui::TextField* field) const;
    ui::TextField* fieldFor(Field field) const;
    std::string timeText(double t) const;

    WkTimeEditLogic logic_;
    std::unique_ptr<KVPickerSession> picker_;
    ui::TextField* pickedField_ = nullptr;
    bool updatingGUI_ = false;
    bool closed_ = false;
    std::weak_ptr<const WsTimerInfo> clock_;

    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblWkTimeHeader, lblWkTimeFrom, lblWkTimeFromCap,
        lblWkTimeDot, lblWkTimeTo, lblWkTimeToCap, lblWkTimeEquals, lblWkTimeTtlMin,
        lblWkTimeTtlMinCap;
    std::shared_ptr<ui::Button> btnSave, btnWkTimeTtl;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::TextField> edtWkTimeFrom, edtWkTimeTo, edtWkTimeTtlMin;
};
