#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/DataChanges.h"
#include "Classes/data/RecordLists.h"
#include "Classes/entities/KVExFilter.h"

class CDay;
class ExMs;
class ExMvi;
class ExPic;
class Exercise;
class IdNameTag;
class FavouriteStore;
class Muscles;
class SqlConnection;
class SqlStatement;
class UserDb;
class WMove;
struct MsrGoalStruct;

// The exercises of the user file with their muscles, goals, pictures and video links, and the
// MET activity dictionary; the cardio MET items are the model's cache.
class ExerciseStore {
  public:
    ExerciseStore(UserDb& db, const Muscles& muscles, FavouriteStore& favourites,
                  std::optional<std::map<std::string, MetItemList>>& cardioMETItems);
    ExerciseStore(const ExerciseStore&) = delete;
    ExerciseStore& operator=(const ExerciseStore&) = delete;

    // ---- Exercise lists
    // Appends the exercises that pass the filter and contain every searched word (case folded),
    // skipping ids already in the array; muscle-filtered lists put target links first.
    void exHdrListFiltered(const KVExFilter& filter, const std::optional<std::string>& nameSearched,
                           ExerciseHdrList& toArray);
    // Keeps the listed exercises that still exist, in the list's order, under their names now.
    void exHdrListKeepExisting(ExerciseHdrList& list);
    // Counts the announced changes that wrote exercises' own rows: a list taken at one count is
    // stale at another.
    std::uint64_t exRowsWritten() const { return exRowsWritten_; }
    ExerciseHdrList exHdrListByUids(const std::vector<std::int32_t>& uids);
    ExerciseHdrList exHdrListCustom();
    void exHdrListAnimated(ExerciseHdrList& array);
    int exCountCustom();
    // Rows of id, uid, type, tiso, name, price and (with `withTarget`) the link option.
    static void exHdrsLoadFromStatement(SqlStatement& statement, bool withTarget, bool unique,
                                        ExerciseHdrList& into);

    // ---- Exercise records. Writes answer NO when a statement failed; the owner of the
    // transaction has then rolled everything back.
    std::shared_ptr<Exercise> exByIdn(int exIdn, bool withCustomInfo);
    void exsLoadMss(const std::vector<std::shared_ptr<Exercise>>& exs);
    void exsLoadMss(const ExerciseHdrList& exs);
    // A new exercise (id 0) gets the next custom id and, unless it has one, a new uid.
    bool exSave(Exercise& ex);
    bool exSaveGoal(const MsrGoalStruct& goal, int exIdn, int stats);
    // Removes the exercise with its log, routine moves, links, goals, pictures and video links.
    bool exDelete(int exIdn);

    // ---- Exercise pictures and video links
    enum class PicFile { Jpg, Gif, SmallJpg, SmallPng };
    static std::string picFileName(PicFile kind, int exIdn, int pic);
    std::string exCustPicJpg(int exIdn, int pic) const;
    std::string exCustPicGif(int exIdn, int pic) const;
    // The JPEG when it exists, else the GIF.
    std::string exCustPicFile(int exIdn, int pic) const;
    // The small JPEG when it exists, else the small PNG.
    std::string exCustPicFileSml(int exIdn, int pic) const;
    void exDeletePicFile(int exIdn, int pic);
    // The files of every listed picture and of picture 1; the rows stay.
    void exDeletePicFiles(int exIdn);
    std::vector<std::shared_ptr<ExPic>> exListPics(int exIdn);
    bool exSavePics(int exIdn, const std::vector<std::shared_ptr<ExPic>>& pics);
    bool deleteExPicRecs(int exIdn);
    // One record per picture row: exercise id, digest as name, picture number as tag.
    std::vector<std::shared_ptr<IdNameTag>> exListAllPics();
    std::vector<std::shared_ptr<ExMvi>> exListMvis(int exIdn);
    bool exSaveMvis(int exIdn, const std::vector<std::shared_ptr<ExMvi>>& mvis);
    bool deleteExMviRecs(int exIdn);
    // NO when the source is missing or the target already exists.
    bool copyCustPic(int pic, PicFile kind, int fromExIdn, const std::string& fromDir, int toExIdn,
                     const std::string& toDir);
    // Copies the small picture of a custom exercise's picture, or a built-in exercise's resource
    // picture, into a custom picture slot, replacing what is there.
    bool copySmallPicFile(int pic, bool custom, int fromExIdn, int toExIdn, int toPicNum);

    // ---- MET activity dictionary
    // Activity groups by code; null when the dictionary cannot be opened.
    std::optional<std::vector<std::shared_ptr<IdNameTag>>> exMetGroups();
    // The top-level items of the codes (comma-separated five-digit texts, or "*" for all) in the
    // order given, each with its speed variants; null when the dictionary cannot be opened.
    std::optional<MetItemList> exMetItemsForCodes(const std::string& codes, bool withNames);
    // The MET item a move's calories are reckoned by: its own activity, else its exercise's
    // first (the exercise's items loaded on the way).
    void exLoadMetItemForMove(WMove& move);
    // The session's activity; a day without a code gets 2052 (general weight training).
    void exLoadMetItemForDay(CDay& day);
    void loadCardioMETItemsIfNeeded();
    // Built-in cardio exercise id (as text) to the MET items of its activities; null until built.
    const std::optional<std::map<std::string, MetItemList>>& cardioMETItems() const {
        return cardioMETItems_;
    }

  private:
    struct MuscleLinks {
        int idn;
        std::vector<std::shared_ptr<ExMs>>* muscles;
    };
    void loadMuscleLinks(std::vector<MuscleLinks> exs);
    bool applyImpactFilter(int impactType, ExerciseHdrList& list);
    void loadGoals(Exercise& ex);
    // The listed pictures, and picture 1 when it is not among them.
    std::vector<int> picNumbersWithMain(int exIdn);
    // The large picture that exists (else the GIF) and both small forms.
    std::vector<std::string> picFilesOf(int exIdn, int pic) const;
    std::filesystem::path picsFolder() const;
    UserDb& userDb_;
    SqlConnection& db_;
    const Muscles& muscles_;
    FavouriteStore& favourites_;
    std::optional<std::map<std::string, MetItemList>>& cardioMETItems_;
    std::uint64_t exRowsWritten_ = 0;
    // Counts the changes of the exercises' own rows; kept while the store lives.
    std::shared_ptr<DataChanges::Listener> exRowsListener_;
};
