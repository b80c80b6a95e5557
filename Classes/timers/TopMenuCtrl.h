#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSensorScreen.h"
#include "Classes/context/KVTopMenu.h"
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/sensors/KVHRConnectFlow.h"
#include "Classes/timers/KVTimerControls.h"
#include "Classes/timers/TopMenuLogic.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

class HrGpsPanel;
class KVTimerInfo;
class TblGrpHdrView;
class WsTimerInfo;
namespace ui {
struct AttributedString;
class Button;
class Control;
class ImageView;
class Label;
class SegmentedControl;
class TextField;
}  // namespace ui

// The bar that drops from a screen's title: home, file menu, help and close; the three user
// timers with their complete controls and the timer-length picker; the heart-rate and GPS
// header with the zone picker; and an information panel at its bottom. Made once from its
// layout and kept while the application runs; its view is shown and hidden by the application.
class TopMenuCtrl final : public KVTopMenu,
                          public KVSensorScreen,
                          private ui::PickerViewDataSource,
                          private ui::PickerViewDelegate,
                          private ui::TextFieldDelegate {
  public:
    static constexpr double kBottomInfoHeight = 75;

    // `didClose` hears each close; the result is in menuResult.
    TopMenuCtrl(const KVScreenContext& context, const std::string& layoutName,
                std::function<void()> didClose);
    ~TopMenuCtrl() override;
    TopMenuCtrl(const TopMenuCtrl&) = delete;
    TopMenuCtrl& operator=(const TopMenuCtrl&) = delete;

    // ---- KVTopMenu
    ui::View& view() override { return *view_; }
    std::shared_ptr<ui::View> viewPtr() override { return view_; }
    ui::ScrollView& scrl() override { return *scrl_; }
    int menuResult() const override { return menuResult_; }
    void viewWillAppear() override;
    void viewDidLayout() override;
    void refresh() override;
    void closeWithResult(int result) override;
    void schemeDidChange() override;

    // ---- KVSensorScreen
    void hrStateChanged() override;
    void hrValueChanged() override;
    void hrRefreshGraph() override;
    void gpsStateChanged() override;
    void gpsValueChanged() override;

    // What tests and the display read.
    bool hasHrPanel() const { return hasHr_; }
    bool hasGpsPanel() const { return hasGps_; }
    double origHeight() const { return origH_; }
    int selectedSlot() const;
    ui::Label* bottomInfo() const { return lblBottomInfo_.get(); }
    ui::View* hrGpsHeader() const { return vHrGps_.get(); }
    // The control whose picker is open, if any.
    const ui::View* pickedField() const { return pickedField_; }
    // Seconds of the length picker's minute and second rows (1 at least).
    int selectedSeconds() const;

  private:
    // ---- Creation and showing
    void bindOutlets(const std::string& layoutName);
    void styleControls();
    void wireActions();
    void buildHeader();
    void showToolBar();
    void showBottomInfo(const ui::AttributedString* text);
    // The help button fills the bar between the home (or file) button and Done.
    void placeHelpButton();
    void hideBottomInfo();

    // ---- Timers (TopMenuCtrl+Timers.cpp)
    KVTimerInfo* selectedTimer() const;
    void doTmSelectAction();
    void showTimerSettings();
    void showTimerValue();
    void showPausedTime(const WsTimerInfo& t);
    void refreshSelected(int slot, const WsTimerInfo& t, TopMenuLogic::Phase phase);
    void layoutTimer(int slot, const WsTimerInfo& t);
    void tmStartAction();
    void tmStopAction();
    void tmMinusAction();
    void tmPlusAction();
    void tmFFAction();
    void tmPauseAction();
    void tmVolumeAction();
    void setShowElapsed(bool elapsed);
    void textFieldSetTextColor(ui::TextField& field, const gfx::Color& color);
    void openLengthPicker();
    void hidePicker();
    void btnPickerOKAction();
    void btnPickerCancelAction();
    bool textFieldShouldBeginEditing(ui::TextField& field) override;

    // ---- The shared picker: the length picker while the length field is picked, else the
    // zone picker.
    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    bool lengthPicked() const;

    // ---- Heart rate and GPS (TopMenuCtrl+HrGps.cpp)
    void hrConnectAction();
    void hrDisconnectAction();
    void hrInfoAction();
    void hrGraphAction();
    void hrVolumeAction();
    void sgmPickerTypeAction();
    void hrStopped();
    void hrRefreshZone();
    void hrShowVolume();
    void hrReloadZonePicker();
    void showHrMonitorInfo();
    void showHrZoneInfo();
    void gpsConnectAction();
    void gpsDisconnectAction();
    void gpsMapAction();
    void gpsInfoAction();

    KVScreenContext ctx_;
    KVTimerControls controls_;
    std::function<void()> didClose_;
    KVHRConnectFlow hrFlow_;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::ScrollView> scrl_;
    std::shared_ptr<TblGrpHdrView> vTopBar_;
    std::shared_ptr<ui::Button> btnHome_, btnFile_, btnHelp_, btnClose_;
    std::shared_ptr<ui::SegmentedControl> sgmTm_;
    std::shared_ptr<ui::Button> btnTmMore_;
    std::shared_ptr<ui::Label> lblTmElapsed_, lblTmRemains_;
    std::shared_ptr<ui::Button> btnTmElapsed_, btnTmRemains_;
    std::shared_ptr<ui::TextField> edtTm_;
    std::shared_ptr<ui::Button> btnTmMinus_, btnTmPlus_, btnTmStart_, btnTmStop_;
    std::shared_ptr<ui::Label> lblTmTime_;
    std::shared_ptr<ui::SegmentedControl> sgmTmVolume_;
    std::shared_ptr<ui::Label> lblTmVolume_;
    std::shared_ptr<ui::ImageView> imvLap_;
    std::shared_ptr<ui::Label> lblLap_;
    std::shared_ptr<ui::Button> btnTmFF_, btnTmPause_;
    std::shared_ptr<ui::Label> lblTmPause_;
    std::shared_ptr<ui::View> vDivider_;
    std::shared_ptr<ui::View> vHrGps_;
    // Parts of the header, found by tag; null when the header lacks them.
    ui::View* imvHr_ = nullptr;
    ui::Button* btnHrGraph_ = nullptr;
    // Shows heart rate in the header: the value, the state and the live graph with its zone.
    std::unique_ptr<HrGpsPanel> hrPanel_;
    std::shared_ptr<ui::View> vBottomInfo_;
    std::shared_ptr<ui::Label> lblBottomInfo_;

    int menuResult_ = Nothing;
    bool updatingGUI_ = false;
    int msrSysDef_ = 0;
    std::shared_ptr<WsTimerInfo> tmrUndo_;
    const ui::View* pickedField_ = nullptr;
    int hrRest_ = 72, hrMax_ = 185;
    bool hasHr_ = false, hasGps_ = false;
    gfx::Color clrSettingON_, clrSettingOFF_, clrFontStart_, clrFontMid_, clrFontEnd_, clrPcrGrey_;
    TopMenuLogic::Units units_;
    std::array<bool, 3> didLayoutTimer_{};
    double origW_ = 320, origH_ = 0, origWElapsed_ = 0, origXElapsed_ = 0;
    ExLogPickerSource zoneSource_;
    // Delayed follow-ups of the connect buttons end with the bar.
    fnd::Lifetime lifetime_;
};
