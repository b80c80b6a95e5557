#pragma once

#include <cstdint>

// Membership of an exercise in a favourites group. The group is named by its id and looked up in
// the data layer's group cache (`FavouriteStore::exFavGrpById`), so a link stays valid across
// reloads.
class ExFav {
  public:
    std::int32_t favgrpIdn = 0;
    std::int32_t exnum = 0;  // position in the group; -1 = append when saved

    ExFav() = default;
    ExFav(std::int32_t favgrpIdn, std::int32_t exnum) : favgrpIdn(favgrpIdn), exnum(exnum) {}
};
