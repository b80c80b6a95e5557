/*
 * Runs the single-timer screen. A repeating refresh reads the slot's timer through logic_ and
 * redraws what has changed, while the buttons pass their press to logic_ and act on the answer it
 * gives. The last shown time, pause, text length, label layout and stop picture are remembered as
 * keys, so code that changes the slot or the geometry must reset the matching key to force a
 * redraw. The panels are fitted when the view loads, the time's font is measured at the first
 * layout, and no time is drawn before that.
 */
#include "Classes/timers/TimerController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVServiceClient.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/timers/KVTimerControls.h"
#include "Classes/timers/TimersPrefs.h"
#include "Classes/timers/TopMenuLogic.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/View.h"

namespace {

// The picture of a circuit step's exercise shows behind the time this long, then fades out.
constexpr double kTimerTaskPictureSeconds = 4;
constexpr double kTimerTaskPictureFade = 1;
constexpr double kTimerCloseDelay = 0.1;
constexpr double kTimerPictureAlpha = 0.35;

}  // namespace

TimerController::TimerController(const KVScreenContext& context, int timerInd)
    : KVMessageController("Timer", context), logic_(context, timerInd) {
    KVLayoutTypes::registerAll();
    if (KVModel* kv = context.data.kv())
        units_ = MsrProfile::defMetricOrImperial(kv->measurements(), context.ui.lang());
    // Each colour array is indexed by the KVTimerPhase value in applyPhase; viewDidLoad starts the
    // screen with index 0.
    clrBgnd_[0] = gfx::Color::black();
    clrBgnd_[1] = gfx::Color::rgb(0.85, 0.85, 0);
    clrBgnd_[2] = gfx::Color::rgb(1, 0.5, 0);
    clrFont_[0] = gfx::Color::white();
    clrFont_[1] = clrFont_[2] = gfx::Color::black();
    clrStop_[0] = gfx::Color::rgb(1, 0.5098, 0.3451);
    clrStop_[1] = gfx::Color::rgb(0.8, 0, 0);
    clrStop_[2] = gfx::Color::rgb(0.5, 0, 0);
    // The refresh begins before the view is loaded, which is why timerAction has to check that the
    // first layout has happened before it draws.
    startRefresh();
}

TimerController::~TimerController() {
    stopRefresh();
}

std::vector<ui::Outlet> TimerController::layoutOutlets() {
    return {ui::outlet("vHdrBgnd", vHdrBgnd),
            ui::outlet("btnHdrClose", btnHdrClose),
            ui::outlet("btnHdrCancel", btnHdrCancel),
            ui::outlet("btnHdrTimeMinus", btnHdrTimeMinus),
            ui::outlet("btnHdrTimePlus", btnHdrTimePlus),
            ui::outlet("edtHdrTime", edtHdrTime),
            ui::outlet("vTask", vTask),
            ui::outlet("imvTask", imvTask),
            ui::outlet("lblTask1", lblTask1),
            ui::outlet("lblTask2", lblTask2),
            ui::outlet("vNext", vNext),
            ui::outlet("imvNext", imvNext),
            ui::outlet("lblNext", lblNext),
            ui::outlet("lblNext1", lblNext1),
            ui::outlet("lblNext2", lblNext2),
            ui::outlet("btnNext", btnNext),
            ui::outlet("scrl", scrl),
            ui::outlet("lblTime", lblTime),
            ui::outlet("lblTimeAlt", lblTimeAlt),
            ui::outlet("lblCal", lblCal),
            ui::outlet("sgmVolume", sgmVolume),
            ui::outlet("btnStop1", btnStop1),
            ui::outlet("btnSettings", btnSettings),
            ui::outlet("swAutoOpen", swAutoOpen),
            ui::outlet("lblAutoOpen", lblAutoOpen),
            ui::outlet("btnPause", btnPause),
            ui::outlet("lblPause", lblPause),
            ui::outlet("lblPauseTime", lblPauseTime),
            ui::outlet("imvTaskL", imvTaskL),
            ui::outlet("btnGps", btnGps),
            ui::outlet("imvGps", imvGps),
            ui::outlet("lblGps1", lblGps1),
            ui::outlet("lblGps2", lblGps2)};
}

// Also the gate of timerAction: after stopRefresh a direct call to it does nothing.
bool TimerController::refreshing() const {
    return timerMain_ && timerMain_->isValid();
}

// The old refresh is dropped first, so two never run side by side. The interval is chosen here
// from the timer's ms, and a later change of ms takes effect only with another startRefresh.
void TimerController::startRefresh() {
    stopRefresh();
    const KVTimerInfo* t = logic_.timer();
    const double every = t != nullptr && t->ms >= 1 ? kRefreshMs : kRefresh;
    timerMain_ = fnd::mainLoop().scheduleTimer(
        every, true, [this](fnd::Timer&) { timerAction(); }, lifetime_.token());
}

void TimerController::stopRefresh() {
    if (timerMain_) timerMain_->invalidate();
    timerMain_.reset();
}

void TimerController::viewDidLoad() {
    // Everything below works on the layout's outlets, so a failed layout ends here.
    if (layoutFailed()) return;
    const auto& ctx = context();
    const auto& factory = ctx.ui.controlFactory();
    auto tap = [this](ui::Button& b, void (TimerController::*fn)()) {
        b.addTarget(this, ui::TouchUpInside, [this, fn](ui::Control&) { (this->*fn)(); });
    };
    tap(*btnStop1, &TimerController::stopAction);
    tap(*btnHdrCancel, &TimerController::cancelAction);
    btnHdrClose->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });
    tap(*btnPause, &TimerController::pauseAction);
    tap(*btnHdrTimeMinus, &TimerController::minusAction);
    tap(*btnHdrTimePlus, &TimerController::plusAction);
    tap(*btnNext, &TimerController::nextAction);
    tap(*btnSettings, &TimerController::settingsAction);
    sgmVolume->addTarget(this, ui::ValueChanged, [this](ui::Control&) { volumeAction(); });
    swAutoOpen->addTarget(this, ui::ValueChanged, [this](ui::Control&) { autoOpenAction(); });
    tap(*btnGps, &TimerController::gpsMapAction);
    edtHdrTime->setDelegate(this);

    // Full screen: the panels are fitted at the window's size, where every step has room.
    const auto screen = ui::Device::screenBounds();
    view().setFrame({0, 0, screen.width, screen.height});
    const bool notched = ui::Device::profile().isNotched;
    if (notched) {
        // The content keeps clear of the home indicator.
        constexpr double kHomeIndicator = 30;
        const auto c = scrl->frame();
        scrl->setFrame({c.x, c.y, c.width, c.height - kHomeIndicator});
    }
    // Has to run after the view got its full size and the content its final bottom, since it works
    // from the frames as they are now.
    growForTallScreen();
    KVScreenUtils::addStatusBarBgndToView(view(), scrl.get(), {vHdrBgnd.get()}, notched);
    KVControlFactory::button(*btnHdrClose, fnd::localized("Close"));
    KVControlFactory::button(*btnHdrCancel, fnd::localized("tbCancel"));
    KVControlFactory::button(*btnHdrTimeMinus, "-" + std::to_string(KVTimerControls::kStepSeconds));
    KVControlFactory::button(*btnHdrTimePlus, "+" + std::to_string(KVTimerControls::kStepSeconds));
    lblNext->setText(fnd::localized("wkRestNext"));
    lblPause->setText(fnd::localized("Pause"));
    lblAutoOpen->setText(fnd::localized("timerOpenAuto"));
    // The four pictures belong to segments 0 to 3, the range showVolume maps the volume to.
    for (int i = 0; i < 4; ++i)
        sgmVolume->setImage(KVImages::named("Volume" + std::to_string(i) + ".png"), i);
    auto arrow = KVImages::named("BPicArRight.png");
    for (unsigned s : ui::kAllControlStates) btnNext->setImage(arrow, s);
    view().setBackgroundColor(clrBgnd_[0]);
    lblTime->setTextColor(clrFont_[0]);
    // A plain band in the screen's colour that lies between the exercise picture and the time; it
    // is shown only together with the picture.
    vTimeGround_ = std::make_shared<ui::View>();
    vTimeGround_->setHidden(true);
    vTimeGround_->setBackgroundColor(clrBgnd_[0]);
    scrl->addSubview(vTimeGround_);

    const bool up = logic_.isStopWatch();
    // A screen that may not be closed still gets a header when its stopwatch counts tenths,
    // holding nothing but Cancel.
    const bool cancelOnly = !canClose_ && logic_.stopWatchInTenths();
    const bool header = canClose_ || cancelOnly;
    vHdrBgnd->setHidden(!header);
    btnHdrClose->setHidden(!canClose_);
    // Cancel shows in that Cancel-only header, and beside Close for a count-down; a closable
    // stopwatch has Close alone.
    btnHdrCancel->setHidden(!cancelOnly && (!canClose_ || up));
    for (ui::View* v :
         {static_cast<ui::View*>(btnHdrTimeMinus.get()),
          static_cast<ui::View*>(btnHdrTimePlus.get()), static_cast<ui::View*>(edtHdrTime.get()),
          static_cast<ui::View*>(btnSettings.get())})
        v->setHidden(!canClose_ || up);
    swAutoOpen->setHidden(true);
    lblAutoOpen->setHidden(true);
    sgmVolume->setHidden(up);
    // With a header at 20 and content at 64, the content moves up to 20 and grows by 44, so its
    // bottom edge stays where it was.
    if (!header) {
        // Without the header the content takes its place.
        const auto h = vHdrBgnd->frame();
        const auto s = scrl->frame();
        scrl->setFrame({s.x, h.y, s.width, s.height + (s.y - h.y)});
    }
    // In a circuit the next button takes the left of the panel. Caption and picture move right by
    // its width w; the two lines also lose w, so their right edge stays: x 80 and width 200 with w
    // 40 become x 120 and width 160.
    if (logic_.circuit()) {
        btnNext->setHidden(false);
        const double w = btnNext->frame().width;
        for (ui::View* v :
             {static_cast<ui::View*>(lblNext.get()), static_cast<ui::View*>(imvNext.get())}) {
            auto f = v->frame();
            v->setFrame({f.x + w, f.y, f.width, f.height});
        }
        for (ui::View* v :
             {static_cast<ui::View*>(lblNext1.get()), static_cast<ui::View*>(lblNext2.get())}) {
            auto f = v->frame();
            v->setFrame({f.x + w, f.y, f.width - w, f.height});
        }
    } else {
        btnNext->setHidden(true);
    }
    factory.initBtnEdt(*btnGps);
    imvGps->setImage(KVImages::named("BPicGPS3s.png"));
    lblGps1->setText("");
    lblGps2->setText("");
    const KVTimerInfo* t = logic_.timer();
    // A stopwatch not yet started uses the stop button as its start button. placeStartButton sizes
    // it at the first layout, and act removes the caption once it has started.
    if (up && t != nullptr && t->tmStart == 0) {
        for (unsigned s : ui::kAllControlStates)
            btnStop1->setBackgroundImage(KVImages::named("BtnTimerBdyHuge.png"), s);
        KVControlFactory::button(*btnStop1, fnd::localized("kbdBtnSTART"));
        btnStop1->titleLabel().setFont(gfx::Font::system(24));
    } else {
        KVControlFactory::button(*btnStop1, fnd::localized("kbdBtnSTOP"));
    }
    const int slot = logic_.slot();
    // Clearing the slot first makes updateWithTimerInd see a change, and only a change shows the
    // exercise picture.
    logic_.setSlot(-1);
    updateWithTimerInd(slot);
    // autoOpenAction returns while updatingGUI_ is set, so showing the stored choice does not save
    // it again.
    KVUpdatingGUI updating(updatingGUI_);
    swAutoOpen->setOn(ctx.data.prefsRef().timerExpand);
    showVolume();
}

void TimerController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // Only the first layout does the set-up below. Later ones refit the screen after a turn and
    // keep the band under the time label.
    if (laidOut_) {
        if (turned_) fitTurnedScreen();
        placeTimeGround();
        return;
    }
    laidOut_ = true;
    // Taken before the strip is built, so that the height the strip takes away does not make a
    // screen count as small.
    const bool small = scrl->frame().height <= 480;
    schemeDidChange();
    // The strip takes its height from the time label before the label is measured, so that
    // the time fits the label it is drawn in.
    buildHrGpsPanel();
    measureTimeLabel();
    if (small) {
        const auto l = lblTime->frame();
        // The label grows by 5 points above and below only after the font was measured, so the
        // font is still chosen for the lower box.
        lblTime->setFrame({l.x, l.y - 5, l.width, l.height + 10});
    }
    placeStartButton();
    placeTimeGround();
    // Draws the time at once instead of waiting for the next tick.
    timerAction();
}

void TimerController::viewWillTransitionToSize(gfx::Size /*size*/) {
    // Only noted here; the refit waits for the next layout, which works with the new frames.
    turned_ = true;
}

// The time label, the strip and the start button fit the turned screen.
void TimerController::fitTurnedScreen() {
    turned_ = false;
    measureTimeLabel();
    // A key of -1 matches no count-down, whose keys are multiples of 10. It is needed besides the
    // layout key, because the ticks lay out the top labels only when the remaining time is drawn
    // anew.
    lastShownMs_ = -1;
    lastTopLabelsLayoutType_ = -1;
    if (hrGps_ && hrGps_->view()) {
        context().sensors.hrGpsLayoutHdrView(*hrGps_->view());
        hrGps_->hrStateChanged();
        hrGps_->gpsStateChanged();
    }
    placeStartButton();
    timerAction();
}

void TimerController::measureTimeLabel() {
    // A length of 0 makes the next showTime pick a font again even if the text is as long as
    // before. The metrics use nine tenths of the label, so a label 300 wide is measured at 270.
    lastTimeLen_ = 0;
    const auto l = lblTime->frame();
    timeLblMetrics_ = KVTimeFontMetric::measureAll({l.width * 0.9, l.height * 0.9});
}

// A stopwatch at rest: a large start button between the two step panels.
void TimerController::placeStartButton() {
    const KVTimerInfo* t = logic_.timer();
    // A running timer keeps the button where the layout put it.
    if (!logic_.isStopWatch() || t == nullptr || t->tmStart != 0) return;
    const double top = vTask->frame().y + vTask->frame().height;
    const double gap = vNext->frame().y - top;
    const double w = scrl->frame().width;
    // The side is the gap less 20, limited by the width and never below 40: a gap of 200 on a
    // width of 320 gives 180, and a gap of 50 would give 30 and is raised to 40.
    const double side = std::max(40.0, std::min(gap - 20, w - 20));
    btnStop1->setFrame(
        {std::trunc((w - side) / 2), std::trunc(top + (gap - side) / 2), side, side});
}

void TimerController::buildHrGpsPanel() {
    if (hrGps_) return;
    // Without the strip, the GPS button and its lines under the time have to be brought up to date
    // from here.
    if (!HrGpsPanel::shows(context())) {
        showGpsState();
        return;
    }
    hrGps_ = std::make_unique<HrGpsPanel>(
        context(), HrGpsPanel::Screen{.owner = this,
                                      .map = [this] { gpsMapAction(); },
                                      .gpsChanged = [this] { showGpsState(); },
                                      .units = units_});
    const auto s = scrl->frame();
    constexpr double h = HrGpsPanel::kHeight;
    // The strip takes the old top of the content, and the content moves down and shrinks by the
    // same height, so its bottom stays. s still holds the old frame, which is why s.y is the
    // strip's place.
    scrl->setFrame({s.x, s.y + h, s.width, s.height - h});
    hrGps_->build(view(), s.y);
}

void TimerController::hrStateChanged() {
    if (hrGps_) hrGps_->hrStateChanged();
}

void TimerController::hrValueChanged() {
    if (hrGps_) hrGps_->hrValueChanged();
}

void TimerController::hrRefreshGraph() {
    if (hrGps_) hrGps_->hrRefreshGraph();
}

// The strip was given showGpsState as its gpsChanged callback, so it is called directly only when
// there is no strip.
void TimerController::gpsStateChanged() {
    if (hrGps_)
        hrGps_->gpsStateChanged();
    else
        showGpsState();
}

void TimerController::gpsValueChanged() {
    if (hrGps_) hrGps_->gpsValueChanged();
    showGps();
}

// The live map of the track since the timer started, over this screen.
void TimerController::gpsMapAction() {
    const KVTimerInfo* t = logic_.timer();
    context().open.sensors.showActiveMapWithTitle(t != nullptr ? t->taskInfo1 : "", units_,
                                                  t != nullptr ? t->tmStart : 0);
}

void TimerController::schemeDidChange() {
    const auto& factory = context().ui.controlFactory();
    vHdrBgnd->setHdrtype(7);
    factory.initBtnBarDone(*btnHdrClose);
    factory.initBtnBarReg(*btnHdrTimeMinus);
    factory.initBtnBarReg(*btnHdrTimePlus);
    factory.initBtnBarRed(*btnHdrCancel);
    sgmVolume->setTintColor(gfx::Color::white());
}

void TimerController::viewWillAppear(bool animated) {
    KVMessageController::viewWillAppear(animated);
    canAnimate_ = true;
    auto& app = ui::Application::shared();
    // The setting found is kept and put back in viewWillDisappear, so that a screen below which
    // had already switched the idle timer off keeps it off.
    idleTimerWasDisabled_ = app.isIdleTimerDisabled();
    app.setIdleTimerDisabled(true);
}

void TimerController::viewWillDisappear(bool animated) {
    KVMessageController::viewWillDisappear(animated);
    canAnimate_ = false;
    // The zone picker belongs to this screen: it does not stay over the screen below.
    if (hrGps_) hrGps_->hidePicker();
    ui::Application::shared().setIdleTimerDisabled(idleTimerWasDisabled_);
}

void TimerController::updateWithTimerInd(int slot) {
    // Compared before setSlot overwrites the old slot.
    const bool changed = slot != logic_.slot();
    logic_.setSlot(slot);
    // The keys describe the slot shown until now and would hold back the first drawing of the new
    // one.
    lastShownMs_ = 0;
    lastShownMsPause_ = -1;
    lastTopLabelsLayoutType_ = -1;
    stopTag_ = -1;
    const KVTimerInfo* t = logic_.timer();
    // The slot is taken even when the view is not loaded yet; viewDidLoad comes back here to draw
    // it.
    if (t == nullptr || !isViewLoaded()) return;
    showTask(*t);
    // Updating the same slot again does not replay the picture and its fade.
    if (changed) showTaskPicture(*t);
    const bool next = t->nextImage || !t->nextInfo1.empty() || !t->nextInfo2.empty();
    vNext->setHidden(!next);
    if (next) {
        imvNext->setImage(t->nextImage);
        showText(t->nextInfo1, t->nextInfo2, *lblNext1, *lblNext2);
    }
    showTotalTime();
    showPausedBtn();
    showPausedTime();
}

// Var 3 holds the exercise id that TimerCircuitPlan::build stored. A negative id looks up the
// first picture listed for the exercise in the store, a positive one such as 12 takes ex12_1.jpg,
// and 0 shows nothing.
void TimerController::showTaskPicture(const KVTimerInfo& t) {
    const int exIdn = t.getVarAtInd(3);
    if (exIdn == 0) return;
    std::shared_ptr<gfx::Image> picture;
    if (exIdn < 0) {
        if (KVModel* kv = context().data.kv()) {
            const auto pics = kv->exercises().exListPics(exIdn);
            if (!pics.empty()) {
                const std::string file = kv->exercises().exCustPicFile(exIdn, pics.front()->pic);
                std::error_code ec;
                // With an error code the check reports a problem as a missing file instead of
                // throwing, and the screen goes on without a picture.
                if (std::filesystem::exists(file, ec)) picture = gfx::Image::fromFile(file);
            }
        }
    } else {
        picture = KVImages::named("ex" + std::to_string(exIdn) + "_1.jpg");
    }
    if (!picture) return;
    imvTaskL->setImage(picture);
    // Faint, behind the times and the controls: they stay readable, and the step can be
    // stopped or paused at any moment. The time itself lies on the screen's own colour across
    // the width, as clear as without the picture.
    imvTaskL->setAlpha(kTimerPictureAlpha);
    imvTaskL->setHidden(false);
    placeTimeGround();
    vTimeGround_->setHidden(false);
    // The order matters: the picture is sent to the back last and ends up lowest, with the band
    // just above it and the time above both.
    scrl->sendSubviewToBack(vTimeGround_.get());
    scrl->sendSubviewToBack(imvTaskL.get());
    fnd::mainLoop().performAfter(
        kTimerTaskPictureSeconds,
        [this] {
            ui::View::animate(kTimerTaskPictureFade, [this] { imvTaskL->setAlpha(0); });
            // The controls come back once the picture has faded.
            fnd::mainLoop().performAfter(
                kTimerTaskPictureFade, [this] { endTaskPicture(); }, lifetime_.token());
        },
        lifetime_.token());
}

// Has to be called again whenever the time label may have moved, since the band copies its top and
// height.
void TimerController::placeTimeGround() {
    const auto time = lblTime->frame();
    vTimeGround_->setFrame({0, time.y, scrl->frame().width, time.height});
}

void TimerController::endTaskPicture() {
    imvTaskL->setHidden(true);
    vTimeGround_->setHidden(true);
}

void TimerController::showTask(const KVTimerInfo& t) {
    // Remembered even when both texts are empty, because timerAction compares with it on each tick
    // and would otherwise redraw the panel every time.
    shownTask_ = {t.taskInfo1, t.taskInfo2};
    const bool task = t.taskImage || !t.taskInfo1.empty() || !t.taskInfo2.empty();
    vTask->setHidden(!task);
    if (!task) return;
    imvTask->setImage(t.taskImage);
    showText(t.taskInfo1, t.taskInfo2, *lblTask1, *lblTask2);
}

// The two labels share the space from the first one's top to the second one's bottom. Neither edge
// is ever moved, so repeated calls with other texts always find the same space again.
void TimerController::showText(const std::string& text1, const std::string& text2, ui::Label& lbl1,
                               ui::Label& lbl2) {
    const auto a = lbl1.frame();
    const auto b = lbl2.frame();
    const double top = a.y, bottom = b.y + b.height;
    if (!text1.empty() && !text2.empty()) {
        // With edges at 3 and 104 the half is 50: the first line gets 3 to 53, and the second the
        // remaining 53 to 104, including the odd point.
        const double half = std::trunc((bottom - top) / 2);
        lbl1.setFrame({a.x, top, a.width, half});
        lbl2.setFrame({b.x, top + half, b.width, bottom - top - half});
        lbl1.setText(text1);
        lbl2.setText(text2);
        lbl1.setHidden(false);
        lbl2.setHidden(false);
    } else if (!text1.empty() || !text2.empty()) {
        lbl1.setHidden(true);
        // A single text, whichever of the two it is, goes to the second label over the whole space
        // and so appears in that label's font.
        lbl2.setFrame({b.x, top, b.width, bottom - top});
        lbl2.setText(text1.empty() ? text2 : text1);
        lbl2.setHidden(false);
    } else {
        lbl1.setHidden(true);
        lbl2.setHidden(true);
    }
}

void TimerController::timerAction() {
    if (!refreshing()) return;
    KVTimerInfo* t = logic_.timer();
    if (t == nullptr) return;
    // A start of 0 means the timer does not run. A circuit reports this and goes on refreshing, so
    // a step then started in the slot is picked up; a count-down closes the screen; a stopwatch
    // just waits for its start.
    if (t->tmStart == 0) {
        if (logic_.circuit()) {
            fnd::mainLoop().performAfter(
                kTimerCloseDelay, [this] { notifyEdit(); }, lifetime_.token());
        } else if (!logic_.isStopWatch()) {
            // Stopped before the delayed close is set up, or each tick in between would schedule
            // another one.
            stopRefresh();
            fnd::mainLoop().performAfter(
                kTimerCloseDelay, [this] { closeYES(); }, lifetime_.token());
        }
        return;
    }
    // The time label is fitted at the first layout; a tick before it would keep its key.
    if (!laidOut_ || layoutFailed()) return;
    // The elapsed time and the pause below are read from this snapshot, so it has to come first.
    t->snapToTime(fnd::mainLoop().now());
    // What the task did so far changes while it runs (a run's time, calories, heart rate).
    if (shownTask_ != std::pair{t->taskInfo1, t->taskInfo2}) showTask(*t);
    const double a = t->snapElapsed() - t->snapPause();
    if (logic_.isStopWatch()) {
        // The key counts tenths: 12.34 s gives 123, and the label is left alone until the key
        // changes.
        const std::int64_t key = std::llround(a * 10);
        if (key != lastShownMs_) {
            lastShownMs_ = key;
            showTime(a, TimerLogic::timelenForTm(a, t->ms >= 1));
        }
    } else {
        const std::int64_t r = TopMenuLogic::remainsOf(*t);
        if (r * 10 != lastShownMs_) {
            // Whole seconds are multiplied by ten to keep the key in tenths, as for the stopwatch.
            lastShownMs_ = r * 10;
            showTime(static_cast<double>(r),
                     TimerLogic::timelenForTm(static_cast<double>(r), false));
            // The small label shows the time run without pauses. It is renewed together with the
            // remaining time, so the two never change at different ticks.
            const double e = std::round(a);
            lblTimeAlt->setText(TimerLogic::timeToStr(e, TimerLogic::timelenForTm(e, false)));
            layoutTopLabels();
            applyPhase(kvTimerPhaseOf(r), r);
        }
    }
    if (t->isPaused()) showPausedTime();
}

void TimerController::applyPhase(KVTimerPhase phase, std::int64_t remains) {
    const auto i = static_cast<size_t>(phase);
    view().setBackgroundColor(clrBgnd_[i]);
    vTimeGround_->setBackgroundColor(clrBgnd_[i]);
    lblTime->setTextColor(clrFont_[i]);
    btnStop1->setTitleColor(clrStop_[i], ui::StateNormal);
    // The button's picture follows its own limit, apart from the phase colours: 11 s left gives
    // tag 0 and 10 s gives tag 1. The pictures are set only when the tag changes; the -1 from
    // updateWithTimerInd forces it once.
    const int tag = remains <= 10 ? 1 : 0;
    if (tag == stopTag_) return;
    stopTag_ = tag;
    btnStop1->setTag(tag);
    auto picture = KVImages::named(tag == 1 ? "BtnTimerBdyBig.png" : "BtnTimerBdyBigRed.png");
    for (unsigned s : ui::kAllControlStates) btnStop1->setBackgroundImage(picture, s);
}

void TimerController::showTime(double t, int timelen) {
    lblTime->setText(TimerLogic::timeToStr(t, timelen));
    // The text is set on each call, but font and position depend only on its length class and
    // change only with that.
    if (timelen == lastTimeLen_) return;
    lastTimeLen_ = timelen;
    const auto m =
        std::find_if(timeLblMetrics_.begin(), timeLblMetrics_.end(),
                     [timelen](const KVTimeFontMetric& k) { return k.timeLen == timelen; });
    // A length without a measured font keeps the font and place of the one before.
    if (m == timeLblMetrics_.end()) return;
    lblTime->setFont(gfx::Font::system(m->fontSize));
    const auto f = lblTime->frame();
    const double parent =
        lblTime->superview() != nullptr ? lblTime->superview()->frame().width : f.width;
    // The place comes from the widest text of this length and not from the present one, so it
    // holds still while the digits change: a parent of 320 and a maxWidth of 260 give x 30.
    lblTime->setFrame({std::trunc((parent - m->maxWidth) / 2), f.y, f.width, f.height});
}

void TimerController::layoutTopLabels() {
    const int type =
        TimerLogic::topLabelsLayoutType(!lblTimeAlt->text().empty(), !lblCal->text().empty());
    if (type == lastTopLabelsLayoutType_) return;
    lastTopLabelsLayoutType_ = type;
    const double width = scrl->frame().width;
    // Sizes are given for a screen 480 wide and scaled. At 320, side is 73 and gap 5, so with
    // content as wide the calories start at 82 and the time at 165, each 5 points from the middle.
    const double k = ui::Device::screenBounds().width / 480;
    const double w = std::round(150 * k);
    const double side = std::round(110 * k);
    const double gap = std::round(7 * k);
    const auto c = lblCal->frame();
    const auto e = lblTimeAlt->frame();
    // Type 2 centres the calories and type 1 the elapsed time; any other type sets the two side by
    // side.
    if (type == 2) {
        lblCal->setFrame({std::trunc((width - w) / 2), c.y, w, c.height});
        lblCal->setTextAlignment(gfx::TextAlignment::Center);
    } else if (type == 1) {
        lblTimeAlt->setFrame({std::trunc((width - w) / 2), e.y, w, e.height});
        lblTimeAlt->setTextAlignment(gfx::TextAlignment::Center);
    } else {
        lblCal->setFrame({std::trunc(width / 2 - gap - side), c.y, side, c.height});
        lblTimeAlt->setFrame({std::trunc(width / 2 + gap), e.y, side, e.height});
    }
}

void TimerController::showCal(double kcal) {
    if (!isViewLoaded()) return;
    lblCal->setText(TimerLogic::calText(kcal));
    layoutTopLabels();
}

void TimerController::showTotalTime() {
    if (const KVTimerInfo* t = logic_.timer())
        edtHdrTime->setText(TimerLogic::totalTimeText(t->seconds));
}

void TimerController::showVolume() {
    const KVTimerInfo* t = logic_.timer();
    if (t == nullptr) return;
    KVUpdatingGUI updating(updatingGUI_);
    // Full volume gives 3.99, which is cut to segment 3; a factor of 4 would point past the last
    // segment. The guard above keeps volumeAction from taking this as a choice by hand.
    sgmVolume->setSelectedSegmentIndex(static_cast<int>(t->volume * 3.99));
}

void TimerController::showPausedBtn() {
    const KVTimerInfo* t = logic_.timer();
    if (t == nullptr) return;
    auto picture = KVImages::named(t->isPaused() ? "BPicArRight.png" : "BPicPause.png");
    for (unsigned s : ui::kAllControlStates) btnPause->setImage(picture, s);
    const bool recording = context().sensors.gpsActive();
    // While GPS records, the pause button gives way and showGpsState shows the GPS button and its
    // lines.
    const bool hidden = recording || !canPause_;
    btnPause->setHidden(hidden);
    // The pause is rounded to tenths, so one of 0.04 s counts as none and its labels stay hidden.
    const bool noPause = hidden || std::llround(t->snapPause() * 10) == 0;
    lblPause->setHidden(noPause);
    lblPauseTime->setHidden(noPause);
}

void TimerController::showPausedTime() {
    const KVTimerInfo* t = logic_.timer();
    if (t == nullptr) return;
    // Without ms the pause is rounded to whole seconds first: 3.4 s gives key 30, and the text is
    // renewed once a second instead of ten times.
    const double v = t->ms >= 1 ? t->snapPause() : std::round(t->snapPause());
    const std::int64_t key = std::llround(v * 10);
    if (key == lastShownMsPause_) return;
    lastShownMsPause_ = key;
    lblPauseTime->setText(TimerLogic::pausedText(t->snapPause(), t->ms >= 1));
    // Needed here too, since the pause labels are hidden until the pause has reached a tenth.
    showPausedBtn();
}

void TimerController::closeWithResult(std::int32_t result) {
    // The refresh ends before the screen closes, so no tick can ask for a second close.
    stopRefresh();
    KVMessageController::closeWithResult(result);
}

// Tells the delegate of a change through its close message, with result 3 as the mark; nothing is
// closed here and the refresh goes on.
void TimerController::notifyEdit() {
    if (messageDelegate() == nullptr) return;
    setMessageResult(3);
    messageDelegate()->kvMessageDidClose(*this);
}

void TimerController::act(TimerLogic::Next next) {
    using Next = TimerLogic::Next;
    switch (next) {
        case Next::None:
            break;
        case Next::Refresh:
            lastShownMs_ = -1;
            timerAction();
            break;
        case Next::Edited:
            // The delegate hears first, so that a change it makes to the timer is already in the
            // total and the time drawn next.
            notifyEdit();
            showTotalTime();
            lastShownMs_ = -1;
            timerAction();
            break;
        case Next::Started:
            // The large start button turns into a red one without a caption. Nothing else is
            // needed, as the refresh has been running all along.
            KVControlFactory::button(*btnStop1, std::string());
            for (unsigned s : ui::kAllControlStates)
                btnStop1->setBackgroundImage(KVImages::named("BtnTimerBdyHugeRed.png"), s);
            break;
        case Next::Close:
            stopRefresh();
            closeYES();
            break;
        case Next::CloseSoon:
            // The refresh stops now, not with the close, or a tick in between could find the timer
            // at rest and schedule a close of its own.
            stopRefresh();
            fnd::mainLoop().performAfter(
                kTimerCloseDelay, [this] { closeYES(); }, lifetime_.token());
            break;
        case Next::Cancelled:
            closeWithResult(1);
            break;
        case Next::NotifySoon:
            // The refresh is left running, since the screen stays open after the message.
            fnd::mainLoop().performAfter(
                kTimerCloseDelay, [this] { notifyEdit(); }, lifetime_.token());
            break;
    }
}

void TimerController::stopAction() {
    act(logic_.stop());
}

void TimerController::cancelAction() {
    act(logic_.cancel());
}

void TimerController::pauseAction() {
    const auto next = logic_.pause();
    if (next == TimerLogic::Next::None) return;
    lastShownMs_ = -1;
    // Runs before the pause button and labels are renewed, because it takes the snapshot they
    // read. The key of -1 makes it draw even when the time itself has not moved.
    timerAction();
    showPausedBtn();
    showPausedTime();
    // Only this answer needs act; for the others the redrawing above is all there is to do.
    if (next == TimerLogic::Next::NotifySoon) act(next);
}

void TimerController::minusAction() {
    act(logic_.minus());
}

void TimerController::plusAction() {
    act(logic_.plus());
}

void TimerController::nextAction() {
    act(logic_.next());
}

void TimerController::volumeAction() {
    // A change made by showVolume is not passed on; only one made by hand reaches the timer.
    if (updatingGUI_) return;
    act(logic_.volume(sgmVolume->selectedSegmentIndex()));
}

void TimerController::settingsAction() {
    // The switch and its caption trade places with the two top labels: one pair is hidden whenever
    // the other is shown.
    isSettings_ = !isSettings_;
    swAutoOpen->setHidden(!isSettings_);
    lblAutoOpen->setHidden(!isSettings_);
    lblTimeAlt->setHidden(isSettings_);
    lblCal->setHidden(isSettings_);
}

void TimerController::autoOpenAction() {
    if (updatingGUI_) return;
    auto& data = context().data;
    // The choice is saved at once and not when the screen closes.
    timersPrefs(data).timerExpand = swAutoOpen->isOn();
    data.prefsSave();
}
