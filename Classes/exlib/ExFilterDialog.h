#pragma once

#include <memory>
#include <string>

#include "Classes/entities/KVExFilter.h"
#include "Classes/ui/KVMessageController.h"

class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class ScrollView;
class WebView;
}  // namespace ui

// What the three filter dialogs of the exercise list share: a copy of the list's filter that
// only OK writes the controls into, the title strip with Cancel and OK, and the help page.
class ExFilterDialog : public KVMessageController {
  public:
    ExFilterDialog(std::string layoutName, std::string titleKey, std::string helpPage,
                   const KVExFilter& filter, const KVScreenContext& context);

    const KVExFilter& filter() const { return filter_; }
    void closeWithResult(std::int32_t result) override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;

  protected:
    // The dialog's own controls, and showing and taking the filter's values with them.
    virtual std::vector<ui::Outlet> controlOutlets() = 0;
    virtual void showFilter() = 0;
    virtual void writeFilter(KVExFilter& filter) = 0;

    KVExFilter filter_;

  private:
    std::string titleKey_;
    std::string helpPage_;
    std::shared_ptr<TblGrpHdrView> vTtlBgnd, vHelpBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnCancel, btnDone;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::WebView> webHelp;
};
