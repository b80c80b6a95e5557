/*
 * Backs the exercise details page: it follows the exercise selected in the shared library state,
 * gathers what the HTML renderer needs and carries out the page's edits. exercise_ is the page's
 * own hold on that selection, and reloadExerciseIfNeeded moves it on after a step through the
 * list. The default text in defDescr_ feeds the page, the editor and the test for an own
 * description, so rebuildDefDescr has to run after a change of exercise and before those. Building
 * the page also reloads mvis_, from which mviClipId answers. A copy to another file starts in
 * startCopyToFile, which leaves the writing to copyToDst.
 */
#include "Classes/exlib/ExDetailsLogic.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVUserFiles.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/exlib/ExVideoLinks.h"
#include "Classes/exlib/ExVideoPlayer.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Device.h"

namespace {

std::string exDetailsLocal(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

}  // namespace

// The selection is taken as it stands at construction; a popped-up page then keeps it, since
// reloadExerciseIfNeeded does nothing there. defDescr_ is still empty at this point.
ExDetailsLogic::ExDetailsLogic(const KVScreenContext& context, bool popedUp)
    : ctx_(context), popedUp_(popedUp), exercise_(context.open.exlib.state().exercise) {}

KVModel* ExDetailsLogic::kv() const {
    return ctx_.data.kv();
}

int ExDetailsLogic::currentFileId() const {
    const KVModel* model = kv();
    return model && model->fileInfo() ? model->fileInfo()->idn() : 0;
}

// ---------------------------------------------------------------- walking the list

const ExerciseHdrList* ExDetailsLogic::listShown() const {
    // Although const, this can change the shared selection through the refresh, so callers read
    // exHeaderInd after it and not before. A popped-up page takes the list as it is.
    KVModel* model = kv();
    if (!model) return nullptr;
    // A write made here (the description) must not take away the list the page walks.
    if (!popedUp_)
        ExLibrary(exlibSelection(ctx_.open.exlib), model, fnd::Bundle::main().resourcePath())
            .refreshStaleExHeaders();
    return ExLibrary::exHeadersIn(ctx_.open.exlib.state(), model);
}

// Returns true when exercise_ was exchanged, which is the caller's cue to rebuild what depends on
// it, defDescr_ first. The test compares pointers, so a newly loaded object counts as a change
// even for the same exercise.
bool ExDetailsLogic::reloadExerciseIfNeeded() {
    if (popedUp_) return false;
    auto& state = exlibSelection(ctx_.open.exlib);
    const ExerciseHdrList* list = listShown();
    const auto count = list ? static_cast<std::int64_t>(list->size()) : 0;
    // The list may have become shorter than the index: with 5 entries and index 5, entry 4 is
    // selected and loaded. An empty list leaves the index alone, as there is nothing to load.
    if (count > 0 && state.exHeaderInd >= count) {
        state.exHeaderInd = count - 1;
        ctx_.open.exlib.exLoadListInd(state.exHeaderInd, 0);
    }
    // With no exercise selected the page keeps the one it has instead of going blank.
    if (!state.exercise || state.exercise == exercise_) return false;
    exercise_ = state.exercise;
    return true;
}

bool ExDetailsLogic::prevEnabled() const {
    return ctx_.open.exlib.state().exHeaderInd > 0;
}

bool ExDetailsLogic::nextEnabled() const {
    const ExerciseHdrList* list = listShown();
    // The empty case is settled here; below, a list of 3 allows a step from index 1 but not from
    // index 2.
    if (!list || list->empty()) return false;
    return ctx_.open.exlib.state().exHeaderInd < static_cast<std::int64_t>(list->size()) - 1;
}

bool ExDetailsLogic::goPrev() {
    // Brings a list made stale here up to date, and the index with it.
    listShown();
    const auto ind = ctx_.open.exlib.state().exHeaderInd;
    if (ind < 1) return false;
    ctx_.open.exlib.exLoadListInd(ind - 1, 0);
    // The result tells whether exercise_ changed, not whether the index moved.
    return reloadExerciseIfNeeded();
}

bool ExDetailsLogic::goNext() {
    // nextEnabled also refreshes the list, so the index read on the next line belongs to the list
    // just checked.
    if (!nextEnabled()) return false;
    ctx_.open.exlib.exLoadListInd(ctx_.open.exlib.state().exHeaderInd + 1, 0);
    return reloadExerciseIfNeeded();
}

// ---------------------------------------------------------------- top bar and favourites

bool ExDetailsLogic::friendsFile() const {
    return currentFileId() == kFriendFile;
}

bool ExDetailsLogic::mayEdit() const {
    // In the friend's file only exercises with a negative idn can be edited; in other files there
    // is no such limit.
    return !friendsFile() || (exercise_ && exercise_->idn < 0);
}

ExDetailsLogic::TopBar ExDetailsLogic::topBar() const {
    TopBar bar;
    bar.edit = mayEdit();
    bar.guestCopy = bar.edit && friendsFile();
    bar.editTitle = bar.guestCopy ? "tbCopy" : "tbEdit";
    // The edit button takes 55 units: with it the log button starts at 110 instead of 55 and the
    // bar is 160 wide instead of 105.
    bar.logX = bar.edit ? 110 : 55;
    bar.width = bar.edit ? 160 : 105;
    return bar;
}

int ExDetailsLogic::favPictureNumber() const {
    if (!exercise_) return 0;
    // Two independent flags make a number from 0 to 3: 1 for being in favourites, 2 for inCustWk.
    // An exercise with both gives 3 and so the picture NPicExFavs3.png, before theming.
    return (exercise_->favs.empty() ? 0 : 1) + (exercise_->inCustWk ? 2 : 0);
}

std::string ExDetailsLogic::favPicture() const {
    return ctx_.ui.theme().themedImName("NPicExFavs" + std::to_string(favPictureNumber()) + ".png");
}

std::optional<std::string> ExDetailsLogic::favHintText() const {
    const auto& wk = ctx_.open.routines.state().workout;
    KVModel* model = kv();
    // The hint needs an exercise with neither favourite flag and a current workout whose favs is
    // empty. shouldShowMsg stands last, so it is asked only when everything else already calls for
    // the hint.
    if (!exercise_ || favPictureNumber() != 0 || !wk || !wk->favs.empty() || !model ||
        !model->shouldShowMsg(kFavHint))
        return std::nullopt;
    const auto text = AppShared::trStrFromTxtRes("msgWkExFav");
    if (!text) return std::nullopt;
    return formatText(*text, {exercise_->name, wk->name});
}

// ---------------------------------------------------------------- the page

void ExDetailsLogic::rebuildDefDescr() {
    if (!exercise_) {
        defDescr_.clear();
        return;
    }
    // Type 4 shares one fixed text; other exercises read a resource by number, for example
    // "ex12_i" for idn 12. A missing resource gives an empty default, and then any text the user
    // enters counts as their own.
    defDescr_ =
        exercise_->exType == 4
            ? exDetailsLocal("exCarNoInstr")
            : AppShared::trStrFromTxtRes("ex" + std::to_string(exercise_->idn) + "_i").value_or("");
}

// The result borrows from this object and its context: the exercise, theme and library state are
// held by pointer or reference. It is meant for use at once, as html() does.
ExDetailsHtml::Input ExDetailsLogic::htmlInput() {
    ExDetailsHtml::Input in;
    in.exercise = exercise_.get();
    in.defDescr = defDescr_;
    in.popedUp = popedUp_;
    in.friendsFile = friendsFile();
    in.lang = ctx_.ui.lang();
    in.tablet = ctx_.ui.devPad();
    const auto& device = ui::Device::profile();
    in.camera = device.hasCamera;
    const std::filesystem::path res = fnd::Bundle::main().resourcePath();
    // The folder path is captured by value because res ends with this function while the callback
    // lives on in the Input.
    in.hasResource = [res](const std::string& name) { return fnd::FileSystem::exists(res / name); };
    in.text = exDetailsLocal;
    const KVTheme& theme = ctx_.ui.theme();
    in.themedImName = [&theme](const std::string& name) { return theme.themedImName(name); };
    in.scaledImName = [](const std::string& name) {
        return KVTheme::scaledImName(ui::Device::screenScale(), name);
    };
    in.videoPlayer = ExVideoPlayer::address();
    in.videoNote = ExVideoPlayer::notConfiguredMessage();
    in.now = std::floor(fnd::mainLoop().now());
    KVModel* model = kv();
    in.routinesLocked = model && model->lockWk();
    auto& state = ctx_.open.exlib.state();
    // The history flag and depth are read here, so the history has to be loaded before this
    // function runs.
    in.hasHistory = state.exHistory && !state.exHistory->empty();
    in.histDepth = state.exHistDepth;
    if (exercise_) {
        // Tips exist as resources for built-in exercises, those with idn 1 and up.
        if (exercise_->idn >= 1)
            in.tips = AppShared::trStrFromTxtRes("ex" + std::to_string(exercise_->idn) + "_t")
                          .value_or("");
        // Cleared first, so that without a model, or for idn 0, no links of the previous exercise
        // remain.
        mvis_.clear();
        if (model && exercise_->idn != 0) {
            for (const auto& pic : model->exercises().exListPics(exercise_->idn))
                in.pictures.push_back(
                    {pic->pic, model->exercises().exCustPicFile(exercise_->idn, pic->pic)});
            mvis_ = model->exercises().exListMvis(exercise_->idn);
        }
        for (const auto& mvi : mvis_) in.links.push_back({mvi->mvi, mvi->clipId});
    }
    // The callback holds its own reference to the exercise, so a later change of exercise_ does
    // not affect it.
    const auto exercise = exercise_;
    auto* history = &ctx_.open.history;
    const ExlibState* shared = &state;
    in.history = [exercise, history, shared](std::string& html, std::int64_t depth, bool withTitle,
                                             bool linkMore) {
        if (!exercise) return;
        // Stands in for a history that is not loaded, so the writer still runs and gets an empty
        // list.
        static const std::vector<std::shared_ptr<WMove>> kNone;
        history->exMakeHistoryHtml(*exercise, shared->exHistory ? *shared->exHistory : kNone, depth,
                                   nullptr, withTitle, linkMore, false, false, false, html);
    };
    return in;
}

std::string ExDetailsLogic::html() {
    std::string html;
    html.reserve(1000);
    auto& state = exlibSelection(ctx_.open.exlib);
    ExLibrary library(state, kv(), fnd::Bundle::main().resourcePath());
    // The history page appears only in a popped-up view whose last chosen page was 1; every other
    // case shows the information page.
    if (state.lastExInfoType == 1 && popedUp_) {
        // A shallow history is deepened before htmlInput copies the depth, and a deeper one stays
        // as it is. At depth 3 this page asks for 6, while the information page, which needs 2,
        // leaves it at 3.
        if (state.exHistDepth <= 5) library.exHistoryWithDepth(6);
        ExDetailsHtml::appendHistoryPage(htmlInput(), html);
    } else {
        if (state.exHistDepth <= 1) library.exHistoryWithDepth(2);
        ExDetailsHtml::appendInfoPage(htmlInput(), html);
    }
    return html;
}

void ExDetailsLogic::addHistory() {
    // Only the shared state changes here; the added logs show when html() is next called.
    ExLibrary(exlibSelection(ctx_.open.exlib), kv(), fnd::Bundle::main().resourcePath())
        .exHistoryAddDepth(6);
}

// ---------------------------------------------------------------- sheets

std::vector<std::shared_ptr<const KVUserInfo>> ExDetailsLogic::enabledFilesExcept(
    int fileId) const {
    return KVUserFiles(ctx_.data.userInfosRef(), "", currentFileId())
        .enabledUserInfosExcept(fileId);
}

std::string ExDetailsLogic::fileButtonTitle(const KVUserInfo& user, bool shortForm) {
    const std::string name = AppShared::getUsrName(user, 20);
    // File numbers are shown from 1, so the file with idn 2 reads "3: " and its name in the short
    // form.
    const std::string number = std::to_string(user.idn + 1);
    // The long title brackets the name itself: a file of no name reads "(no name)" once.
    if (!shortForm)
        return formatText(exDetailsLocal("srvCopyToFile"),
                          {number, name.empty() ? exDetailsLocal("noname") : name});
    return number + ": " + (name.empty() ? "(" + exDetailsLocal("noname") + ")" : name);
}

ExDetailsLogic::Sheet ExDetailsLogic::editSheet() const {
    Sheet sheet;
    const bool custom = exercise_ && exercise_->idn < 1;
    sheet.destructive = exDetailsLocal(custom ? "EditOrDelete" : "Edit");
    // This entry has no file id, so others[i] belongs to fileIds[i - 1] from index 1 on. In
    // guestCopySheet the two lists run in step from index 0.
    sheet.others.push_back(exDetailsLocal("editDuplicate"));
    for (const auto& user : enabledFilesExcept(currentFileId())) {
        sheet.others.push_back(fileButtonTitle(*user, false));
        sheet.fileIds.push_back(user->idn);
    }
    return sheet;
}

ExDetailsLogic::Sheet ExDetailsLogic::guestCopySheet() const {
    Sheet sheet;
    sheet.title = exDetailsLocal("srvCopyToMyFile");
    const auto files = enabledFilesExcept(-1);
    for (const auto& user : files) {
        // With a single target there is nothing to tell apart, so the button carries the plain
        // copy text without number or name.
        sheet.others.push_back(files.size() > 1 ? fileButtonTitle(*user, true)
                                                : exDetailsLocal("srvCopyToMyFile"));
        sheet.fileIds.push_back(user->idn);
    }
    return sheet;
}

// ---------------------------------------------------------------- description

std::string ExDetailsLogic::descriptionEditorText() const {
    if (exercise_ && ExDetailsHtml::isOwnDescription(exercise_->descr, defDescr_))
        return exercise_->descr;
    return defDescr_;
}

bool ExDetailsLogic::applyDescription(const std::string& edited) {
    KVModel* model = kv();
    if (!exercise_ || !model) return false;
    // A text equal to the default is stored as empty, so the exercise goes on following the
    // default. With the default "Lift", an edited "Lift" plus a line break is stored as empty,
    // while "Lift slowly" is kept.
    exercise_->descr = ExDetailsHtml::isOwnDescription(edited, defDescr_) ? edited : std::string();
    return model->exercises().exSave(*exercise_);
}

// ---------------------------------------------------------------- copy to another file

bool ExDetailsLogic::startCopyToFile(int fileId) {
    dstFileId_ = fileId;
    dstExHeaders_.clear();
    KVModel* model = kv();
    if (!exercise_ || !model || !model->fileInfo()) return false;
    // Kept before the switch, because afterwards the model's fileInfo may be the target's.
    const auto home = model->fileInfo();
    const auto dst = std::make_shared<KVFileInfo>(fileId, dataRoot().string());
    if (model->switchToFile(dst))
        dstExHeaders_ = model->exercises().exHdrListByUids({exercise_->uid});
    // Runs whether or not the first switch worked. The copy below needs it, as copyToDst hands
    // over an exercise of the home file and dataRoot reads the current file's path.
    model->switchToFile(home);
    if (!dstExHeaders_.empty()) return true;
    copyToDst();
    return false;
}

std::string ExDetailsLogic::duplicateMessage() const {
    std::string message = exDetailsLocal("srvCopyExToMyFileDupl");
    if (!dstExHeaders_.empty()) message += "\n• " + dstExHeaders_.front()->name;
    return message;
}

std::int32_t ExDetailsLogic::copyToDst() {
    KVModel* model = kv();
    // A negative id means no target was chosen; 0 is returned without touching either file.
    if (!exercise_ || !model || !model->fileInfo() || dstFileId_ < 0) return 0;
    // The headers found by startCopyToFile go along, so copyEx knows which exercises in the target
    // match; the list is empty when there were none.
    return model->copyEx(*exercise_, std::make_shared<KVFileInfo>(dstFileId_, dataRoot().string()),
                         dstExHeaders_);
}

std::filesystem::path ExDetailsLogic::dataRoot() const {
    const KVModel* model = kv();
    if (!model || !model->fileInfo()) return {};
    // Data files lie side by side, so the parent of the current file's path serves for building
    // another: "/data/3" gives "/data".
    return std::filesystem::path(model->fileInfo()->path()).parent_path();
}

// ---------------------------------------------------------------- links

ExDetailsLogic::Link ExDetailsLogic::parseLink(const std::string& url) {
    Link link;
    const auto colon = url.find(':');
    // Without a colon, substr takes the whole text as the verb and the number keeps its default.
    link.verb = url.substr(0, colon);
    if (colon != std::string::npos) {
        const auto rest = url.substr(colon + 1);
        const auto end = rest.find(':');
        try {
            // "delpic:3" gives 3, and anything after a second colon is ignored. For "breath:" the
            // rest is empty, stoi throws and the number becomes 0, as it does for a number too
            // large for int.
            link.number = std::stoi(rest.substr(0, end));
        } catch (const std::exception&) {
            link.number = 0;
        }
    }
    return link;
}

bool ExDetailsLogic::isPageVerb(const std::string& verb) {
    // These have to match the verbs the page and the history writer put in their links, letter for
    // letter; a verb missing here is not recognised as the page's own.
    static const char* const kVerbs[] = {"camera", "pics",       "mvis", "delpic", "delmvi",
                                         "breath", "exhistmore", "mss",  "zoompic"};
    return std::any_of(std::begin(kVerbs), std::end(kVerbs),
                       [&](const char* v) { return verb == v; });
}

// ---------------------------------------------------------------- video links

std::optional<std::string> ExDetailsLogic::mviClipId(int mvi) const {
    // Searched from the end, so if two entries share a number the later one counts. The list dates
    // from the last page build or link edit.
    for (auto it = mvis_.rbegin(); it != mvis_.rend(); ++it)
        if ((*it)->mvi == mvi) return (*it)->clipId;
    return std::nullopt;
}

bool ExDetailsLogic::deleteMvi(int mvi) {
    KVModel* model = kv();
    if (!exercise_ || !model || !ExVideoLinks::remove(*model, exercise_->idn, mvi)) return false;
    // Reloaded at once, so mviClipId no longer finds the removed link even before the page is
    // rebuilt.
    mvis_ = model->exercises().exListMvis(exercise_->idn);
    return true;
}

bool ExDetailsLogic::applyMviLink(int mvi, const std::string& link) {
    KVModel* model = kv();
    if (!exercise_ || !model) return false;
    // The number -1 stands for a new link; any other number names the link to replace.
    const bool stored = mvi == -1 ? ExVideoLinks::add(*model, exercise_->idn, link)
                                  : ExVideoLinks::replace(*model, exercise_->idn, mvi, link);
    // A rejected link leaves the loaded list untouched.
    if (stored) mvis_ = model->exercises().exListMvis(exercise_->idn);
    return stored;
}
