#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/RecordLists.h"
#include "Classes/exlib/ExDetailsHtml.h"

class Exercise;
class ExerciseHdr;
class ExMvi;
class KVModel;
class KVUserInfo;

// The exercise details page's rules, without views: which exercise it shows (the application's
// current one, walked through the current list when pushed), the top bar, the favourites
// picture and hint, the page's HTML, the edit and copy sheets, the description of a built-in
// exercise, copying to another user file, the links and the video links.
class ExDetailsLogic {
  public:
    // The friend's shared data: read-only here.
    static constexpr int kFriendFile = 200;

    ExDetailsLogic(const KVScreenContext& context, bool popedUp);

    const std::shared_ptr<Exercise>& exercise() const { return exercise_; }
    bool popedUp() const { return popedUp_; }

    // ---- Walking the list (pushed page)
    // Takes the application's exercise when it changed; an index at or past the end of the
    // list first becomes the last entry, which is loaded. True when the exercise changed.
    bool reloadExerciseIfNeeded();
    bool prevEnabled() const;
    bool nextEnabled() const;
    // Load the entry before or after; true when the page must be shown again.
    bool goPrev();
    bool goNext();

    // ---- Top bar: favourites, edit (or copy in the friend's data) and log.
    bool friendsFile() const;
    bool mayEdit() const;
    struct TopBar {
        bool edit = false;
        std::string editTitle;  // "tbEdit" or "tbCopy"
        bool guestCopy = false;
        double logX = 55;
        double width = 105;
    };
    TopBar topBar() const;
    // 1 in a favourites group, + 2 in a custom routine.
    int favPictureNumber() const;
    std::string favPicture() const;
    // The one-time favourites hint's text, when it is due now: the exercise is in no group and
    // no custom routine, and the current routine is in no group.
    std::optional<std::string> favHintText() const;
    static constexpr int kFavHint = 1;

    // ---- The page
    // The default instructions: the cardio text, else the resource "ex<id>_i" (empty without).
    void rebuildDefDescr();
    const std::string& defDescr() const { return defDescr_; }
    // The document for the current segment (history when popped up and the history segment is
    // chosen); loads more history where the page needs it and rereads the pictures and links.
    std::string html();
    // What a build reads; the screen adds nothing, tests look at it.
    ExDetailsHtml::Input htmlInput();
    const std::vector<std::shared_ptr<ExMvi>>& mvis() const { return mvis_; }

    // ---- Edit sheet (tag 1): destructive "EditOrDelete" (custom) or "Edit", "editDuplicate",
    // then one button per other enabled user file.
    struct Sheet {
        std::optional<std::string> title;
        std::optional<std::string> destructive;
        std::vector<std::string> others;
        std::vector<int> fileIds;  // the user file of each file button, in order
    };
    Sheet editSheet() const;
    // The guest copy sheet (tag 2) of the friend's data: every enabled user file.
    Sheet guestCopySheet() const;
    // A user file's button: "srvCopyToFile" with number and name, or "%d: %@" when `short`.
    static std::string fileButtonTitle(const KVUserInfo& user, bool shortForm);

    // ---- The description of a built-in exercise
    // The editor's text: the exercise's own when it differs from the default, else the default.
    std::string descriptionEditorText() const;
    // Stores the edited text, or nothing when it is empty or the default; saves the exercise.
    bool applyDescription(const std::string& edited);

    // ---- Copying to another user file
    // Reads the destination's exercises of the same uid; true when the question must be asked
    // first, else the exercise has been copied.
    bool startCopyToFile(int fileId);
    // The duplicate question's message: "srvCopyExToMyFileDupl", then the first duplicate.
    std::string duplicateMessage() const;
    // The id of the copy (0: nothing copied).
    std::int32_t copyToDst();
    int dstFileId() const { return dstFileId_; }

    // The folder of every user file's folder: the documents, where the caches live.
    std::filesystem::path dataRoot() const;

    // ---- Links: the verb before the first ":" and the number after it.
    struct Link {
        std::string verb;
        int number = 0;
    };
    static Link parseLink(const std::string& url);
    // Whether the page answers the verb itself (the web view does not load it).
    static bool isPageVerb(const std::string& verb);
    // "exhistmore:": six more logs.
    void addHistory();

    // ---- Video links
    // The clip id of that link, when it exists.
    std::optional<std::string> mviClipId(int mvi) const;
    // Removes that link (the last with the number) and saves; false when none has it.
    bool deleteMvi(int mvi);
    // The dialog's link for an existing link (`mvi`) or a new one (-1, numbered one above the
    // largest); a clip id empty after trimming changes nothing. True when saved.
    bool applyMviLink(int mvi, const std::string& link);

  private:
    KVModel* kv() const;
    // The exercise list the page walks; null when absent.
    const ExerciseHdrList* listShown() const;
    std::vector<std::shared_ptr<const KVUserInfo>> enabledFilesExcept(int fileId) const;
    int currentFileId() const;

    KVScreenContext ctx_;
    bool popedUp_;
    std::shared_ptr<Exercise> exercise_;
    std::string defDescr_;
    std::vector<std::shared_ptr<ExMvi>> mvis_;
    int dstFileId_ = -1;
    std::vector<std::shared_ptr<ExerciseHdr>> dstExHeaders_;
};
