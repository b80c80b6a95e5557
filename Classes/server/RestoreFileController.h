/*
 * Declares the screen that restores a single backup. The backup, the own-or-friend flag and the
 * sharing data have no copies here: the public accessors forward to the BackupRestore member,
 * which is the one place to change them. The passwords dialog and the warning alert are kept as
 * shared pointers beside it, and passwordsClosed and alertViewDidDismiss receive the screen's
 * dialogs back.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/BackupListing.h"
#include "Classes/server/BackupRestore.h"
#include "Classes/server/ExtBackup.h"
#include "Classes/server/KVServerActivity.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/ViewController.h"

// Names are enough here because the header uses these types only through pointers and references;
// a shared_ptr, unlike a unique_ptr with its default deleter, can be destroyed where the type is
// incomplete.
class QZAlertManage;
class SrvRestorePswController;
namespace ui {
class Button;
class ImageView;
class Label;
class ProgressView;
class ScrollView;
class Switch;
}  // namespace ui

// The restore of one backup: which user file it replaces (own backup) or that it becomes the
// friend's data, the backup's profile and whether it replaces the file's own, and the button
// that restores it (BackupRestore does the work).
class RestoreFileController : public KVScreen,
                              public KVViewControllerProtocol,
                              public QZAlertManageDelegate {
  public:
    RestoreFileController(const KVScreenContext& context, std::shared_ptr<ExtBackup> backup,
                          bool myFiles, BackupListing::Sharing sharing);
    ~RestoreFileController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void restoreAction();
    void optPropsAction();
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;

    // Gives callers the live object, not a snapshot: what they change through it shows up at once
    // in backup(), myFiles() and sharing().
    BackupRestore& restore() { return restore_; }
    const ExtBackup& backup() const { return restore_.backup(); }
    bool myFiles() const { return restore_.myFiles(); }
    const BackupListing::Sharing& sharing() const { return restore_.sharing(); }

  private:
    void passwordsClosed(SrvRestorePswController& dialog);
    void start();
    void showProfile(const BackupRestore::Profile& profile, ui::Label* line1, ui::Label* line2,
                     ui::Label* line3, ui::ImageView* image);
    void showProps();

    // Declared first, so it is destroyed last of the members; activity_, the dialogs and alive_
    // are gone before it.
    BackupRestore restore_;
    KVServerActivity activity_;
    std::shared_ptr<SrvRestorePswController> dialog_;
    std::shared_ptr<QZAlertManage> warning_;
    bool laidOut_ = false;
    // Drops the delayed start when the screen goes first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    // The views start out null and can be used only once the layout has assigned them.
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblWhoDescr, lblFileOldCap, lblFileOld, lblFileNewCap, lblFileNew,
        lblDate, lblOptDataCheck, lblOptData, lblOptProps, lblNewProps, lblNewProps2, lblNewProps3,
        lblProgress;
    std::shared_ptr<ui::ImageView> imvOldColor, imvNewColor;
    std::shared_ptr<ui::Switch> swOptProps;
    std::shared_ptr<ui::Button> btnDownload;
    std::shared_ptr<ui::ProgressView> progressView;
};
