#pragma once

#include <memory>
#include <vector>

#include "Classes/exlog/SSetSettingsLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/QZAlertManageDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class Switch;
class View;
class WebView;
}  // namespace ui

// A superset's settings (layout "SSets"): rest between its exercises, written into the move at
// once, and its note, edited in a text question. "Done" closes with 0 when the rest
// switch changed, else 1. Opened by the routine editor and the training-day editor.
class SSetSettingsController : public KVMessageController, public QZAlertManageDelegate {
  public:
    SSetSettingsController(const KVScreenContext& context, WMove& sset, bool isWk);

    SSetSettingsLogic& logic() { return logic_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void closeAction() { closeWithResult(logic_.closeResult()); }
    void restAction();
    void noteAction();
    // The note question's answer: OK takes the edited text.
    void alertView(QZAlertManage& alert, std::int64_t clickedButtonAtIndex) override;

  private:
    void showNote();
    void schemeDidChange();

    SSetSettingsLogic logic_;
    bool updatingGUI_ = false;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblRestCap, lblNote;
    std::shared_ptr<ui::Button> btnClose, btnNote;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Switch> swcRest;
    std::shared_ptr<ui::ImageView> imvHelpBgnd;
    std::shared_ptr<ui::WebView> webHelp;
};
