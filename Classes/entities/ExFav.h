#pragma once

#include <cstdint>

class ExFavGrp;

// Membership of an exercise in a favourites group; the group is owned by the list that holds it.
class ExFav {
  public:
    int32_t exnum = 0;  // position in the group

    ExFav() = default;
    ExFav(ExFavGrp* favgrp, int32_t exnum) : exnum(exnum), favgrp_(favgrp) {}

    ExFavGrp* favgrp() const { return favgrp_; }

  private:
    ExFavGrp* favgrp_ = nullptr;
};
