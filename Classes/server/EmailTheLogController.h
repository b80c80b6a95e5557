#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/EmailTheLogLogic.h"
#include "Classes/server/KVServerActivity.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/MailComposeDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class Button;
class Label;
class ProgressView;
class ScrollView;
class SegmentedControl;
class TextField;
class View;
}  // namespace ui

// The one e-mail screen: the recipient, the sender (the device's own mail or the vendor
// server's mail forwarding) and the caller's file type and option; Send has the export
// delegate write the file and mails it. Presented by the export screens (in the popover on a
// tablet); closes with 0 once sent, 1 on Cancel.
class EmailTheLogController : public KVMessageController,
                              public KVViewControllerProtocol,
                              public ui::TextFieldDelegate,
                              public ui::MailComposeDelegate {
  public:
    EmailTheLogController(const KVScreenContext& context, KVEmailSetup setup,
                          KVExportDelegate* exporter);
    ~EmailTheLogController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;

    void emailAction();
    void cancelAction() { closeWithResult(1); }
    void fromAction();
    void fileAction();
    void optionAction();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void mailComposeController(ui::MailComposeViewController& controller,
                               ui::MailComposeResult result, const std::string& error) override;

    EmailTheLogLogic& logic() { return logic_; }

  private:
    void showInfo();
    void showRows();
    void presentComposer(const EmailTheLogLogic::DeviceMail& mail);
    void hideKeyboard();

    EmailTheLogLogic logic_;
    KVServerActivity activity_;
    bool updatingGUI_ = false;
    bool laidOut_ = false;
    double origY_ = 0;
    double origH_ = 0;
    std::optional<gfx::Rect> origInfoFrm_;
    gfx::Font origInfoFont_;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblFrom, lblFromKalvora, lblEmail, lblFile, lblOption, lblInfo,
        lblActivity;
    std::shared_ptr<ui::SegmentedControl> sgmFrom, sgmFile, sgmOption;
    std::shared_ptr<ui::View> vFromUnder, vFileUnder, vOptionUnder;
    std::shared_ptr<ui::TextField> txtEmail;
    std::shared_ptr<ui::Button> btnCancel, btnStart;
    std::shared_ptr<ui::ProgressView> progress;
};
