/*
 * Declares the screen that picks a backup owner and starts the listing. Control events enter
 * through the three action methods, and the answer comes back through listed(). The choice itself
 * is not stored: friends() reads it from the segmented control whenever it is needed.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/BackupListing.h"
#include "Classes/server/KVServerActivity.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
class ProgressView;
class ScrollView;
class SegmentedControl;
class TextField;
class View;
}  // namespace ui

// The restore screen: whose backups to list (the user's own, or a friend's by login), and the
// button that lists them in the backup list (BackupListing does the work).
class RestoreController : public KVScreen,
                          public KVViewControllerProtocol,
                          public ui::TextFieldDelegate {
  public:
    explicit RestoreController(const KVScreenContext& context);
    ~RestoreController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    void loginAction();
    void logoutAction();
    void whoAction();

    // The reference points into this screen and is valid only as long as the screen lives.
    BackupListing& listing() { return listing_; }

  private:
    void showWho();
    void listed(BackupListing::Listed result);
    // Needs sgmWho, so it must not be called before the layout has filled the outlets.
    bool friends() const;

    BackupListing listing_;
    KVServerActivity activity_;
    // True only while viewDidLoad() writes the friend's login into its field; whoAction() ignores
    // events during that time.
    bool updatingGUI_ = false;
    // Set at the first layout, so that the colours are not applied again on each later one.
    bool laidOut_ = false;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::SegmentedControl> sgmWho;
    std::shared_ptr<ui::View> vWhoSelect;
    std::shared_ptr<ui::Label> lblWhoDescr, lblLogin, lblProgress;
    std::shared_ptr<ui::Button> btnLogin, btnLogout;
    std::shared_ptr<ui::TextField> edtFriendLogin;
    std::shared_ptr<ui::ProgressView> progressView;
};
