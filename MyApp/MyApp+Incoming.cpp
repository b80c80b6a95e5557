/*
 * Takes in files and redirect addresses handed to the application from outside. openURL stores the
 * address, and openIncommingUrl gives it to the web centre or to openFileUrl, which keeps the file
 * in the inbox and queues it. takeNextReceived then serves one file at a time: it is unpacked into
 * the import slot, a sheet asks what to do, and a routine is copied or a user file replaced. A
 * turn has to end in receivedTurnEnded, which removes the kept file and starts the next one.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Classes/context/KVUserFiles.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/KVUserFileSwap.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/data/UserDbImportBounds.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/services/KVWebCenter.h"
#include "Classes/shell/KVReceivedFile.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/ShellScreenOpeners.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "MyApp/MyAppSheetTag.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Window.h"

namespace {

// The alert before received data replaces a user file.
constexpr int kIncomingReplaceWarning = 2;
// A message that ends a received file's turn.
constexpr int kIncomingMessage = 3;
// The received files that may wait for their turn; one more is not opened.
constexpr std::size_t kIncomingWaiting = 20;
// After an answer, the next received file waits for the user file's reload (0.1 s).
constexpr double kIncomingNextDelay = 0.3;

std::string incomingLocal(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF, which a plain char can give for bytes above 127.
std::string incomingLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string incomingScheme(const std::string& url) {
    const auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : incomingLower(url.substr(0, colon));
}

}  // namespace

// Makes the path absolute and escapes each byte other than letters, digits and the kept signs; the
// slash is kept so that the folders stay separate. A space, 0x20, becomes "%20": its high half is
// 2 and its low half 0.
std::string MyApp::fileUrlForPath(const std::filesystem::path& path) {
    static constexpr std::string_view kKept = "-._~/";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string_view::npos) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::optional<std::filesystem::path> MyApp::pathOfFileUrl(const std::string& url) {
    if (incomingScheme(url) != "file") return std::nullopt;
    std::string rest = url.substr(5);
    if (rest.rfind("//", 0) == 0) {
        rest = rest.substr(2);
        const auto slash = rest.find('/');
        // Only this machine's files: no host, or "localhost".
        const std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
        if (!host.empty() && incomingLower(host) != "localhost") return std::nullopt;
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    const auto path = KVUtils::strRemovePercentEscapes(rest);
    // Tested after unescaping, so the decoded path is what must be absolute. An address with a
    // host but no path is refused here, as its rest is empty.
    if (!path || path->empty() || path->front() != '/') return std::nullopt;
    // Resolves dots by text alone, without the disk: "/a/../b" becomes "/b". openFileUrl compares
    // such paths to find a file it has already.
    return std::filesystem::path(*path).lexically_normal();
}

// Only stores the address; openIncommingUrl acts on it later. The earlier address is dropped
// first, so a refused scheme leaves none waiting.
bool MyApp::openURL(ui::Application& app, const std::string& url) {
    urlIn_.reset();
    const std::string scheme = incomingScheme(url);
    if (scheme != "file" && !web_->isRedirectScheme(scheme)) return false;
    urlIn_ = url;
    return true;
}

bool MyApp::openIncommingUrl() {
    if (!urlIn_) return false;
    const std::string scheme = incomingScheme(*urlIn_);
    if (web_->isRedirectScheme(scheme)) {
        urlIn1_ = std::move(urlIn_);
        // Moving from an optional leaves it holding a value, so this reset is what empties it and
        // keeps a second call from opening the same address again.
        urlIn_.reset();
        web_->openRedirect(*urlIn1_, scheme);
        return true;
    }
    if (scheme != "file") return false;
    openFileUrl();
    return true;
}

void MyApp::openFileUrl() {
    if (!urlIn_) return;
    std::string url = std::move(*urlIn_);
    urlIn_.reset();
    const auto received = pathOfFileUrl(url);
    if (!received) {
        fnd::logMessage("A received address is ignored: it names no file on this machine");
        return;
    }
    // A file kept at an earlier start is taken up already, and the same bytes handed again are
    // the file asked about or waiting.
    const auto isTaken = [this](const std::filesystem::path& file) {
        return receivedKept_ == file ||
               std::any_of(receivedWaiting_.begin(), receivedWaiting_.end(),
                           [&](const MyAppInbox::Kept& k) { return k.kept() && k.file == file; });
    };
    if (isTaken(*received)) return;
    const MyAppInbox inbox(config_.pathDbRoot);
    // Tested before keep, so a full queue takes in nothing more. The count covers waiting files
    // only, not the one being asked about.
    if (receivedWaiting_.size() >= kIncomingWaiting) {
        fnd::logMessage("A received file is not opened: too many wait for an answer already");
        inbox.remove(*received);
        return;
    }
    auto kept = inbox.keep(*received);
    if (!kept.kept())
        fnd::logMessage("A received file could not be kept: " + received->string() + ": " +
                        kept.error);
    else if (isTaken(kept.file))
        return;
    // A file that could not be kept is queued too: its entry carries the refusal, and the person
    // is told when its turn comes.
    receivedWaiting_.push_back(std::move(kept));
    takeNextReceived();
}

// Queues the entries that resume reports as not kept, then the files still waiting. No turn is
// started here, so takeNextReceived has to be called afterwards.
void MyApp::takeUpWaitingFiles() {
    const MyAppInbox inbox(config_.pathDbRoot);
    for (auto& notKept : inbox.resume()) receivedWaiting_.push_back(std::move(notKept));
    for (auto& file : inbox.waiting())
        receivedWaiting_.push_back({std::move(file), MyAppInbox::Refusal::None, {}});
}

// The import area holds one received file, and a person answers one question at a time: a file
// taken while another's question is open would be lost under it.
void MyApp::takeNextReceived() {
    // The open question is watched weakly: while its sheet or alert lives no other file is taken,
    // and once it is destroyed the pointer expires.
    if (!receivedAsking_.expired() || receivedWaiting_.empty()) return;
    const MyAppInbox::Kept next = std::move(receivedWaiting_.front());
    receivedWaiting_.pop_front();
    // Holds the file's address for impFileDo and impWkDo, which turn it back into a path to get
    // the name. impClear resets it.
    urlIn1_ = fileUrlForPath(next.file);
    closeAlertsAndActionSheets();
    if (next.kept())
        openReceivedFile(next.file);
    else
        showMsgReceivedNotKept(next);
}

// Ends the turn of the current file. After a message about a file that was not kept, receivedKept_
// is empty and there is nothing to remove.
void MyApp::receivedTurnEnded() {
    if (receivedKept_) MyAppInbox(config_.pathDbRoot).remove(*receivedKept_);
    receivedKept_.reset();
    if (receivedWaiting_.empty()) return;
    // The lambda captures this object, and the lifetime token ties the delayed call to it.
    fnd::mainLoop().performAfter(
        kIncomingNextDelay, [this] { whenStackInPlace([this] { takeNextReceived(); }); },
        lifetime_.token());
}

void MyApp::openReceivedFile(const std::filesystem::path& received) {
    receivedKept_ = received;
    const KVFileInfo area(KVPrefs::kImportSlot, pathDbRoot_);
    // Set to false for the unpacking and the removal of implausible data, and cleared after both.
    // If the removal gives no result, a flag turned true in the meantime makes the outcome NoRoom,
    // and one still false makes it Damaged.
    unpackLackedRoom_ = false;
    auto outcome = KVReceivedFile::unpack(received, area, config_.pathRes / "kv.db3");
    const std::string name = MyAppInbox::shownName(received);
    // What no person could have logged is taken out before anything is asked.
    const auto implausible = outcome == KVReceivedFile::Outcome::Ready
                                 ? UserDbImportBounds::removeImplausible(area.pathDb())
                                 : std::nullopt;
    if (outcome == KVReceivedFile::Outcome::Ready && !implausible)
        outcome =
            *unpackLackedRoom_ ? KVReceivedFile::Outcome::NoRoom : KVReceivedFile::Outcome::Damaged;
    unpackLackedRoom_.reset();
    if (outcome == KVReceivedFile::Outcome::Ready) {
        showReceivedFileSheet(name, incomingLower(received.extension().string()) == ".kvr",
                              *implausible);
    } else if (outcome == KVReceivedFile::Outcome::NotArchive) {
        fnd::logMessage("A received file is ignored: it is no zip archive");
        fnd::FileSystem::remove(area.path());
        receivedTurnEnded();
    } else {
        // No user data is replaced, and no routine copied, by what is refused.
        impClear();
        showMsgReceivedRefused(name, outcome);
    }
}

// Asks what to do with the unpacked data. A routine gets one button for each enabled user file; a
// data file gets replace, then a free slot if there is one, then view. incomingSheetDidDismiss
// reads the answer by position, so the button order here and the indices there must change
// together.
void MyApp::showReceivedFileSheet(const std::string& name, bool routine,
                                  const UserDbImportBounds::LeftOut& implausible) {
    const std::string said = UserDbImportBounds::leftOutText(implausible);
    const std::string leftOut = said.empty() ? said : "\n" + said;
    historyOpeners_->cmpCancel();
    const std::optional<std::string> cancel =
        devPad_ ? std::nullopt : std::optional<std::string>(incomingLocal("Cancel"));
    // Forgets the target of an earlier turn. impFileDo takes a negative slot as nothing to do, and
    // impWkDo copies nothing without fileInfoDst_.
    fileIdCopyDst_ = -1;
    fileInfoDst_.reset();
    std::shared_ptr<QZAlertManage> sheet;
    if (routine) {
        const auto files = userFiles();
        const auto enabled = files.enabledUserInfosExcept(-1);
        std::vector<std::string> buttons;
        for (const auto& user : enabled) {
            // The open file is ticked only when there is a choice, that is with more than one
            // enabled file.
            const bool mark = enabled.size() > 1 && fileInfo_ && user->idn == fileInfo_->idn();
            std::string userName = AppShared::getUsrName(*user, 20);
            if (userName.empty()) userName = "(" + incomingLocal("noname") + ")";
            // Slots count from 0 but are shown from 1, so slot 0 reads as file 1.
            buttons.push_back((mark ? "✓" : "") +
                              formatText(incomingLocal("srvCopyToFile"),
                                         {std::to_string(user->idn + 1), userName}));
        }
        sheet = QZAlertManage::actionSheet(incomingLocal("srvCopyToMyFile") + leftOut, this, cancel,
                                           std::nullopt, buttons);
        sheet->setTag(kIncomingRoutineFile);
    } else {
        const int open = prefs_.prefs.fileId;
        const int openNumber = open >= 0 && open < KVUserFiles::kUserFiles ? open + 1 : 1;
        std::vector<std::string> buttons;
        if (const int free = unusedFile(); free >= 0)
            buttons.push_back(formatText(incomingLocal("fileOpenAdd"), {std::to_string(free + 1)}));
        buttons.push_back(incomingLocal("fileView"));
        sheet = QZAlertManage::actionSheet(
            name + leftOut, this, cancel,
            formatText(incomingLocal("fileOpenReplace"), {std::to_string(openNumber)}), buttons);
        sheet->setTag(kIncomingDataFile);
    }
    sheet->setSourceRect({window_ ? window_->frame().width / 2 : 0, 0, 1, 50});
    receivedAsking_ = sheet;
    sheet->showInView(navController_ ? &navController_->view() : nullptr);
}

// The tag makes alertViewDidDismiss end the turn whichever way the message is closed, so callers
// must not end it themselves.
void MyApp::showReceivedMessage(const std::string& key, const std::string& fileName) {
    auto alert =
        QZAlertManage::alert(fnd::localized("Error"), formatText(fnd::localized(key), {fileName}),
                             this, fnd::localized("OK"), {});
    alert->setTag(kIncomingMessage);
    receivedAsking_ = alert;
    alert->show();
}

void MyApp::showMsgReceivedRefused(const std::string& fileName, KVReceivedFile::Outcome why) {
    using Outcome = KVReceivedFile::Outcome;
    // An outcome without a text of its own falls through to "rcvNoData".
    showReceivedMessage(why == Outcome::Newer      ? "rcvNewer"
                        : why == Outcome::Damaged  ? "rcvDamaged"
                        : why == Outcome::TooLarge ? "rcvTooLarge"
                        : why == Outcome::NoRoom   ? "rcvNoRoomUnpack"
                                                   : "rcvNoData",
                        fileName);
}

void MyApp::showMsgReceivedNotKept(const MyAppInbox::Kept& received) {
    using Refusal = MyAppInbox::Refusal;
    const Refusal why = received.refusal;
    showReceivedMessage(why == Refusal::Gone       ? "rcvGone"
                        : why == Refusal::NotAFile ? "rcvNotAFile"
                        : why == Refusal::NoAccess ? "rcvNoAccess"
                        : why == Refusal::NoRoom   ? "rcvNoRoom"
                                                   : "rcvNotRead",
                        received.file.filename().string());
}

void MyApp::incomingSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    // On a pad the sheet is built without a cancel button, so a negative index has to count as
    // cancel too.
    const bool cancel = buttonIndex < 0 || buttonIndex == sheet.cancelButtonIndex();
    if (sheet.tag() == kIncomingRoutineFile) {
        // The button index points into this list, so it must be fetched with the same argument as
        // when the buttons were made. An index past its end is handled as a cancel.
        const auto enabled = userFiles().enabledUserInfosExcept(-1);
        if (cancel || buttonIndex >= static_cast<std::int64_t>(enabled.size())) {
            impClear();
            receivedTurnEnded();
            return;
        }
        setFileDst(enabled[static_cast<size_t>(buttonIndex)]->idn);
        impWkDo();
        return;
    }
    if (cancel) {
        impClear();
        receivedTurnEnded();
        return;
    }
    // Replacing asks a second time before anything is overwritten. The turn stays open, and
    // receivedAsking_ moves to the new alert so that no waiting file slips in between.
    if (buttonIndex == 0) {
        fileIdCopyDst_ = prefs_.prefs.fileId;
        auto alert =
            QZAlertManage::alert("", AppShared::trStrFromTxtRes("msgRestoreWarn").value_or(""),
                                 this, incomingLocal("Cancel"), {incomingLocal("Continue")});
        alert->setTag(kIncomingReplaceWarning);
        receivedAsking_ = alert;
        alert->show();
        return;
    }
    const int free = unusedFile();
    // With slot 3 free, button 1 gives slot 3 and button 2 the guest slot. With none free the add
    // button is missing, so button 1 is view and gives the guest slot.
    fileIdCopyDst_ = buttonIndex == 1 && free >= 0 ? free : KVPrefs::kFriendSlot;
    impFileDo();
}

// Serves both the closing message and the replace warning, told apart by tag; alerts with other
// tags are left alone. In the warning, index 0 is Cancel.
void MyApp::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    if (alert.tag() == kIncomingMessage) {
        receivedTurnEnded();
        return;
    }
    if (alert.tag() != kIncomingReplaceWarning) return;
    if (buttonIndex == 0) {
        impClear();
        receivedTurnEnded();
    } else {
        impFileDo();
    }
}

// Forgets the address and empties the import slot. It must follow the last use of urlIn1_, which
// is why impFileDo and impWkDo work out the name first.
void MyApp::impClear() {
    urlIn1_.reset();
    const KVFileInfo area(KVPrefs::kImportSlot, pathDbRoot_);
    if (fnd::FileSystem::exists(area.path())) {
        fnd::FileSystem::removeContents(area.path());
        fnd::FileSystem::remove(area.path());
    }
}

void MyApp::impFileDo() {
    const int dst = fileIdCopyDst_;
    if (dst < 0) {
        impClear();
        receivedTurnEnded();
        return;
    }
    historyOpeners_->cmpCancel();
    // The model lets go of its file first, since the target may be the very folder it has open.
    // Both ways out below load a file again.
    if (kv_) kv_->switchToFile(nullptr);
    const KVFileInfo area(KVPrefs::kImportSlot, pathDbRoot_);
    const std::filesystem::path target = KVFileInfo(dst, pathDbRoot_).path();
    const bool moved = KVUserFileSwap().replace(area.path(), target);
    // The stem drops the extension, so a shown name of "Anna.zip" gives "Anna". It serves only to
    // name the guest file.
    const std::string received =
        urlIn1_ ? std::filesystem::path(MyAppInbox::shownName(pathOfFileUrl(*urlIn1_).value_or("")))
                      .stem()
                      .string()
                : std::string();
    if (!moved) {
        fnd::logMessage("The received data could not be moved into place: " + target.string());
        impClear();
        // Nothing was taken over, so the file set in the preferences is loaded again in place of
        // the one closed above.
        reloadFile(prefs_.prefs.fileId, false);
        receivedTurnEnded();
        return;
    }
    if (dst == KVPrefs::kFriendSlot) {
        shellOpeners_->hintFilesNext();
        renameGuestFile(received);
    } else {
        // A user slot needs an enabled entry in the preferences. A new entry takes the current
        // scheme and background; an existing one keeps its own and is only enabled.
        auto& slot = prefs_.userInfos[dst];
        if (!slot) {
            slot = std::make_shared<KVUserInfo>(dst);
            slot->scheme = prefs_.prefs._scheme;
            slot->bgnd = prefs_.prefs._bgnd;
        }
        slot->enabled = true;
        prefsSave();
    }
    impClear();
    reloadFile(dst, false);
    receivedTurnEnded();
}

// Copies the received routine into the file chosen in the sheet. The model is switched to the
// import slot for the copy and back to the open file afterwards, whether or not the copy worked.
void MyApp::impWkDo() {
    const std::string received =
        urlIn1_ ? MyAppInbox::shownName(pathOfFileUrl(*urlIn1_).value_or("")) : std::string();
    const auto area = std::make_shared<KVFileInfo>(KVPrefs::kImportSlot, pathDbRoot_);
    bool copied = false;
    bool lacksExercise = false;
    // The order of these tests counts: the switch to the import slot must succeed before its
    // database is looked at, and the upgrade check runs on that database. A true from
    // updateDbIfNeeded rules out the copy.
    if (fileInfoDst_ && kv_ && kv_->switchToFile(area) && kv_->db() != nullptr &&
        !kv_->upgrade().updateDbIfNeeded()) {
        kv_->openUDbWithOptions(KVModel::OpenWkHeaders);
        copied = kv_->copyWk(nullptr, fileInfoDst_, &lacksExercise) != 0;
    }
    if (kv_) kv_->switchToFile(fileInfo_);
    impClear();
    if (copied) {
        // The file that received the routine becomes the loaded one, which need not be the one
        // open before.
        reloadFile(fileInfoDst_->idn(), false);
        receivedTurnEnded();
        return;
    }
    // The import area's routine headers must not stay in the caches of the open file.
    if (kv_) kv_->openUDb();
    fnd::logMessage("The received routine could not be copied");
    // The turn is not ended here: closing this message does that through alertViewDidDismiss.
    showReceivedMessage(lacksExercise ? "rcvWkNoEx" : "rcvWkNotCopied", received);
}
