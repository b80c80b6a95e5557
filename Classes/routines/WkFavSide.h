#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/entities/WkFav.h"
#include "Classes/entities/WkFavGrp.h"
#include "Classes/entities/Workout.h"

class KVModel;
struct KVScreenContext;
struct RoutinesState;

// The routine side of the favourites (see ExFavSide). A routine's list row and the routine
// itself are the same record.
struct WkFavSide {
    using Group = WkFavGrp;
    using Link = WkFav;
    using Hdr = Workout;
    using Item = Workout;
    using Groups = std::vector<std::shared_ptr<Group>>;
    using Hdrs = std::vector<std::shared_ptr<Hdr>>;

    static constexpr const char* kAllCustomName = "wkAllCustWks";
    static constexpr const char* kFavTitle = "wkFavWks";
    static constexpr const char* kCustTitle = "wkCustWks";
    static constexpr const char* kEmptyPage = "infoNoFavWks";
    static constexpr bool kIsExercise = false;
    // Whether a group can be deleted on the groups screen of the exercise picker.
    static constexpr bool kDeleteWhilePicking = true;
    // The picker's source segment of these favourites.
    static constexpr int kPickIndex = 3;
    static constexpr int kGroupsHelpTopic = 0;
    static constexpr int kChooserHelpTopic = 0;
    static constexpr int kItemsHelpTopic = 13;

    static const Groups& groups(const KVModel& kv);
    static void loadGroups(KVModel& kv);
    static bool applyGroups(KVModel& kv, const Groups& groups);
    static bool insertGroup(KVModel& kv, const Group& group, int ordno);
    // Every favourite item with its links, the data layer's list, and the count of its reads.
    static const Hdrs& favHeaders(KVModel& kv);
    static std::uint64_t favReads(const KVModel& kv);
    // Every custom routine, whatever the routine filter.
    static Hdrs listCustom(KVModel& kv);
    static int countCustom(KVModel& kv);
    static bool saveGroupItems(KVModel& kv, std::int32_t groupIdn, const Hdrs& items);
    static void loadLinks(KVModel& kv, Item& item);
    static bool saveLinks(KVModel& kv, Item& item);
    static bool addLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn);
    static bool removeLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn);

    static int& groupIdn(RoutinesState& state);
    // The items of a group shown: the routine picker reads them from the shown group itself.
    static void share(const KVScreenContext&, const Hdrs&) {}
    static std::shared_ptr<Item> current(const KVScreenContext& context);

    static std::int32_t& count(Group& group) { return group.wkCount; }
    static std::int32_t& position(Link& link) { return link.wknum; }
    static std::int32_t position(const Link& link) { return link.wknum; }
};
