#pragma once

#include <cstdint>

class WkFavGrp;

// Membership of an routine in a favourites group; the group is owned by the list that holds it.
class WkFav {
  public:
    int32_t wknum = 0;  // position in the group

    WkFav() = default;
    WkFav(WkFavGrp* favgrp, int32_t wknum) : wknum(wknum), favgrp_(favgrp) {}

    WkFavGrp* favgrp() const { return favgrp_; }

  private:
    WkFavGrp* favgrp_ = nullptr;
};
