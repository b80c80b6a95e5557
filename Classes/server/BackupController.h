/*
 * Declares a screen that owns its upload and its progress display as members, so both live exactly
 * as long as the screen. The controls are shared pointers that stay null until the layout's
 * outlets are bound, which is why the methods touching them belong after loading.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/BackupUpload.h"
#include "Classes/server/KVServerActivity.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
class ProgressView;
class ScrollView;
class Switch;
class TextField;
}  // namespace ui

// The backup screen: which user file is backed up, under which login, whether the server mails
// a note of it, and the button that backs it up (BackupUpload does the work).
class BackupController : public KVScreen,
                         public KVViewControllerProtocol,
                         public ui::TextFieldDelegate {
  public:
    explicit BackupController(const KVScreenContext& context);
    ~BackupController() override;

    int viewId() const override { return 201; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void backupAction();
    void logoutAction();
    void emailAction();
    // Sets the switch, the address field and its note together; use it instead of setting the
    // switch alone, or the field's visibility falls out of step.
    void setEmailOn(bool on);
    bool textFieldShouldReturn(ui::TextField& field) override;

    BackupUpload& upload() { return upload_; }

  private:
    void finished(bool done);

    BackupUpload upload_;
    KVServerActivity activity_;
    // True only inside setEmailOn, where it makes emailAction ignore the change.
    bool updatingGUI_ = false;
    // Set at the first layout, so the styling there runs once.
    bool laidOut_ = false;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblBackup, lblBackupInfo, lblLoggedIn, lblEmail, lblEmailInfo,
        lblProgress;
    std::shared_ptr<ui::Button> btnLogOut, btnBackup;
    std::shared_ptr<ui::Switch> swEmail;
    std::shared_ptr<ui::TextField> edtEmail;
    std::shared_ptr<ui::ProgressView> progressView;
};
