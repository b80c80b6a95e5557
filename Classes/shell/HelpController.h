#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/MailComposeDelegate.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebViewDelegate.h"

class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class WebView;
}  // namespace ui

// The help page of one topic, presented modally: the page, "Close", and "AskSupport", which
// writes a question to the support. The page's links open the help videos, the introduction
// movies and the user manual; its rules are in HelpLogic.
class HelpController : public KVScreen,
                       public KVViewControllerProtocol,
                       public ui::WebViewDelegate,
                       public ui::MailComposeDelegate {
  public:
    HelpController(const KVScreenContext& context, int helpTopic);

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    int helpTopic() const { return helpTopic_; }
    ui::WebView* webView() const { return webView_.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    void closeAction();
    void emailAction();

    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;
    void mailComposeController(ui::MailComposeViewController& controller,
                               ui::MailComposeResult result, const std::string& error) override;

  private:
    int helpTopic_;
    std::shared_ptr<TblGrpHdrView> vTtlBgnd_;
    std::shared_ptr<ui::Label> lblName_;
    std::shared_ptr<ui::Button> btnClose_, btnEmail_;
    std::shared_ptr<ui::WebView> webView_;
    KVKeptFrame keptFrame_;
};
