#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/entities/ExFav.h"
#include "Classes/entities/ExFavGrp.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"

class KVModel;
struct KVScreenContext;
struct RoutinesState;

// The exercise side of the favourites: what differs from the routine side (WkFavSide) in
// records, data-layer calls, state and texts. The favourites code is written once over
// either side.
struct ExFavSide {
    using Group = ExFavGrp;
    using Link = ExFav;
    using Hdr = ExerciseHdr;
    using Item = Exercise;
    using Groups = std::vector<std::shared_ptr<Group>>;
    using Hdrs = std::vector<std::shared_ptr<Hdr>>;

    static constexpr const char* kAllCustomName = "exAllCustExs";
    static constexpr const char* kFavTitle = "exFavExs";
    static constexpr const char* kCustTitle = "exCustExs";
    static constexpr const char* kEmptyPage = "infoNoFavExs";
    static constexpr bool kIsExercise = true;
    // Whether a group can be deleted on the groups screen of the exercise picker.
    static constexpr bool kDeleteWhilePicking = false;
    // The picker's source segment of these favourites.
    static constexpr int kPickIndex = 0;
    static constexpr int kGroupsHelpTopic = 34;
    static constexpr int kChooserHelpTopic = 33;
    static constexpr int kItemsHelpTopic = 35;

    static const Groups& groups(const KVModel& kv);
    static void loadGroups(KVModel& kv);
    static bool applyGroups(KVModel& kv, const Groups& groups);
    static bool insertGroup(KVModel& kv, const Group& group, int ordno);
    // Every favourite item with its links, the data layer's list, and the count of its reads.
    static const Hdrs& favHeaders(KVModel& kv);
    static std::uint64_t favReads(const KVModel& kv);
    // Every custom item (the group of all custom items).
    static Hdrs listCustom(KVModel& kv);
    static int countCustom(KVModel& kv);
    static bool saveGroupItems(KVModel& kv, std::int32_t groupIdn, const Hdrs& items);
    static void loadLinks(KVModel& kv, Item& item);
    static bool saveLinks(KVModel& kv, Item& item);
    static bool addLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn);
    static bool removeLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn);

    static int& groupIdn(RoutinesState& state);
    // The items of a group shown: the exercise list, which the exercise picker shows.
    static void share(const KVScreenContext& context, const Hdrs& items);
    static std::shared_ptr<Item> current(const KVScreenContext& context);

    static std::int32_t& count(Group& group) { return group.exCount; }
    static std::int32_t& position(Link& link) { return link.exnum; }
    static std::int32_t position(const Link& link) { return link.exnum; }
};
