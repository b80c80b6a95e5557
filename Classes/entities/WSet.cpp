/*
 * Makes a set's watch form as a new object built from it.
 */
#include "Classes/entities/WSet.h"

#include "Classes/entities/WsWSet.h"

std::shared_ptr<WsWSet> WSet::ws() const {
    return std::make_shared<WsWSet>(*this);
}
