#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSensorScreen.h"
#include "Classes/timers/KVTimerControls.h"
#include "Classes/timers/TimersAllLogic.h"
#include "Classes/timers/TopMenuLogic.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class HrGpsPanel;
class HrSmallGraphView;
class KVPickerSession;
class KVTimerInfo;
class TblGrpHdrView;
class WsTimerInfo;
namespace fnd {
class Timer;
}
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class TableView;
class TextField;
}  // namespace ui

// The three user timers at once, one below the other: each a header row with its elapsed and
// remaining times and quick controls, and a body that opens to the time in large type with
// start, pause, skip, volume and length. A heart-rate strip under the title shows the rate and
// its zone and connects the monitor. The device stays awake while it shows; Done closes it.
class TimersAllController final : public KVScreen,
                                  public KVSensorScreen,
                                  private ui::TableViewDataSource,
                                  private ui::TableViewDelegate,
                                  private ui::TextFieldDelegate,
                                  private ui::PickerViewDataSource,
                                  private ui::PickerViewDelegate {
  public:
    static constexpr double kRefresh = 0.5;
    // The idle timer is switched off again every this many seconds.
    static constexpr int kKeepAwakeEvery = 5;

    explicit TimersAllController(const KVScreenContext& context);
    ~TimersAllController() override;
    TimersAllController(const TimersAllController&) = delete;
    TimersAllController& operator=(const TimersAllController&) = delete;

    // ---- KVSensorScreen (GPS values are not shown here)
    void hrStateChanged() override;
    void hrValueChanged() override;
    void hrRefreshGraph() override;
    void gpsStateChanged() override;

    void viewWillTransitionToSize(gfx::Size size) override;

    // What tests read.
    const TimersAllLogic::Open& expanded() const { return expanded_; }
    const TimersAllLogic::Heights& rowHeights() const { return rowHeights_; }
    ui::TableView* table() const { return tbl.get(); }
    HrGpsPanel* hrPanel() const { return hrPanel_.get(); }
    int selectedSeconds() const;

  private:
    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void schemeDidChange();

    // ---- The table
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> makeHeaderCell(int i, const std::string& identifier);
    std::shared_ptr<ui::TableViewCell> makeBodyCell(int i, const std::string& identifier);
    // The timer of the cell that holds the control; -1 when none.
    static int slotOf(const ui::Control& control);
    // The bodies' heights for the window's height (or the height it turns to).
    void calcHeights(std::optional<double> windowHeight = std::nullopt);
    void reloadTable();

    // ---- The timers (TimersAllController+Timers.cpp)
    KVTimerInfo* timer(int i) const { return controls_.timer(i); }
    void adjustTimerHeader(int i);
    void adjustTimerBody(int i);
    void showEndTime(int i);
    void showTimerBodySettings(int i);
    void showPausedTime(int i);
    void showHeaderButtons(int i, bool elapsed);
    void timerAction();
    void refreshTimer(int i, const KVTimerInfo& t);
    void expandAction(ui::Control& sender);
    void settingsAction(ui::Control& sender);
    void startAction(ui::Control& sender);
    void stopAction(ui::Control& sender);
    void minusAction(ui::Control& sender);
    void plusAction(ui::Control& sender);
    void ffAction(ui::Control& sender);
    void pauseAction(ui::Control& sender);
    void volumeAction(ui::Control& sender);
    void setShowElapsed(bool elapsed, ui::Control& sender);
    void saveAction();

    // ---- The length picker (TimersAllController+Picker.cpp)
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void openLengthPicker(int i, ui::TextField& field);
    void hidePicker();
    void dimAllFields();
    void restoreOrigContentPos();
    void textFieldSetTextColor(ui::TextField& field, const gfx::Color& color);
    void btnPickerCancelAction();
    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    using ui::TableViewDelegate::didSelectRow;

    // ---- The heart-rate strip (TimersAllController+Hr.cpp)
    void buildHrStrip();
    void showHrState();
    void hrInfoAction();

    KVTimerControls controls_;
    TopMenuLogic::Units units_;

    // Outlets of the layout.
    std::shared_ptr<TblGrpHdrView> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblHrInfo, lblHrNow;
    std::shared_ptr<ui::Button> btnSave, btnHrDisconnect, btnHrConnect, btnHrGraph, btnHrInfo;
    std::shared_ptr<ui::ImageView> imvHrBgnd;
    std::shared_ptr<ui::ImageView> imvHr;
    std::shared_ptr<ui::TableView> tbl;

    std::shared_ptr<HrSmallGraphView> hrGraph_;
    std::unique_ptr<HrGpsPanel> hrPanel_;
    std::unique_ptr<KVPickerSession> picker_;

    double origY_ = 0, origH_ = 0, origW_ = 0;
    double originalViewHeight_ = 0, originalViewY_ = 0;
    bool bWide_ = false;
    bool updatingGUI_ = false, canAnimate_ = false, oldIdleTimerDisabled_ = false;
    TimersAllLogic::Open expanded_{}, settings_{}, didLayout_{};
    TimersAllLogic::Heights rowHeights_{};
    std::array<ui::View*, TimersAllLogic::kTimers> headers_{}, bodies_{};
    std::shared_ptr<fnd::Timer> timerMain_;
    // The timer whose length is picked, and its record as it was when the picker opened.
    int indSelected_ = -1;
    std::shared_ptr<WsTimerInfo> tmrUndo_;
    gfx::Color clrBarSettingON_, clrBarSettingOFF_;
    fnd::Lifetime lifetime_;
};
