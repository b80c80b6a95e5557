#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/exlog/ColorLegendLogic.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class View;
}  // namespace ui

// The colour legend editor (layout "ColorLegend"): the seven texts of the set colour labels as
// they hold from a day on. Closes with 0 (save) or 1; the owner stores `logic().names()`.
class ColorLegendController : public KVMessageController, public ui::TextFieldDelegate {
  public:
    ColorLegendController(const KVScreenContext& context, std::vector<DatedVals> datedNames,
                          double date);

    ColorLegendLogic& logic() { return logic_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void closeWithResult(std::int32_t result) override;
    void onSave() { closeWithResult(0); }
    void onCancel() { closeWithResult(1); }
    // Shows the text and the period of colour index i.
    void showColor(size_t i);

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;

  private:
    void endEditing();
    void schemeDidChange();

    ColorLegendLogic logic_;
    bool canAnimate_ = false;
    // While on screen: once the keyboard has gone, the texts scroll back to the top.
    KVKeyboardWatch keyboard_;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblInfo;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::ScrollView> scrl;
    std::array<std::shared_ptr<ui::ImageView>, ColorLegendLogic::kColors> imvs;
    std::array<std::shared_ptr<ui::TextField>, ColorLegendLogic::kColors> edts;
    std::array<std::shared_ptr<ui::Label>, ColorLegendLogic::kColors> lbls;
};
