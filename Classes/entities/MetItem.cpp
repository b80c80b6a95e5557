/*
 * Keeps activities in a tree in which a parent owns its speed variants and each variant points
 * back without owning, picks a variant by speed, and scales a MET to a person.
 */
#include "Classes/entities/MetItem.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<MetItem> MetItem::create(int32_t code, const std::string& name, double met,
                                         bool fit, double speed, MetItem* parent) {
    auto item = std::make_shared<MetItem>();
    item->code = code;
    item->name = name;
    item->met = met;
    item->fit = fit;
    item->speed = speed;
    item->setParent(parent);
    return item;
}

// Adopting needs an item already held by a shared_ptr, as create() makes it, or shared_from_this
// throws.
void MetItem::setParent(MetItem* parent) {
    if (!parent) {
        if (parent_) {
            auto& list = parent_->children_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [this](const auto& c) { return c.get() == this; }),
                       list.end());
        }
        parent_ = nullptr;
        return;
    }
    parent_ = parent;
    parent->children_.push_back(shared_from_this());
}

int32_t MetItem::getGrpCode() const {
    // Drops the last three digits: 12150 gives 12.
    return static_cast<int32_t>(std::floor(code / 1000.0));
}

const MetItem* MetItem::metItemForSpeed(double speed) const {
    // Relies on variants added in rising speed: with 4, 6 and 8, a speed of 7 gives 6, and 3 gives
    // the item itself.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->speed <= speed) return it->get();
    }
    return this;
}

double MetItem::metForSpeed(double speed) const {
    return metItemForSpeed(speed)->met;
}

double MetItem::correctMet(double met, int32_t gender, int64_t age, double height, double weight) {
    // Written as negations so that NaN also returns the MET unchanged.
    if (age < 1 || !(height > 0) || !(weight > 0)) return met;
    const double a = static_cast<double>(age);
    // Harris-Benedict resting energy, kcal a day.
    const double rest = gender == 0 ? 66.473 + 13.7516 * weight + 5.0033 * height - 6.755 * a
                                    : 655.0955 + 9.5634 * weight + 1.8496 * height - 4.6756 * a;
    // Resting oxygen uptake in ml/kg/min: 1440 min a day, 5 kcal per litre of oxygen.
    const double uptake = rest / 1440.0 / 5.0 / weight * 1000.0;
    // A man of 30, 175 cm and 70 kg has an uptake of about 3.38, so 8 becomes about 8.29.
    return met * 3.5 / uptake;
}
