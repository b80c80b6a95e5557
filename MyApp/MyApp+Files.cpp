/*
 * Looks after the user files: their names and badge, the menus, and switching, copying and
 * deleting them. The menus are sheets answered in fileSheetDidDismiss, which tells them apart by
 * tag. To change the open file, reloadFile waits a moment, and reloadTimerAction then takes down
 * the screens, leaves the old file and builds the interface again. The data layer leaves an open
 * file before its folder is removed. saveMsrs borrows the data layer for one user's file and then
 * returns it to the open one.
 */
#include <algorithm>
#include <cmath>
#include <experimental/propagate_const>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/UserPTEditController.h"
#include "Classes/ui/KVDismissal.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Window.h"

// The user files: their names, the badge, the file menus, the switch from one file to another,
// and copying and deleting files.

namespace {

// The profile measurements of a user file.
constexpr int kBirthdayMsr = 1000;
constexpr int kGenderMsr = 1001;

}  // namespace

// The current file is the one open, or the one named in the preferences while none is open yet.
KVUserFiles MyApp::userFiles() const {
    return KVUserFiles(prefs_.userInfos, pathDbRoot_,
                       fileInfo_ ? fileInfo_->idn() : prefs_.prefs.fileId);
}

std::string MyApp::fileTabName(int fileId, bool checkCurrent, bool hideDisabled, bool fileWord,
                               int maxChars) const {
    return userFiles().fileTabName(fileId, checkCurrent, hideDisabled, fileWord, maxChars);
}

std::string MyApp::currentFileTabNameWithMaxChars(int maxChars) {
    return userFiles().currentFileTabName(maxChars).value_or("");
}

// Goes by the file number in the preferences, even when a file is open, unlike the names made
// through userFiles().
std::string MyApp::currentFileTabChar() const {
    return KVUserFiles(prefs_.userInfos, pathDbRoot_, prefs_.prefs.fileId).currentFileTabChar();
}

int MyApp::unusedFile() const {
    return userFiles().unusedFile();
}

// ---- The badge

void MyApp::showFileNum() {
    if (!imvFileNumNav_ || !lblFileNumNav_) return;
    std::string text;
    auto* top = navController_ ? navController_->topViewController() : nullptr;
    // While the top screen presents another, the text stays empty, and an empty text hides the
    // badge further down.
    if (top != nullptr && top->presentedViewController() == nullptr) {
        if (sensors_->hrConnectedWithValue()) text = "♥";
        text += currentFileTabChar();
    }
    // The badge is placed against the title's name button, so a screen without one shows no badge.
    auto* titleView = topNavBarTitleView();
    const auto* name = titleView != nullptr ? titleView->nameButton() : nullptr;
    if (name == nullptr || text.empty()) {
        lblFileNumNav_->setText("");
        hideFileNum();
        return;
    }
    lblFileNumNav_->setText(text);
    imvFileNumNav_->setHidden(false);
    lblFileNumNav_->setHidden(false);
    // The text counts for at most 290 points, and the badge is 22 wider than the text but never
    // under 30: a text of 12.7 gives 12 + 22 = 34, a text of 5 gives 27 and so 30.
    const double textWidth =
        std::min(gfx::textMeasurer().width(text, lblFileNumNav_->font()), 290.0);
    const double width = std::max(std::trunc(textWidth) + 22, 30.0);
    const gfx::Rect button = name->frame();
    // Centres the badge on the button and moves it 5 points right: a button at 100, 80 wide, with
    // a badge of 34 gives 100 + 40 - 17 + 5 = 128.
    const double x = std::trunc(button.x + button.width / 2 - std::trunc(width / 2) + 5);
    const gfx::Rect image = imvFileNumNav_->frame();
    imvFileNumNav_->setFrame({x, image.y, width, image.height});
    // The label starts 2 points higher and is 2 taller, so both end at the same line: an image
    // from 20 to 40 has its label from 18 to 40.
    lblFileNumNav_->setFrame({x, image.y - 2, width, image.height + 2});
    // While the top menu is shown the badge is not raised, as it would then cover the menu.
    if (!topMenuShown()) {
        window_->bringSubviewToFront(imvFileNumNav_.get());
        window_->bringSubviewToFront(lblFileNumNav_.get());
    }
}

void MyApp::hideFileNum() {
    if (imvFileNumNav_) imvFileNumNav_->setHidden(true);
    if (lblFileNumNav_) lblFileNumNav_->setHidden(true);
}

// ---- The menus

void MyApp::showFileMenu() {
    // Buttons and tag both come from userFiles(), which also reads the choice later through
    // fileMenuChoice, so the two must agree on the order of the buttons.
    const auto menu = userFiles().fileMenu();
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        devPad_ ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        menu.destructive, menu.others);
    sheet->setTag(menu.tag);
    sheet->setSourceRect({window_->frame().width / 2, 0, 1, 50});
    sheet->showInView(navController_ ? &navController_->view() : nullptr);
}

void MyApp::userConfirmCopyTo(int fileId) {
    // Kept in a member because the answer to the sheet brings only a button index, not the
    // destination.
    fileIdCopyDst_ = fileId;
    const auto menu = userFiles().copyToMenu(fileId);
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        devPad_ ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        menu.destructive, menu.others);
    sheet->setTag(menu.tag);
    sheet->showInView(navController_ ? &navController_->view() : nullptr);
}

void MyApp::fileSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    // A sheet closed without a choice changes nothing.
    if (buttonIndex < 0 || buttonIndex == sheet.cancelButtonIndex()) return;
    const auto files = userFiles();
    const int tag = static_cast<int>(sheet.tag());
    if (tag == KVUserFiles::kFileMenuWithFriend && buttonIndex == 0) {
        // The data layer leaves the friend's data before its folder goes.
        if (fileInfo_ && fileInfo_->idn() == KVPrefs::kFriendSlot && kv_)
            kv_->switchToFile(nullptr);
        fnd::FileSystem::remove(KVFileInfo(KVPrefs::kFriendSlot, pathDbRoot_).path());
        const auto enabled = files.enabledUserInfosExcept(-1);
        if (!enabled.empty())
            reloadFile(enabled.back()->idn, false);
        else if (fileInfo_ && fileInfo_->idn() == KVPrefs::kFriendSlot)
            reloadFile(0, false);
        return;
    }
    if (tag == KVUserFiles::kCopyToMenu) {
        const int dst = fileIdCopyDst_;
        if (dst < 0 || dst >= KVUserFiles::kUserFiles) return;
        // Button 0 makes a new file; the others copy an existing one, and an index without a
        // source file ends here.
        const bool isNew = buttonIndex == 0;
        // Worked out before the destination's slot is cleared, while the list of users is still
        // the one the menu was made from.
        const auto source = files.copySource(dst, buttonIndex);
        if (!isNew && !source) return;
        auto& slot = prefs_.userInfos[dst];
        // Emptied first, so that a failure further down saves the destination as having no user. A
        // success fills it again.
        slot.reset();
        const KVFileInfo dstFile(dst, pathDbRoot_);
        bool made = false;
        if (isNew) {
            made = checkOrMakeWritableDb(dstFile);
            if (made) {
                slot = std::make_shared<KVUserInfo>(dst);
                slot->scheme = prefs_.prefs._scheme;
                slot->bgnd = prefs_.prefs._bgnd;
            }
        } else {
            const KVFileInfo srcFile(*source, pathDbRoot_);
            // The copy counts only if the source has a database, the folder was copied and the
            // database is there afterwards. The checks stop at the first failure, so nothing is
            // copied from a source without a database.
            made = fnd::FileSystem::exists(srcFile.pathDb()) &&
                   fnd::FileSystem::copyFolder(srcFile.path(), dstFile.path()) &&
                   fnd::FileSystem::exists(dstFile.pathDb());
            if (made) {
                // A separate object with the source's details, so that later edits do not reach
                // the source user. Its number must then be changed, as it still names the source.
                slot = std::make_shared<KVUserInfo>(*prefs_.userInfos[*source]);
                slot->idn = dst;
            }
        }
        if (!made) {
            prefsSave();
            QZAlertManage::alert(fnd::localized("Error"), "", this, fnd::localized("OK"), {})
                ->show();
            return;
        }
        slot->enabled = true;
        prefsSave();
        // The new user's details are opened for editing at once; the open file itself does not
        // change here.
        if (navController_)
            navController_->presentViewController(
                std::make_shared<UserPTEditController>(screenContext(), slot, false, isNew), true);
        return;
    }
    if (const auto fileId = files.fileMenuChoice(tag, buttonIndex)) reloadFile(*fileId, false);
}

// ---- The switch

void MyApp::reloadFile(int fileId, bool replaceProps) {
    // The pause lets the caller finish first, often the answer to a sheet: the switch destroys the
    // navigation stack from which the call may have come.
    needReplaceFileProps_ = replaceProps;
    fnd::mainLoop().performAfter(
        0.1, [this, fileId] { reloadTimerAction(fileId); }, lifetime_.token());
}

// The order matters: what is presented is dismissed while its presenters still exist, the old file
// is left before the screens are dropped, and the new file is set before the interface is built
// from it.
void MyApp::reloadTimerAction(int fileId) {
    if (topMenuShown()) hideTopMenu();
    std::vector<std::shared_ptr<WsTimerInfo>> timers;
    // Takes the shared pointer out of its const-keeping wrapper, so the dismissal works on the
    // same timer objects as the preferences and not on copies.
    for (auto& t : prefs_.prefs.timerInfo) timers.push_back(std::experimental::get_underlying(t));
    const KVDismissal::Context dismissal{.timers = timers, .dismissPopover = {}};
    if (navController_) {
        // What the top screen presents goes first, then whatever the stack itself still presents.
        if (auto* top = navController_->topViewController();
            top != nullptr && top->presentedViewController() != nullptr)
            KVDismissal::dismissViewControllerPresentedBy(*top, false, {}, dismissal);
        if (navController_->presentedViewController() != nullptr)
            KVDismissal::dismissViewControllerPresentedBy(*navController_, false, {}, dismissal);
    }
    dismissPopover(false);
    // Has to come before the stack is released below, while there is still a state to save.
    saveNavState();
    // What is still queued belongs to the file being left: written there before its data
    // layer goes.
    if (kv_) kv_->switchToFile(nullptr);
    window_->setRootViewController(nullptr);
    navController_.reset();
    home_.reset();

    // The subsystems are told between the two files: the old one is closed already, but the
    // preferences and fileInfo_ still name it.
    eachSubsystem(&KVSubsystem::fileChanged);

    // A number out of range falls back to the stored file, so the switch ends by opening that one
    // again and not with no file at all.
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots) fileId = prefs_.prefs.fileId;
    prefs_.prefs.fileId = fileId;
    prefsSave();
    fileInfo_ = std::make_shared<KVFileInfo>(fileId, pathDbRoot_);
    finishLoadingGUI();
}

// ---- Small file operations

void MyApp::renameGuestFile(const std::string& name) {
    // A guest without a slot gets one. The last name is cleared, since only one name is given here
    // and an earlier guest's would otherwise remain beside it.
    auto& slot = prefs_.userInfos[KVPrefs::kFriendSlot];
    if (!slot) slot = std::make_shared<KVUserInfo>(KVPrefs::kFriendSlot, "", 3, 0);
    slot->fname = name;
    slot->lname.clear();
    slot->enabled = true;
    prefsSave();
}

// Only notes where copyExToDst is to write; the open file stays open.
void MyApp::setFileDst(int fileId) {
    fileInfoDst_ = std::make_shared<KVFileInfo>(fileId, pathDbRoot_);
}

// The user is removed from the saved preferences before the folder goes, so the list does not name
// a user whose data is already deleted.
void MyApp::userDelete(int fileId) {
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots) return;
    prefs_.userInfos[fileId].reset();
    prefsSave();
    const bool open = fileInfo_ && fileInfo_->idn() == fileId;
    if (open && kv_) kv_->switchToFile(nullptr);
    historyOpeners_->cmpCancel();
    fnd::FileSystem::remove(KVFileInfo(fileId, pathDbRoot_).path());
    // Deleting another user's file only goes back one screen. Deleting the open file, or file 0,
    // loads file 0 again: with file 2 open, deleting 3 goes back, while deleting 2 or 0 reloads.
    if (fileId != 0 && !open) {
        if (navController_) navController_->popViewController(true);
    } else {
        reloadFile(0, false);
    }
}

// ---- Profile measurements

void MyApp::saveMsrs(const KVUserInfo& user) {
    // Writes a user's gender and age into that user's own file, which need not be the one open.
    // The data layer is switched there for the time being, so nothing else may rely on the open
    // file until the last two lines have run.
    if (!kv_ || user.idn < 0 || user.idn >= KVPrefs::kUserSlots) return;
    const auto shown = std::make_shared<KVFileInfo>(user.idn, pathDbRoot_);
    // A file without its database gets one from the template: opened directly, an empty
    // database without tables would be taken for the user's file.
    if (checkOrMakeWritableDb(*shown) && kv_->switchToFile(shown)) {
        kv_->openUDbWithOptions(KVModel::OpenMsrCache);
        if (kv_->db() != nullptr) {
            // Saved only when different, so unchanged profiles cause no write.
            if (auto gender = defMsr(kGenderMsr); gender->val != user.gender) {
                gender->val = user.gender;
                kv_->measurements().msrSave(*gender);
            }
            const auto today = kv_->tdDate();
            auto birthday = defMsr(kBirthdayMsr);
            // Ages are compared, not birthdays: the user gives only an age, and a birthday
            // reckoned from it would replace a more exact one. While the age still fits, the
            // stored birthday stays. No birthday counts as age 0.
            const std::int64_t age =
                birthday->val == 0 ? 0 : WsUtils::ageFromBirthday(birthday->val, today);
            if (user.age != age) {
                birthday->val = WsUtils::birthdayFromAge(user.age, today);
                kv_->measurements().msrSave(*birthday);
            }
            // The log reads the profile of the file open, this one's.
            kv_->log().exlogReckonProfile();
        }
    }
    // Outside the condition, so that the open file comes back even when the user's file could not
    // be opened.
    kv_->switchToFile(fileInfo_);
    kv_->openUDbWithOptions(KVModel::OpenMsrCache);
}
