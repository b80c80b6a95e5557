#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/context/KVSensorScreen.h"
#include "Classes/timers/KVTimeFontMetric.h"
#include "Classes/timers/TimerLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/TextFieldDelegate.h"

class HrGpsPanel;
class KVTimerInfo;
class TblGrpHdrView;
namespace fnd {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class SegmentedControl;
class Switch;
class TextField;
}  // namespace ui

// The full-screen view of one timer slot: the step above a very large time, the next step below
// it, the elapsed time and calories, the pause, the stop button, and a header that closes,
// cancels, shortens and lengthens the timer. The background turns from black to yellow and
// orange as a count-down nears its end. Results: 0 closed or stopped, 1 cancelled, and 3 (the
// screen staying open) when the slot was edited or a circuit step ended.
class TimerController final : public KVMessageController,
                              public KVSensorScreen,
                              private ui::TextFieldDelegate {
  public:
    static constexpr double kRefreshMs = 0.05;
    static constexpr double kRefresh = 0.5;

    TimerController(const KVScreenContext& context, int timerInd);
    ~TimerController() override;

    int timerInd() const { return logic_.slot(); }
    bool canClose() const { return canClose_; }
    void setCanClose(bool canClose) { canClose_ = canClose; }
    bool canPause() const { return canPause_; }
    void setCanPause(bool canPause) { canPause_ = canPause; }
    bool isCircuit() const { return logic_.circuit(); }
    void setCircuit(bool circuit) { logic_.setCircuit(circuit); }
    int units() const { return units_; }
    void setUnits(int units) { units_ = units; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Shows another slot (the circuit timer's next step).
    void updateWithTimerInd(int slot);
    // Calories under the time; none at 0.
    void showCal(double kcal);
    void closeWithResult(std::int32_t result) override;
    void closeYES() { closeWithResult(0); }
    // Tells the opener (result 3) and stays open.
    void notifyEdit();

    void hrStateChanged() override;
    void hrValueChanged() override;
    void hrRefreshGraph() override;
    void gpsStateChanged() override;
    void gpsValueChanged() override;

    // What tests read.
    // The heart-rate and GPS strip; none when both are off.
    HrGpsPanel* hrGpsPanel() const { return hrGps_.get(); }
    const std::vector<KVTimeFontMetric>& timeLblMetrics() const { return timeLblMetrics_; }
    int lastTimeLen() const { return lastTimeLen_; }
    bool refreshing() const;
    // The last shown time and pause keys (tenths).
    std::int64_t lastShownMs() const { return lastShownMs_; }

  private:
    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void fitTurnedScreen();
    void measureTimeLabel();
    void placeStartButton();
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool textFieldShouldBeginEditing(ui::TextField&) override { return false; }

    void schemeDidChange();
    void startRefresh();
    void stopRefresh();
    void timerAction();
    void showTime(double t, int timelen);
    // The task's picture and its two lines.
    void showTask(const KVTimerInfo& t);
    void showText(const std::string& text1, const std::string& text2, ui::Label& lbl1,
                  ui::Label& lbl2);
    void layoutTopLabels();
    void showTotalTime();
    void showVolume();
    void showPausedBtn();
    void showPausedTime();
    void showTaskPicture(const KVTimerInfo& t);
    void endTaskPicture();
    // Under the time label, as wide as the screen.
    void placeTimeGround();
    void applyPhase(KVTimerPhase phase, std::int64_t remains);
    void act(TimerLogic::Next next);

    void stopAction();
    void cancelAction();
    void pauseAction();
    void minusAction();
    void plusAction();
    void nextAction();
    void volumeAction();
    void settingsAction();
    void autoOpenAction();
    void gpsMapAction();
    // The strip above the content, which moves down by its height.
    void buildHrGpsPanel();
    void growForTallScreen();
    void showGps();
    // The GPS lines and button show exactly while GPS records; the pause button hides then.
    void showGpsState();

    TimerLogic logic_;
    bool canClose_ = false, canPause_ = true, isSettings_ = false, updatingGUI_ = false;
    bool canAnimate_ = false, idleTimerWasDisabled_ = false, laidOut_ = false, turned_ = false;
    int units_ = 0, tag_ = 0;
    int lastTimeLen_ = 0, lastTopLabelsLayoutType_ = -1, stopTag_ = -1;
    std::int64_t lastShownMs_ = 0, lastShownMsPause_ = -1;
    std::pair<std::string, std::string> shownTask_;
    std::vector<KVTimeFontMetric> timeLblMetrics_;
    std::shared_ptr<fnd::Timer> timerMain_;
    gfx::Color clrBgnd_[3], clrFont_[3], clrStop_[3];

    std::shared_ptr<TblGrpHdrView> vHdrBgnd;
    std::shared_ptr<ui::Button> btnHdrClose, btnHdrCancel, btnHdrTimeMinus, btnHdrTimePlus;
    std::shared_ptr<ui::TextField> edtHdrTime;
    std::shared_ptr<ui::View> vTask, vNext;
    std::shared_ptr<ui::ImageView> imvTask, imvNext, imvTaskL, imvGps;
    // The screen's colour across the width behind the time while a step's picture shows.
    std::shared_ptr<ui::View> vTimeGround_;
    std::shared_ptr<ui::Label> lblTask1, lblTask2, lblNext, lblNext1, lblNext2;
    std::shared_ptr<ui::Button> btnNext;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblTime, lblTimeAlt, lblCal;
    std::shared_ptr<ui::SegmentedControl> sgmVolume;
    std::shared_ptr<ui::Button> btnStop1, btnSettings, btnPause, btnGps;
    std::shared_ptr<ui::Switch> swAutoOpen;
    std::shared_ptr<ui::Label> lblAutoOpen, lblPause, lblPauseTime, lblGps1, lblGps2;
    std::unique_ptr<HrGpsPanel> hrGps_;
    fnd::Lifetime lifetime_;
};
