// The all-timers screen's heart-rate strip under its title: drawn by the screen itself in each
// state of the monitor; connecting (the monitor picker presented by this screen, the watch not
// asked), disconnecting, the live graph and the zone picker are the shared panel's.
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/sensors/HrSmallGraphView.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/timers/TimersAllController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextDrawing.h"

// Sets up the heart-rate strip and redraws it whenever the monitor's state is shown anew. The
// screen owns the shared panel and hands it a callback to showHrState, so a tap goes to the panel
// and the drawing comes back here. What the strip shows is worked out by TimersAllLogic from the
// sensors' present state, with nothing remembered between calls. The tap handlers use hrPanel_
// without a test, so the panel has to exist before they are attached; the notices at the end do
// test it and are dropped while there is none.
void TimersAllController::buildHrStrip() {
    const auto g = btnHrGraph->frame();
    hrGraph_ = std::make_shared<HrSmallGraphView>(
        ctx_.sensors, gfx::Rect{g.x + 2, g.y + 2, g.width - 4, g.height - 4});
    hrGraph_->setTag(HrGpsHeader::HrGraph);
    hrGraph_->setAutoresizingMask(btnHrGraph->autoresizingMask());
    hrGraph_->setBackgroundColor(gfx::Color::clear());
    hrGraph_->setUserInteractionEnabled(false);
    hrGraph_->setHidden(true);
    if (ui::View* parent = btnHrGraph->superview()) parent->addSubview(hrGraph_);

    hrPanel_ = std::make_unique<HrGpsPanel>(
        ctx_, HrGpsPanel::Screen{.owner = this, .showState = [this] { showHrState(); }});
    hrPanel_->attach(vTtlBgnd);
    hrPanel_->hrRefreshZone();

    KVControlFactory::button(*btnHrConnect, fnd::localized("Connect"));
    ctx_.ui.controlFactory().initBtnInfo(*btnHrInfo);
    btnHrConnect->addTarget(this, ui::TouchUpInside,
                            [this](ui::Control&) { hrPanel_->hrConnectAction(); });
    btnHrDisconnect->addTarget(this, ui::TouchUpInside,
                               [this](ui::Control&) { hrPanel_->hrDisconnectAction(); });
    btnHrGraph->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        // The zone picker takes the shared picker from a length field.
        if (picker_) picker_->end();
        // These are hidePicker's steps without hiding the panel's picker, since hrGraphAction is
        // about to use it.
        dimAllFields();
        restoreOrigContentPos();
        hrPanel_->hrGraphAction();
    });
    btnHrInfo->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { hrInfoAction(); });
}

// Without a monitor both of its states count as Unknown, so the strip can be drawn before one
// exists.
void TimersAllController::showHrState() {
    KVHRMonitor* monitor = ctx_.sensors.hrMonitor();
    const auto state = TimersAllLogic::hrStateOf(
        ctx_.sensors.hrActive(), ctx_.sensors.btleSupportState(),
        monitor != nullptr ? monitor->managerState() : bt::ManagerState::Unknown,
        monitor != nullptr ? monitor->state() : KVHRMonitor::Unknown);
    const auto strip = TimersAllLogic::hrStrip(state);
    if (strip.active) ctx_.ui.hideActIndMsg();
    imvHr->setImage(KVImages::named(strip.picture));
    imvHr->setContentMode(strip.active ? ui::ContentMode::ScaleAspectFit : ui::ContentMode::Center);
    const auto f = imvHr->frame();
    // Only the size follows the picture; the corner stays where the layout put it.
    imvHr->setFrame({f.x, f.y, strip.pictureWidth, strip.pictureHeight});
    lblHrInfo->setHidden(strip.active);
    imvHrBgnd->setHidden(strip.active);
    if (!strip.active) {
        const auto l = lblHrInfo->frame();
        // Both lines in one size, the larger that lets the longer of them fit the strip.
        gfx::Font font = ui::fontToFit(strip.line1, gfx::Font::system(14), l.width, 0.6);
        if (!strip.line2.empty()) {
            const gfx::Font second = ui::fontToFit(strip.line2, font, l.width, 0.6);
            if (second.size < font.size) font = second;
        }
        // Inside this block `state` is a text colour and hides the monitor state above, which has
        // already been turned into `strip`.
        const gfx::Color state = HrGpsHeader::stateColour();
        ui::AttributedString text;
        text.runs.push_back({strip.line1, font, state});
        if (!strip.line2.empty())
            text.runs.push_back(
                {"\n" + strip.line2, font, strip.secondGrey ? state : HrGpsHeader::alertColour()});
        lblHrInfo->setNumberOfLines(strip.line2.empty() ? 1 : 2);
        lblHrInfo->setAttributedText(text);
        lblHrInfo->setFrame({l.x, l.y, l.width, strip.infoHeight});
    }
    // Connect has its own flag and is not simply the opposite of active, so a state can show
    // neither Connect nor the live controls.
    btnHrConnect->setHidden(!strip.connect);
    for (ui::View* v :
         {static_cast<ui::View*>(lblHrNow.get()), static_cast<ui::View*>(btnHrGraph.get()),
          static_cast<ui::View*>(btnHrDisconnect.get())})
        v->setHidden(!strip.active);
    // The disconnect button takes the information button's place while a rate comes in.
    btnHrInfo->setHidden(strip.active);
}

void TimersAllController::hrInfoAction() {
    hidePicker();
    if (!net::NetworkStatus::isReachable()) ctx_.ui.showConnectionError();
}

// The test lets a notice arrive before buildHrStrip has made the panel.
void TimersAllController::hrStateChanged() {
    if (hrPanel_) hrPanel_->hrStateChanged();
}

void TimersAllController::hrValueChanged() {
    if (hrPanel_) hrPanel_->hrValueChanged();
}

void TimersAllController::hrRefreshGraph() {
    if (hrPanel_) hrPanel_->hrRefreshGraph();
}

void TimersAllController::gpsStateChanged() {
    if (hrPanel_) hrPanel_->gpsStateChanged();
}
