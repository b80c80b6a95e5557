#pragma once

#include "Classes/exlib/ExOptionController.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class TextField;
}

// The share of the person's body weight, in per cent, that counts in the current exercise's
// weight: digits only, at most 100.
class BdyPcntController : public ExOptionController, public ui::TextFieldDelegate {
  public:
    explicit BdyPcntController(const KVScreenContext& context);

    ui::TextField* shareField() const { return edtWeight.get(); }
    void hideKeyboard();
    void viewWillDisappear(bool animated) override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  protected:
    std::vector<ui::Outlet> controlOutlets() override;
    void loadValue(const Exercise& ex) override;
    void writeValue(Exercise& ex) override;
    std::string helpResource(const Exercise& ex) const override;
    void schemeDidChange() override;

  private:
    std::shared_ptr<ui::Label> lblWeight, lblPcnt;
    std::shared_ptr<ui::TextField> edtWeight;
};
