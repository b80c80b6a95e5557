#pragma once

#include <memory>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/entities/HrValue.h"
#include "Classes/sensors/HRGraphLogic.h"
#include "Classes/sensors/KVHRZonePickerSource.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class HrGraphView;
class KVPickerSession;
namespace ui {
class Button;
class Label;
class ScrollView;
class TextField;
class View;
}  // namespace ui

// The heart rate of one logged session as a full graph (layout "HRGraph"), with a zone band
// chosen in the shared picker: a zone of the heart-rate reserve or a custom range. Pushed from
// the training-day pages, or presented over the exercise log with a close button.
class HRGraphController : public KVScreen,
                          public KVViewControllerProtocol,
                          public ui::TextFieldDelegate {
  public:
    HRGraphController(const KVScreenContext& context, std::vector<HrValue> data, double tmFrom,
                      double tmTo, bool modal);
    ~HRGraphController() override;

    HRGraphLogic& logic() { return logic_; }
    HrGraphView* graphView() const { return graph_.get(); }
    bool modal() const { return modal_; }

    // The zone's bounds on the graph and its name in the field.
    void hrRefreshZone();

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    unsigned supportedInterfaceOrientations() const override;
    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    void openZonePicker();
    void hrReloadZonePicker();
    void zoneTypeAction(int segment);
    void zoneRowsChosen();
    void closePicker();

    HRGraphLogic logic_;
    std::vector<HrValue> data_;
    double tmFrom_, tmTo_;
    bool modal_;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    KVKeptFrame keptFrame_;
    std::shared_ptr<HrGraphView> graph_;
    std::unique_ptr<KVPickerSession> picker_;
    KVHRZonePickerSource source_;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblRange;
    std::shared_ptr<ui::TextField> edtRange;
    std::shared_ptr<ui::View> viewModalHdr;
    std::shared_ptr<ui::Button> btnModalClose;
};
