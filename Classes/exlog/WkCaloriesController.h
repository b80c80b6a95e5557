#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class Button;
class Label;
class ScrollView;
class TextField;
class View;
class WebView;
}  // namespace ui

// The workout's calories besides its cardio moves, typed by hand (layout "WkCalories"). OK
// closes with 0 and `value` the typed whole number; Cancel with 1 and the value unchanged.
class WkCaloriesController : public KVMessageController, public ui::TextFieldDelegate {
  public:
    WkCaloriesController(const KVScreenContext& context, double value);

    int32_t value() const { return value_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void closeWithResult(std::int32_t result) override;
    void saveAction() { closeWithResult(0); }
    void cancelAction() { closeWithResult(1); }

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    void schemeDidChange();

    int32_t value_;
    std::shared_ptr<ui::View> vTtlBgnd, vTipBgnd;
    std::shared_ptr<ui::Label> lblName, lblCal;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::TextField> edtCal;
    std::shared_ptr<ui::WebView> webInfo;
};
