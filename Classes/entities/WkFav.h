#pragma once

#include <cstdint>

// Membership of a routine in a favourites group. The group is named by its id and looked up in
// the data layer's group cache (`FavouriteStore::wkFavGrpById`), so a link stays valid across
// reloads.
class WkFav {
  public:
    std::int32_t favgrpIdn = 0;
    std::int32_t wknum = 0;  // position in the group; -1 = append when saved

    WkFav() = default;
    WkFav(std::int32_t favgrpIdn, std::int32_t wknum) : favgrpIdn(favgrpIdn), wknum(wknum) {}
};
