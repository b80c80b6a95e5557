#pragma once

#include <memory>
#include <vector>

#include "Classes/exlog/SSetSettingsLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVMessageDelegate.h"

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
// once, and its note, edited in the note editor. "Done" closes with 0 when the rest
// switch changed, else 1. Opened by the routine editor and the training-day editor.
class SSetSettingsController : public KVMessageController, public KVMessageDelegate {
  public:
    SSetSettingsController(const KVScreenContext& context, WMove& sset, bool isWk);

    SSetSettingsLogic& logic() { return logic_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void closeAction() { closeWithResult(logic_.closeResult()); }
    void restAction();
    void noteAction();
    // The note editor's answer: OK takes the edited text.
    void kvMessageDidClose(KVMessageController& dialog) override;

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
