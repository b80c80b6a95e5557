#pragma once

#include <cstdint>
#include <memory>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/exlog/ExLogOptionsLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TextFieldDelegate.h"

class PopTextController;
class SchDay;
namespace ui {
class Button;
class DatePicker;
class ImageView;
class Label;
class ScrollView;
class SegmentedControl;
class TextField;
class View;
}  // namespace ui

// The dialog before a new session is logged: the day (scheduled, today or picked) and the
// session number, with a warning when that session is already logged. Closes with 0 and `tmLog`
// to log, 1 to cancel.
class ExLogOptionsController : public KVMessageController,
                               public KVViewControllerProtocol,
                               public ui::TextFieldDelegate {
  public:
    ExLogOptionsController(const KVScreenContext& context, std::shared_ptr<SchDay> schDay,
                           double scheduledDate, int32_t sessionNum);
    // Closes a balloon still shown (the program quitting with it open): the balloon keeps
    // itself only until it closes.
    ~ExLogOptionsController() override;

    double tmLog() const { return tmLog_; }
    const std::shared_ptr<SchDay>& schDay() const { return schDay_; }
    // The schedule day's uid plus the index of the session asked for: what the log started from
    // this dialog records of the schedule (0 without a schedule day).
    std::uint32_t sdUid() const { return sdUid_; }
    ExLogOptionsLogic& logic() { return logic_; }
    ui::DatePicker* datePicker() const { return dtpLogDate.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void logAction();
    void cancelAction() { closeWithResult(1); }
    void logOnScheduleAction();
    void logTodayAction();
    void sessionAction();
    void dtpDateChangedAction();
    // The balloon that tells what the sessions of a day are.
    void infoAction();
    // The balloon while it is shown (it keeps itself until it closes).
    std::shared_ptr<PopTextController> infoBalloon() const { return infoBalloon_.lock(); }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;

  private:
    void showLogDate();
    // The looks of the colour scheme: page buttons, the session box, the bar's buttons.
    void applyScheme();

    ExLogOptionsLogic logic_;
    std::shared_ptr<SchDay> schDay_;
    std::uint32_t sdUid_ = 0;
    double tmLog_ = 0;
    bool updatingGUI_ = false;
    std::shared_ptr<ui::View> vTtlBgnd, imvGrp2;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Button> btnTbCancel, btnTbLog, btnSchDate, btnToday, btnLog, btnInfo;
    std::shared_ptr<ui::Label> lblTtl, lblStatus, lblSesInfo, lblSesTitle;
    std::shared_ptr<ui::TextField> txtLogDate;
    std::shared_ptr<ui::SegmentedControl> sgmSes;
    std::shared_ptr<ui::DatePicker> dtpLogDate;
    std::weak_ptr<PopTextController> infoBalloon_;
};
