#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/KVMessageController.h"

class Exercise;
namespace ui {
class Button;
class Label;
class ScrollView;
class View;
class WebView;
}  // namespace ui

// The shared part of the exercise option dialogs: a title strip with Cancel and OK, one control
// with its caption, and a help page. The control takes the current exercise's value when the
// view loads; OK writes it back and Cancel writes nothing.
class ExOptionController : public KVMessageController {
  public:
    ExOptionController(std::string layoutName, const KVScreenContext& context,
                       std::string titleKey);

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void closeWithResult(std::int32_t result) override;
    void saveAction() { closeWithResult(0); }
    void cancelAction() { closeWithResult(1); }

    ui::WebView* helpPage() const { return webInfo.get(); }
    // The help resource the page was loaded from.
    const std::string& helpName() const { return helpName_; }

  protected:
    Exercise* exercise() const;
    // The dialog's own outlets, its value into the control and back, its help page.
    virtual std::vector<ui::Outlet> controlOutlets() = 0;
    virtual void loadValue(const Exercise& ex) = 0;
    virtual void writeValue(Exercise& ex) = 0;
    virtual std::string helpResource(const Exercise& ex) const = 0;
    virtual void schemeDidChange();
    std::string text(const std::string& key) const;
    // The open file's colour scheme.
    int scheme() const;

    std::shared_ptr<ui::View> vTtlBgnd, vTipBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::WebView> webInfo;

  private:
    std::string titleKey_;
    std::string helpName_;
};
