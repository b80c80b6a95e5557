#pragma once

#include <functional>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Classes/sensors/KVHRConnectFlow.h"
#include "Classes/sensors/KVHRZonePicker.h"
#include "Classes/sensors/KVHRZonePickerSource.h"
#include "Classes/ui/KVMessageDelegate.h"

class HrSmallGraphView;
class KVPickerSession;
class KVTimerInfo;
namespace ui {
class Button;
class Label;
class PopoverController;
class View;
class ViewController;
}  // namespace ui

// The heart-rate and GPS strip of a recording screen with everything its controls do: connect
// (the monitor picker over the screen, in a 320 x 640 popover on tablets), disconnect, the live
// graph with the zone of timer slot 4, the zone picker whose "Now" button steps the zone beep's
// volume, and GPS with its live map. The screen owns it, builds it once and forwards the
// sensors' news to it.
class HrGpsPanel : private KVMessageDelegate {
  public:
    struct Screen {
        // Presents the picker on phones; its view anchors the popover on tablets.
        ui::ViewController* owner = nullptr;
        // Without a monitor in range the watch is asked to measure.
        bool mayAskWatch = false;
        // The map button.
        std::function<void()> map;
        // After GPS state changes, for what the screen shows beside the strip.
        std::function<void()> gpsChanged;
        // Units of the GPS values: 0 imperial, 1 metric.
        int units = 1;
        // Heart rate stopped: for a picker the screen runs itself.
        std::function<void()> hrStopped;
        // Draws the heart-rate state in a strip of the screen's own design; none: the shared
        // strip's look.
        std::function<void()> showState;
    };
    static constexpr double kHeight = 50;
    static constexpr double kGpsIndicatorSeconds = 1.5;
    // How often a shown rate is checked for having stopped.
    static constexpr double kSilenceCheckSeconds = 5;

    HrGpsPanel(const KVScreenContext& context, Screen screen);
    ~HrGpsPanel() override;

    // Whether a screen shows the strip: the monitor or GPS is on.
    static bool shows(const KVScreenContext& context);
    // Builds the strip at `y` across `parent`, black at 0.8 alpha, and shows the sensors.
    void build(ui::View& parent, double y);
    // Shows the sensors in a strip the screen built and wired itself.
    void attach(std::shared_ptr<ui::View> strip);
    ui::View* view() const { return view_.get(); }

    void hrStateChanged();
    void hrValueChanged();
    void hrRefreshGraph();
    // The zone of timer slot 4 by the zone rule, on the graph.
    void hrRefreshZone();
    void gpsStateChanged();
    void gpsValueChanged();

    void hrConnectAction();
    void hrDisconnectAction();
    // The zone picker on the shared picker.
    void hrGraphAction();
    void hidePicker();

    HrSmallGraphView* graph() const { return graph_; }
    int32_t hrRest() const { return hrRest_; }
    int32_t hrMax() const { return hrMax_; }

  private:
    void kvMessageDidClose(KVMessageController& dialog) override;
    void showPicker();
    void dropPopover();
    bool graphShown() const;
    void readRates();
    void showHr();
    void watchForSilence();
    // Timer slot 4, whose zone the graph shows and whose beeps sound it; null when empty.
    const KVTimerInfo* zoneSlot() const;
    // Changes the zone of timer slot 4 as `change` does to its fields.
    void changeZone(const std::function<void(KVHRZonePicker::Fields)>& change);
    void hrReloadZonePicker();
    void hrShowVolume();
    void hrVolumeAction();
    void zoneTypeAction(int segment);
    void zoneRowsChosen();

    KVScreenContext ctx_;
    Screen screen_;
    KVHRConnectFlow flow_;
    int32_t hrRest_ = 72, hrMax_ = 185;
    bool updatingGUI_ = false;
    bool silenceCheckPending_ = false;
    std::shared_ptr<ui::View> view_;
    ui::Label* lblHrNow_ = nullptr;
    ui::Button* btnHrGraph_ = nullptr;
    HrSmallGraphView* graph_ = nullptr;
    KVHRZonePickerSource source_;
    std::unique_ptr<KVPickerSession> picker_;
    std::unique_ptr<ui::PopoverController> popover_;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};
