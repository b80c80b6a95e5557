// The single-timer screen's geometry beyond its layout file: the larger step panels of tall
// screens and the GPS lines under the time.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Classes/context/KVSensorServices.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/sensors/WkMapLogic.h"
#include "Classes/timers/TimerController.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"

namespace {

constexpr double kTimerTallTaskHeight = 106;
constexpr double kTimerTallTaskPicture = 100;
constexpr double kTimerTallTaskTop = 3;
constexpr double kTimerTallMargin = 5;

void timerMoveBy(ui::View& v, double dy, double dh = 0) {
    const auto f = v.frame();
    v.setFrame({f.x, f.y + dy, f.width, f.height + dh});
}

}  // namespace

// Screens taller than the 480-point design give the step and next-step panels larger pictures
// and texts: what lies between the two panels moves with the panel above it, what lies above
// the next-step panel rises with it, and the time label gives up the room.
void TimerController::growForTallScreen() {
    if (ui::Device::screenBounds().height <= 480) return;
    scrl->bringSubviewToFront(imvTaskL.get());
    scrl->bringSubviewToFront(lblTimeAlt.get());

    const auto task = vTask->frame();
    const double taskGain = kTimerTallTaskHeight - task.height;
    vTask->setFrame({task.x, task.y, task.width, kTimerTallTaskHeight});
    const double picX = imvTask->frame().x;
    imvTask->setFrame({picX, kTimerTallTaskTop, kTimerTallTaskPicture, kTimerTallTaskPicture});
    const double lineX = picX + kTimerTallTaskPicture + kTimerTallMargin;
    const double lineW = task.width - lineX - kTimerTallMargin;
    const double lineH = kTimerTallTaskPicture / 2;
    lblTask1->setFrame({lineX, kTimerTallTaskTop, lineW, lineH});
    lblTask1->setFont(gfx::Font::system(20));
    lblTask1->setNumberOfLines(2);
    lblTask1->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    lblTask2->setFrame({lineX, kTimerTallTaskTop + lineH, lineW, lineH});
    lblTask2->setFont(gfx::Font::boldSystem(24));

    const auto next = vNext->frame();
    const double nextH = std::round(next.height * 5 / 3);
    const double nextGain = nextH - next.height;
    vNext->setFrame({next.x, next.y - nextGain, next.width, nextH});
    // The caption stays on top; the picture fills the rest of the panel's height and the two
    // lines share the panel beside it.
    const auto caption = lblNext->frame();
    const auto pic = imvNext->frame();
    const double side = nextH - pic.y - (next.height - pic.y - pic.height);
    imvNext->setFrame({pic.x, pic.y, side, side});
    const auto b = btnNext->frame();
    btnNext->setFrame({b.x, b.y, b.width, b.height + nextGain});
    const auto l1 = lblNext1->frame();
    const auto l2 = lblNext2->frame();
    const double nextLineX = std::max(caption.x + caption.width, pic.x + side) + kTimerTallMargin;
    const double nextLineW = l1.x + l1.width - nextLineX;
    const double nextLineH = std::trunc((l2.y + l2.height + nextGain - l1.y) / 2);
    lblNext1->setFrame({nextLineX, l1.y, nextLineW, nextLineH});
    lblNext1->setFont(gfx::Font::system(26));
    lblNext2->setFrame({nextLineX, l1.y + nextLineH, nextLineW, nextLineH});
    lblNext2->setFont(gfx::Font::boldSystem(28));

    for (ui::View* v :
         {static_cast<ui::View*>(lblTimeAlt.get()), static_cast<ui::View*>(lblCal.get()),
          static_cast<ui::View*>(lblAutoOpen.get()), static_cast<ui::View*>(swAutoOpen.get()),
          static_cast<ui::View*>(btnSettings.get()), static_cast<ui::View*>(btnStop1.get())})
        timerMoveBy(*v, taskGain);
    timerMoveBy(*lblTime, taskGain, -taskGain - nextGain);
    for (ui::View* v :
         {static_cast<ui::View*>(btnPause.get()), static_cast<ui::View*>(lblPause.get()),
          static_cast<ui::View*>(lblPauseTime.get()), static_cast<ui::View*>(sgmVolume.get()),
          static_cast<ui::View*>(btnGps.get()), static_cast<ui::View*>(imvGps.get()),
          static_cast<ui::View*>(lblGps1.get()), static_cast<ui::View*>(lblGps2.get())})
        timerMoveBy(*v, -nextGain);

    const double below = task.y + kTimerTallTaskHeight;
    const auto big = imvTaskL->frame();
    imvTaskL->setFrame({big.x, below, big.width, vNext->frame().y - below});
}

// The running statistics of the track recorded since the timer started, as its live map and the
// timed move's stored map count them, on the GPS button under the time.
void TimerController::showGps() {
    auto& sensors = context().sensors;
    if (!sensors.gpsActive()) return;
    if (sensors.gpsComboToGraph() == nullptr) {
        // No screen keeps a track yet: the recording fills this one from now on.
        sensors.setGpsComboToGraph(std::make_shared<GpsCombo>());
    }
    GpsCombo& live = *sensors.gpsComboToGraph();
    const KVTimerInfo* t = logic_.timer();
    const auto lines = WkMapLogic::descriptionForAgr(
        t != nullptr && t->tmStart != 0 ? live.agrFromTime(t->tmStart, 0) : live.agr(), units_,
        false, 2, false);
    lblGps1->setAttributedText(lines[0]);
    lblGps2->setAttributedText(lines[1]);
}

void TimerController::showGpsState() {
    showGps();
    showPausedBtn();
    const bool recording = context().sensors.gpsActive();
    for (ui::View* v :
         {static_cast<ui::View*>(btnGps.get()), static_cast<ui::View*>(imvGps.get()),
          static_cast<ui::View*>(lblGps1.get()), static_cast<ui::View*>(lblGps2.get())})
        v->setHidden(!recording);
}
