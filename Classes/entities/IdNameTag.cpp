/*
 * Copies a record by filling a fresh object from the virtual blank(), which lets a subclass supply
 * its own class.
 */
#include "Classes/entities/IdNameTag.h"

std::shared_ptr<IdNameTag> IdNameTag::copy() const {
    auto c = blank();
    c->idn = idn;
    c->tag = tag;
    c->name = name;
    return c;
}
