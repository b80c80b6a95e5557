#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebViewDelegate.h"

class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class View;
class WebView;
}  // namespace ui

// A fitness service's sign-in page inside the program, in place of the system browser: the
// authorisation page in a web view, a line of instructions and Cancel. The service ends on its
// redirect address, which reaches the program as any incoming address does (a link to it inside
// the page goes the same way); the application closes the screen then.
class KVOAuthWebController : public KVScreen,
                             public KVViewControllerProtocol,
                             public ui::WebViewDelegate {
  public:
    // `redirectScheme`: the lower-case scheme of the service's redirect address.
    KVOAuthWebController(const KVScreenContext& context, std::string url,
                         std::string redirectScheme);

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;

    const std::string& url() const { return url_; }
    const std::string& redirectScheme() const { return redirectScheme_; }
    // Cancel was tapped: the sign-in is given up (the screen closes after).
    std::function<void()> onCancel;
    void cancelAction();
    // Closes the screen (once).
    void close();

  private:
    std::string url_;
    std::string redirectScheme_;
    bool laidOut_ = false;
    bool closing_ = false;

    std::shared_ptr<TblGrpHdrView> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblInfo;
    std::shared_ptr<ui::Button> btnCancel;
    std::shared_ptr<ui::View> vContent;
    std::shared_ptr<ui::WebView> webView;
};
