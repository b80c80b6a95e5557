/*
 * Copies a favourites group; the cast needs the base copy to be a WkFavGrp.
 */
#include "Classes/entities/WkFavGrp.h"

std::shared_ptr<IdNameTag> WkFavGrp::copy() const {
    auto c = IdNameTag::copy();
    static_cast<WkFavGrp&>(*c).wkCount = wkCount;
    return c;
}
