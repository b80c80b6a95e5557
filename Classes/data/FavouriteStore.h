#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/data/CachedList.h"
#include "Classes/data/RecordLists.h"

class ExFavGrp;
class Exercise;
class SqlConnection;
class UserDb;
class WkFavGrp;

// The favourite groups of exercises and of routines with their links, over the two sets of side
// tables; the group lists are the model's caches.
class FavouriteStore {
  public:
    FavouriteStore(UserDb& db, std::vector<std::shared_ptr<ExFavGrp>>& exFavGroups,
                   std::vector<std::shared_ptr<WkFavGrp>>& wkFavGroups);
    FavouriteStore(const FavouriteStore&) = delete;
    FavouriteStore& operator=(const FavouriteStore&) = delete;

    // ---- Favourites of exercises and routines. Group 0 ("favsUnsorted") is built in and heads
    // every cached list. Links name their group by id; the group record is looked up here, so a
    // link outlives any reload of the cache (null once its group is gone).
    const std::vector<std::shared_ptr<ExFavGrp>>& exFavGroups() const { return exFavGroups_; }
    const std::vector<std::shared_ptr<WkFavGrp>>& wkFavGroups() const { return wkFavGroups_; }
    void exFavGrpLoad();
    void wkFavGrpLoad();
    std::shared_ptr<ExFavGrp> exFavGrpById(std::int32_t idn) const;
    std::shared_ptr<WkFavGrp> wkFavGrpById(std::int32_t idn) const;
    // Stores the edited group list (list order is the display order) and reloads the cache.
    bool exFavGrpApplyChanges(const std::vector<std::shared_ptr<ExFavGrp>>& groups);
    bool wkFavGrpApplyChanges(const std::vector<std::shared_ptr<WkFavGrp>>& groups);
    // Stores one new group; the caller reloads the cache.
    bool exFavGrpInsert(const ExFavGrp& group, int position);
    bool wkFavGrpInsert(const WkFavGrp& group, int position);
    void exLoadFavs(Exercise& ex);
    void wkLoadFavs(Workout& wk);
    // Links at position -1 go to the end of their group and learn their position.
    bool exSaveFavs(Exercise& ex);
    bool wkSaveFavs(Workout& wk);
    bool exIsFavorite(std::int32_t exIdn, std::int32_t groupIdn);
    bool wkIsFavorite(std::int32_t wkIdn, std::int32_t groupIdn);
    bool exAddToFavorites(std::int32_t exIdn, std::int32_t groupIdn);
    bool wkAddToFavorites(std::int32_t wkIdn, std::int32_t groupIdn);
    bool exRemoveFromFavorites(std::int32_t exIdn, std::int32_t groupIdn);
    bool wkRemoveFromFavorites(std::int32_t wkIdn, std::int32_t groupIdn);
    // Rewrites the group's members in list order, positions 0, 1, 2 ...
    bool exFavGrpSaveExHdrs(std::int32_t groupIdn,
                            const std::vector<std::shared_ptr<ExerciseHdr>>& hdrs);
    bool wkFavGrpSaveWkHdrs(std::int32_t groupIdn, const WorkoutList& hdrs);
    // Every member of some group, once, with all its links.
    std::vector<std::shared_ptr<ExerciseHdr>> exHdrListFavs();
    WorkoutList wkHdrListFavs();
    // The same lists kept: read again once favourites or the members' records (whose names and
    // kinds they show) changed, or the side's groups were read again. The reads count lets a
    // screen tell that the list it showed is gone.
    const ExerciseHdrList& exFavHdrs();
    const WorkoutList& wkFavHdrs();
    std::uint64_t exFavHdrsReads() const { return exFavHdrs_.reads; }
    std::uint64_t wkFavHdrsReads() const { return wkFavHdrs_.reads; }
    int exCountFavs();

  private:
    struct ExFavSide;
    struct WkFavSide;
    template <typename Side>
    void favGrpLoad();
    template <typename Side>
    std::shared_ptr<typename Side::Group> favGrpById(std::int32_t idn) const;
    template <typename Side, typename Groups>
    bool favGrpApplyChanges(const Groups& edited, bool deleteAllGroups);
    template <typename Side>
    bool favGrpInsert(const typename Side::Group& group, int position);
    template <typename Side>
    std::vector<std::shared_ptr<typename Side::Link>> favsLoad(std::int32_t memberIdn);
    template <typename Side>
    std::int32_t favNextPosition(std::int32_t groupIdn);
    template <typename Side>
    bool favsSave(std::int32_t memberIdn,
                  const std::vector<std::shared_ptr<typename Side::Link>>& favs);
    template <typename Side>
    bool favIs(std::int32_t memberIdn, std::int32_t groupIdn);
    template <typename Side>
    bool favAdd(std::int32_t memberIdn, std::int32_t groupIdn);
    template <typename Side>
    bool favRemove(std::int32_t memberIdn, std::int32_t groupIdn);
    template <typename Side>
    bool favGrpSaveMembers(std::int32_t groupIdn, const std::vector<std::int32_t>& memberIdns);
    template <typename Side, typename Record>
    void favsAttach(std::vector<std::shared_ptr<Record>>& records);

    UserDb& userDb_;
    SqlConnection& db_;
    std::vector<std::shared_ptr<ExFavGrp>>& exFavGroups_;
    std::vector<std::shared_ptr<WkFavGrp>>& wkFavGroups_;
    CachedList<ExerciseHdrList> exFavHdrs_;
    CachedList<WorkoutList> wkFavHdrs_;
};
