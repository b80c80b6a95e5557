/*
 * Runs the heart-rate and GPS strip of a recording screen: it wires the buttons, redraws on sensor
 * news and edits the zone kept in timer slot 4. The methods that take sensor news return at once
 * until build or attach has set view_. A heart-rate state change redraws the whole strip, while a
 * new rate redraws just the value and graph if the strip already matches the sensor. Zone edits go
 * through changeZone to the timer services, and the slot is then read again for the graph. While
 * updatingGUI_ is set, the zone picker's callbacks change nothing.
 */
#include "Classes/sensors/HrGpsPanel.h"

#include <cmath>
#include <cstdint>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/sensors/HrSmallGraphView.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRZonePicker.h"
#include "Classes/sensors/KVHRZones.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace {
constexpr int kPanelActIndOptions = 4;
constexpr int kZoneSlot = 4;
}  // namespace

// The initialiser of flow_ reads screen_, so screen_ has to stay declared before flow_. The
// callbacks hold this, which ties them to the panel's address.
HrGpsPanel::HrGpsPanel(const KVScreenContext& context, Screen screen)
    : ctx_(context),
      screen_(std::move(screen)),
      flow_(context, {.showPicker = [this] { showPicker(); },
                      .mayAskWatch = screen_.mayAskWatch,
                      .noMonitors = [] {},
                      .watchAsked = [this] { hrStateChanged(); }}) {}

void HrGpsPanel::readRates() {
    // Read at each use, not when the screen is made: the profile (the age) may come later.
    if (KVModel* kv = ctx_.data.kv()) {
        // Without a model both rates keep their last values, at first 72 and 185.
        hrRest_ = KVHRZones::restRate(*kv);
        hrMax_ = KVHRZones::userMaxRate(*kv, ctx_.data, fnd::mainLoop().now());
    }
}

HrGpsPanel::~HrGpsPanel() {
    // The picker session goes while the panel is still whole, because its actions and the row
    // callback hold this.
    picker_.reset();
    if (popover_ && popover_->isPopoverVisible()) popover_->dismissPopoverAnimated(false);
}

bool HrGpsPanel::shows(const KVScreenContext& context) {
    const HrGpsHeader header(context);
    return header.hrShows() || header.gpsShows();
}

void HrGpsPanel::build(ui::View& parent, double y) {
    // A second call, or a call after attach, changes nothing.
    if (view_) return;
    view_ = std::make_shared<ui::View>(gfx::Rect{0, y, std::trunc(parent.bounds().width), kHeight});
    view_->setIdentifier("vHrGps");
    // It stays right above the content when the screen turns.
    view_->setAutoresizingMask(ui::FlexibleWidth);
    view_->setBackgroundColor(gfx::Color::grey(0, 0.8));
    parent.addSubview(view_);
    // This has to come before the wiring, which finds the buttons by their tags in the strip.
    ctx_.sensors.hrGpsInitHdrView(*view_);
    // A tag without a button is passed over, so a strip that lacks one half still gets the rest
    // wired.
    auto wire = [this](int tag, void (HrGpsPanel::*action)()) {
        auto* button = dynamic_cast<ui::Button*>(view_->viewWithTag(tag));
        if (button == nullptr) return;
        button->removeTarget(nullptr, ui::TouchUpInside);
        button->addTarget(this, ui::TouchUpInside,
                          [this, action](ui::Control&) { (this->*action)(); });
    };
    wire(HrGpsHeader::HrConnect, &HrGpsPanel::hrConnectAction);
    wire(HrGpsHeader::HrGraphButton, &HrGpsPanel::hrGraphAction);
    wire(HrGpsHeader::HrDisconnect, &HrGpsPanel::hrDisconnectAction);
    if (auto* b = dynamic_cast<ui::Button*>(view_->viewWithTag(HrGpsHeader::GpsConnect)))
        b->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
            ctx_.ui.showActIndWithOptions(kPanelActIndOptions);
            // The indicator goes after 1.5 seconds however the connecting turns out.
            fnd::mainLoop().performAfter(
                kGpsIndicatorSeconds, [this] { ctx_.ui.hideActIndMsg(); }, alive_);
            ctx_.sensors.gpsConnect();
            // Connecting tells no screen: with the permission given, recording starts now.
            gpsStateChanged();
        });
    if (auto* b = dynamic_cast<ui::Button*>(view_->viewWithTag(HrGpsHeader::GpsDisconnect)))
        b->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
            ctx_.sensors.gpsDisconnect();
            gpsStateChanged();
        });
    if (auto* b = dynamic_cast<ui::Button*>(view_->viewWithTag(HrGpsHeader::GpsSignal))) {
        b->removeTarget(nullptr, ui::TouchUpInside);
        b->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
            if (screen_.map) screen_.map();
        });
    }
    // The parts must be found before the state calls below, which use the graph and its button.
    // The argument is a copy of the pointer, so attach can move it back into view_.
    attach(view_);
    hrStateChanged();
    gpsStateChanged();
}

// This finds the parts but draws nothing: the state methods have to be called afterwards, as build
// does. The three pointers are borrowed from the strip that view_ keeps, and a missing or
// differently typed part gives null.
void HrGpsPanel::attach(std::shared_ptr<ui::View> strip) {
    view_ = std::move(strip);
    if (!view_) return;
    lblHrNow_ = dynamic_cast<ui::Label*>(view_->viewWithTag(HrGpsHeader::HrValue));
    btnHrGraph_ = dynamic_cast<ui::Button*>(view_->viewWithTag(HrGpsHeader::HrGraphButton));
    graph_ = dynamic_cast<HrSmallGraphView*>(view_->viewWithTag(HrGpsHeader::HrGraph));
}

// The graph button's visibility serves as the record of what the strip last showed. Comparing it
// with hrActive tells whether the strip is out of date.
bool HrGpsPanel::graphShown() const {
    return btnHrGraph_ != nullptr && !btnHrGraph_->isHidden();
}

void HrGpsPanel::hrStateChanged() {
    if (!view_) return;
    // A recording starts with the zone of the person as now known.
    hrRefreshZone();
    if (!ctx_.sensors.hrActive()) {
        hidePicker();
        if (screen_.hrStopped) screen_.hrStopped();
    }
    if (screen_.showState)
        screen_.showState();
    else
        ctx_.sensors.showHrStateInView(*view_);
    // The graph follows its button, so this must come after the state is drawn, which is what may
    // show or hide the button.
    if (graph_ != nullptr) graph_->setHidden(!graphShown());
    showHr();
}

void HrGpsPanel::showHr() {
    const bool active = ctx_.sensors.hrActive();
    if (lblHrNow_ != nullptr)
        lblHrNow_->setText(active ? std::to_string(ctx_.sensors.hrLastVal()) : "");
    if (graph_ != nullptr && !graph_->isHidden()) graph_->refresh();
    if (active) watchForSilence();
}

void HrGpsPanel::watchForSilence() {
    // A strap gone out of range sends nothing more: once its last rate is a minute old the
    // strip says that no heart rate comes, though no new report asks it to.
    if (silenceCheckPending_) return;
    // One check is pending at a time, however many rates arrive within the 5 seconds.
    silenceCheckPending_ = true;
    fnd::mainLoop().performAfter(
        kSilenceCheckSeconds,
        [this] {
            // The flag is cleared before the refresh, because showHr books the next check from
            // there while heart rate is active. Cleared afterwards, it would block that booking
            // and the checks would end after the first. Once heart rate is inactive no new check
            // is booked.
            silenceCheckPending_ = false;
            hrRefreshGraph();
        },
        alive_);
}

void HrGpsPanel::hrValueChanged() {
    if (!view_) return;
    const bool active = ctx_.sensors.hrActive();
    // With heart rate active and the graph shown, the values are enough. If just one of the two
    // holds, the state has changed since the last drawing and the whole strip is redrawn; if
    // neither does, nothing is. A strip without a graph button takes the full redraw at each
    // active rate.
    if (active && graphShown())
        showHr();
    else if (active || graphShown())
        hrStateChanged();
}

void HrGpsPanel::hrRefreshGraph() {
    if (!view_) return;
    const bool active = ctx_.sensors.hrActive();
    // The value and the graph are drawn together: a rate shown beside a moving graph is current.
    if (active && graphShown())
        showHr();
    else if (active || graphShown())
        hrStateChanged();
}

void HrGpsPanel::gpsStateChanged() {
    if (!view_) return;
    ctx_.sensors.gpsShowStateInView(*view_);
    gpsValueChanged();
    // The screen is told last, when the strip already shows the new state and values.
    if (screen_.gpsChanged) screen_.gpsChanged();
}

void HrGpsPanel::gpsValueChanged() {
    if (view_) ctx_.sensors.gpsShowValsInView(*view_, screen_.units);
}

void HrGpsPanel::hrConnectAction() {
    if (ctx_.sensors.hrMonitor() == nullptr) return;
    // The flow answers through the callbacks given in the constructor, such as showPicker or
    // watchAsked.
    flow_.connect();
}

void HrGpsPanel::hrDisconnectAction() {
    KVHRMonitor* monitor = ctx_.sensors.hrMonitor();
    // A connected monitor comes first, even when the watch is active too. Heart rate that is
    // active with neither of them leads to the connect flow instead of a disconnect.
    if (monitor != nullptr && monitor->state() == KVHRMonitor::Connected) {
        hidePicker();
        flow_.disconnect();
    } else if (ctx_.sensors.awActive()) {
        flow_.disconnect();
    } else if (ctx_.sensors.hrActive()) {
        hrConnectAction();
    }
}

void HrGpsPanel::showPicker() {
    auto picker = std::make_shared<HrSelectController>(ctx_);
    picker->setMessageDelegate(this);
    ui::ViewController* owner = screen_.owner;
    if (owner == nullptr) return;
    // A tablet whose owner view is not yet in a window also presents the picker in full, since a
    // popover needs a view on screen to point at. isViewLoaded is asked first so that view() is
    // not called on an unloaded controller.
    if (!ctx_.ui.devPad() || !owner->isViewLoaded() || !owner->view().window()) {
        owner->presentViewController(picker, true);
        return;
    }
    dropPopover();
    popover_ = std::make_unique<ui::PopoverController>(picker);
    popover_->setPopoverContentSize({320, 640});
    // The anchor is a line one point high across the top of the owner's view, so the popover hangs
    // below the top edge.
    popover_->presentPopoverFromRect({0, 0, owner->view().bounds().width, 1}, owner->view(),
                                     ui::PopoverView::ArrowUp, true);
}

void HrGpsPanel::kvMessageDidClose(KVMessageController&) {
    dropPopover();
}

void HrGpsPanel::dropPopover() {
    if (!popover_) return;
    // The picker that closes it is still running: the popover goes on the next turn.
    std::shared_ptr<ui::PopoverController> old = std::move(popover_);
    if (old->isPopoverVisible()) old->dismissPopoverAnimated(true);
    fnd::mainLoop().performAfter(0, [old] {});
}

const KVTimerInfo* HrGpsPanel::zoneSlot() const {
    return ctx_.data.prefsRef().timerInfo[kZoneSlot].get();
}

// The change works on local copies through references, and the result is stored by the timer
// services. Callers must have checked that the slot is not null, as it is read here unchecked.
void HrGpsPanel::changeZone(const std::function<void(KVHRZonePicker::Fields)>& change) {
    const KVTimerInfo* slot = zoneSlot();
    std::int32_t zone = slot->hrZone, from = slot->hrFrom, to = slot->hrTo;
    change({zone, from, to});
    ctx_.timers.setHrZone(kZoneSlot, zone, from, to);
}

void HrGpsPanel::hrGraphAction() {
    const KVTimerInfo* slot = zoneSlot();
    if (slot == nullptr) return;
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    // The old value is put back at the end rather than false, so an outer update stays guarded.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    source_.rows = KVHRZonePicker::rows(slot->hrZone, slot->hrFrom, slot->hrTo);
    source_.windowWidth = view_ && view_->window() ? view_->window()->frame().width : 320;
    source_.selected = [this](int, int) { zoneRowsChosen(); };
    KVPickerSession::Actions actions;
    // Each choice is kept at once: OK and Cancel only close the picker.
    actions.now = [this] { hrVolumeAction(); };
    actions.type = [this](int segment) { zoneTypeAction(segment); };
    KVPickerSessionBar bar;
    // Cancel would do what OK does: it stays out of the bar rather than off the screen.
    bar.buttons = KVPickers::kOK | KVPickers::kNow | KVPickers::kType;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {263, 215, 50, 37};
    bar.frmNow = {207, 215, 50, 37};
    bar.frmType = {7, 215, 193, 37};
    bar.titleNow = "";
    bar.titlesType = {"hrTypeZone", "hrTypeRange", "×"};
    picker_->beginPicker(nullptr, source_.pickerSetup(), std::move(actions), bar);
    auto& type = ctx_.ui.pickers().sgmPickerType();
    // Segment 2 is the narrow "×"; its width and the selection are set once beginPicker has set up
    // the shared control.
    type.setWidth(40, 2);
    type.setSelectedSegmentIndex(KVHRZonePicker::typeSegment(slot->hrZone));
    updatingGUI_ = was;
    hrRefreshZone();
    hrShowVolume();
}

void HrGpsPanel::hidePicker() {
    if (picker_ && picker_->isActive()) picker_->end();
}

void HrGpsPanel::hrReloadZonePicker() {
    const KVTimerInfo* slot = zoneSlot();
    if (slot == nullptr) return;
    const bool was = updatingGUI_;
    // The guard keeps a selection reported during the reload from being written back as the user's
    // choice.
    updatingGUI_ = true;
    source_.reload(ctx_.ui.pickers().pcr(),
                   KVHRZonePicker::rows(slot->hrZone, slot->hrFrom, slot->hrTo));
    updatingGUI_ = was;
}

void HrGpsPanel::zoneTypeAction(int segment) {
    const KVTimerInfo* slot = zoneSlot();
    if (slot == nullptr || updatingGUI_) return;
    readRates();
    changeZone(
        [&](KVHRZonePicker::Fields f) { KVHRZonePicker::switchTo(f, segment, hrRest_, hrMax_); });
    // The "×" segment works as a button: after its change is made, the selection returns to the
    // first segment, under the guard so that this does not run the action again.
    if (segment == 2) {
        const bool was = updatingGUI_;
        updatingGUI_ = true;
        ctx_.ui.pickers().sgmPickerType().setSelectedSegmentIndex(0);
        updatingGUI_ = was;
    }
    hrReloadZonePicker();
    hrRefreshZone();
    ctx_.data.prefsSave();
}

void HrGpsPanel::zoneRowsChosen() {
    const KVTimerInfo* slot = zoneSlot();
    if (slot == nullptr || updatingGUI_) return;
    const auto [row0, row2] = KVHRZonePickerSource::chosenRows(ctx_.ui.pickers().pcr());
    // The init captures copy the structured bindings, which not every compiler lets a lambda
    // capture by name.
    changeZone([row0 = row0, row2 = row2](KVHRZonePicker::Fields f) {
        KVHRZonePicker::choose(f, row0, row2);
    });
    hrRefreshZone();
    ctx_.data.prefsSave();
}

void HrGpsPanel::hrRefreshZone() {
    const KVTimerInfo* slot = zoneSlot();
    if (slot == nullptr) return;
    readRates();
    // The slot's bounds are renewed even when there is no graph. Nothing is saved here; the
    // actions that edit the zone save afterwards.
    changeZone(
        [&](KVHRZonePicker::Fields f) { KVHRZonePicker::refreshBounds(f, hrRest_, hrMax_); });
    if (graph_ == nullptr) return;
    const auto [from, to] =
        KVHRZones::settingBounds(slot->hrZone, slot->hrFrom, slot->hrTo, hrRest_, hrMax_);
    // A hidden graph gets the bounds too, so that they are right when it is next shown.
    graph_->hrFrom = from;
    graph_->hrTo = to;
    if (!graph_->isHidden()) graph_->refresh();
}

void HrGpsPanel::hrShowVolume() {
    const KVTimerInfo* slot = zoneSlot();
    if (slot == nullptr) return;
    auto picture = KVImages::named("Volume" + std::to_string(slot->soundLevel()) + ".png");
    auto& now = ctx_.ui.pickers().btnPickerNow();
    // The same picture goes to each control state, so the button keeps showing the level while
    // pressed. Level 2, for example, shows Volume2.png.
    for (unsigned s : ui::kAllControlStates) now.setImage(picture, s);
}

void HrGpsPanel::hrVolumeAction() {
    const KVTimerInfo* slot = zoneSlot();
    if (slot == nullptr) return;
    const int level = slot->soundLevel();
    // Levels 1 to 3 and silent, each in the middle of its quarter of the volume.
    const int next = level < 3 ? level + 1 : 0;
    // Levels step 0, 1, 2, 3 and back to 0. Their volumes come to about 0.248, 0.499, 0.749 and
    // exactly 1, so the top level is full volume and none exceeds it.
    ctx_.timers.setTimerVolume(kZoneSlot, (next + 0.99) / 3.99);
    hrShowVolume();
    ctx_.data.prefsSave();
}
