// The top bar's heart-rate and GPS header: connecting, disconnecting, the monitor's
// information, the zone picker with the zone beep's volume, and GPS with its live map.
#include <cmath>

#include <nlohmann/json.hpp>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRZonePicker.h"
#include "Classes/sensors/KVHRZonePickerSource.h"
#include "Classes/sensors/KVHRZones.h"
#include "Classes/timers/KVTimerControls.h"
#include "Classes/timers/TopMenuCtrl.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Platform/bluetooth/Peripheral.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"

namespace {

constexpr double kTopMenuGpsConnectWait = 3.0;
constexpr int kTopMenuActIndOptions = 4;

// The line break belongs to the first run, so it takes the first font. Neither run sets a colour
// of its own.
ui::AttributedString topMenuTwoLines(const std::string& first, const gfx::Font& firstFont,
                                     const std::string& second, double secondSize) {
    ui::AttributedString text;
    text.runs.push_back({first + "\n", firstFont, std::nullopt});
    text.runs.push_back({second, gfx::Font::system(secondSize), std::nullopt});
    return text;
}

}  // namespace

void TopMenuCtrl::hrStateChanged() {
    if (hasHr_ && hrPanel_) hrPanel_->hrStateChanged();
}

void TopMenuCtrl::hrValueChanged() {
    if (hasHr_ && hrPanel_) hrPanel_->hrValueChanged();
}

void TopMenuCtrl::hrRefreshGraph() {
    if (hasHr_ && hrPanel_) hrPanel_->hrRefreshGraph();
}

// Heart rate stopped while the zone picker is open: the picker goes.
void TopMenuCtrl::hrStopped() {
    // The null test comes first so that an unset pickedField_ can't match an unset graph button. A
    // length picker has another pickedField_ and stays open.
    if (pickedField_ == nullptr || pickedField_ != btnHrGraph_) return;
    auto& pickers = ctx_.ui.pickers();
    pickers.hidePcrAnimated(false);
    pickers.hidePcrButtonsAnimated(false);
}

void TopMenuCtrl::hrRefreshZone() {
    if (hrPanel_) hrPanel_->hrRefreshZone();
}

void TopMenuCtrl::hrConnectAction() {
    hideBottomInfo();
    hrFlow_.connect();
}

// The strap is asked before the watch, so a connected strap is the one disconnected. When heart
// rate is active with neither of them connected, the same button starts a connection instead.
void TopMenuCtrl::hrDisconnectAction() {
    auto& sensors = ctx_.sensors;
    KVHRMonitor* monitor = sensors.hrMonitor();
    if (monitor && monitor->state() == KVHRMonitor::Connected) {
        hidePicker();
        hrFlow_.disconnect();
    } else if (sensors.awActive()) {
        hrFlow_.disconnect();
    } else if (sensors.hrActive()) {
        hrConnectAction();
    }
}

// A second tap closes the information. With no heart rate active there is nothing to describe, so
// the help topic opens and the menu closes behind it.
void TopMenuCtrl::hrInfoAction() {
    if (lblBottomInfo_) {
        hideBottomInfo();
    } else if (!ctx_.sensors.hrActive()) {
        ctx_.open.shell.showHelpTopic(HrGpsHeader::kHrHelpTopic);
        closeWithResult(Nothing);
    } else {
        showHrMonitorInfo();
    }
}

void TopMenuCtrl::showHrMonitorInfo() {
    auto& sensors = ctx_.sensors;
    KVHRMonitor* monitor = sensors.hrMonitor();
    const auto strap = monitor ? monitor->selectedPeripheral() : nullptr;
    // The strap's details need both a selected peripheral and the Connected state; a strap that is
    // merely selected falls through to the next cases. The name chosen in the monitor wins over
    // the peripheral's own.
    if (strap && monitor->state() == KVHRMonitor::Connected) {
        const auto text = topMenuTwoLines(monitor->selectedName().value_or(strap->name()),
                                          gfx::Font::system(17), strap->identifier(), 15);
        showBottomInfo(&text);
    } else if (sensors.hrActive()) {
        const auto text =
            topMenuTwoLines("Apple Watch", gfx::Font::system(17), fnd::localized("hrBtOverAw"), 15);
        showBottomInfo(&text);
    } else {
        showBottomInfo(nullptr);
    }
}

// Edits slot 4's heart-rate zone in the shared picker. pickedField_ must be set before the picker
// is tied to this object, because the data source methods use it to tell the zone picker from the
// length picker.
void TopMenuCtrl::hrGraphAction() {
    KVTimerInfo* slot4 = controls_.timer(4);
    if (slot4 == nullptr) return;
    showHrZoneInfo();
    pickedField_ = btnHrGraph_;
    auto& pickers = ctx_.ui.pickers();
    pickers.tiePcrTo(this, this);
    {
        KVUpdatingGUI updating(updatingGUI_);
        pickers.showPcrAnimated(true);
    }
    hrReloadZonePicker();
    KVPickers::Popup popup;
    popup.inputType = 2;
    popup.frmCancel = {-170, 215, 165, 37};
    popup.titleCancel = "tbCancel";
    popup.frmOK = {263, 215, 50, 37};
    popup.titleOK = "OK";
    popup.frmNow = {207, 215, 50, 37};
    popup.frmType = {7, 215, 193, 37};
    popup.titlesType = {"hrTypeZone", "hrTypeRange", "×"};
    popup.defButtons = KVPickers::kOK;
    popup.shownButtons = KVPickers::kOK | KVPickers::kNow | KVPickers::kType;
    pickers.popupButtonsAnimated(true, popup);
    {
        // The segment is set with updatingGUI_ raised so that sgmPickerTypeAction ignores it as no
        // choice of the user's. An hrZone of 0 means a free range and selects segment 1; another
        // value selects segment 0.
        KVUpdatingGUI updating(updatingGUI_);
        auto& type = pickers.sgmPickerType();
        type.setWidth(40, 2);
        type.setSelectedSegmentIndex(slot4->hrZone == 0 ? 1 : 0);
    }
    // These follow the popup set-up because the volume picture goes on the popup's Now button,
    // which serves here as the volume button.
    hrRefreshZone();
    hrShowVolume();
}

void TopMenuCtrl::showHrZoneInfo() {
    const auto text = topMenuTwoLines(fnd::localized("msrHRZoneHdr"), gfx::Font::boldSystem(17),
                                      fnd::localized("hrZoneMore"), 15);
    showBottomInfo(&text);
}

void TopMenuCtrl::hrShowVolume() {
    const KVTimerInfo* slot4 = controls_.timer(4);
    if (slot4 == nullptr) return;
    auto picture = KVImages::named("Volume" + std::to_string(slot4->soundLevel()) + ".png");
    auto& now = ctx_.ui.pickers().btnPickerNow();
    // The picture is set for each control state, so a pressed button shows the same level. Level
    // 2, for example, gives Volume2.png.
    for (unsigned s : ui::kAllControlStates) now.setImage(picture, s);
}

void TopMenuCtrl::hrVolumeAction() {
    KVTimerInfo* slot4 = controls_.timer(4);
    if (slot4 == nullptr) return;
    const int level = slot4->soundLevel();
    // Steps through the levels in a circle: 0, 1, 2, 3, then 0 again.
    slot4->volume = KVTimerControls::volumeOfStep(level < 3 ? level + 1 : 0);
    hrShowVolume();
    ui::AttributedString text;
    text.runs.push_back({fnd::localized("hrBeepInfo"), std::nullopt, std::nullopt});
    showBottomInfo(&text);
    slot4->disposeSounds();
    ctx_.data.prefsSave();
}

// Fills the wheels from slot 4's zone and range. The guard lasts to the end of the method, so rows
// selected here don't come back through didSelectRow as the user's turns.
void TopMenuCtrl::hrReloadZonePicker() {
    const KVTimerInfo* slot4 = controls_.timer(4);
    if (slot4 == nullptr) return;
    KVUpdatingGUI updating(updatingGUI_);
    zoneSource_.data.initHrRange(slot4->hrZone, slot4->hrFrom, slot4->hrTo);
    // The callback looks slot 4 up at each turn instead of capturing the pointer found above, so
    // it doesn't depend on that object staying in place. It reads the outer wheels together,
    // writes the choice into the slot and saves it.
    zoneSource_.selected = [this](int, int) {
        KVTimerInfo* slot = controls_.timer(4);
        if (slot == nullptr || updatingGUI_) return;
        const auto [row0, row2] = KVHRZonePickerSource::chosenRows(ctx_.ui.pickers().pcr());
        KVHRZonePicker::choose(KVHRZonePicker::of(*slot), row0, row2);
        hrRefreshZone();
        ctx_.data.prefsSave();
    };
    auto& pcr = ctx_.ui.pickers().pcr();
    // The rows are reloaded before the selection, so that the indexes apply to the new data.
    pcr.reloadAllComponents();
    const auto& rows = zoneSource_.data.selected;
    for (size_t c = 0; c < rows.size(); ++c) pcr.selectRow(rows[c], static_cast<int>(c));
}

// Segment 2, the "×", acts as a button: switchTo receives it, then the control moves back to
// segment 0. The guard around that move keeps this action from handling it as another tap. The
// wheels are reloaded afterwards because switchTo works on the slot's values, not on the picker.
void TopMenuCtrl::sgmPickerTypeAction() {
    KVTimerInfo* slot4 = controls_.timer(4);
    if (slot4 == nullptr || updatingGUI_) return;
    auto& type = ctx_.ui.pickers().sgmPickerType();
    const int segment = type.selectedSegmentIndex();
    KVHRZonePicker::switchTo(KVHRZonePicker::of(*slot4), segment, hrRest_, hrMax_);
    if (segment == 2) {
        KVUpdatingGUI updating(updatingGUI_);
        type.setSelectedSegmentIndex(0);
    }
    hrReloadZonePicker();
    hrRefreshZone();
    ctx_.data.prefsSave();
}

void TopMenuCtrl::gpsStateChanged() {
    if (!hasGps_ || vHrGps_ == nullptr) return;
    // The state is drawn in the view that holds the heart-rate image, or in the whole header when
    // that image is missing or has no superview.
    ui::View* parent =
        imvHr_ != nullptr && imvHr_->superview() != nullptr ? imvHr_->superview() : vHrGps_.get();
    ctx_.sensors.gpsShowStateInView(*parent);
}

void TopMenuCtrl::gpsValueChanged() {
    if (hasGps_ && vHrGps_) ctx_.sensors.gpsShowValsInView(*vHrGps_, msrSysDef_);
}

void TopMenuCtrl::gpsConnectAction() {
    hideBottomInfo();
    ctx_.ui.showActIndWithOptions(kTopMenuActIndOptions);
    // The indicator goes after 3 seconds whether or not GPS has connected by then. The lambda uses
    // `this`, so the token ties the delayed call to this object's lifetime.
    fnd::mainLoop().performAfter(
        kTopMenuGpsConnectWait, [this] { ctx_.ui.hideActIndMsg(); }, lifetime_.token());
    ctx_.sensors.gpsConnect();
}

void TopMenuCtrl::gpsDisconnectAction() {
    ctx_.sensors.gpsDisconnect();
    // The header is redrawn at once here, without waiting for a state change to be reported.
    gpsStateChanged();
}

void TopMenuCtrl::gpsMapAction() {
    ctx_.open.sensors.showActiveMapWithTitle("", msrSysDef_, 0);
    closeWithResult(Nothing);
}

void TopMenuCtrl::gpsInfoAction() {
    ctx_.open.shell.showHelpTopic(HrGpsHeader::kGpsHelpTopic);
    closeWithResult(Nothing);
}
