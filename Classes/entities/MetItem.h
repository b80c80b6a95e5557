#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One activity of the MET dictionary, or one speed variant of it.
class MetItem : public std::enable_shared_from_this<MetItem> {
  public:
    int32_t code = 0;
    std::string name;
    double met = 0;
    bool fit = false;
    double speed = 0;

    // Made through create() so that a parent can hold its variants.
    static std::shared_ptr<MetItem> create(int32_t code, const std::string& name, double met,
                                           bool fit, double speed, MetItem* parent);

    MetItem* getParent() const { return parent_; }
    // Null detaches the item from its parent; an item adopts it as its last variant.
    void setParent(MetItem* parent);
    const std::vector<std::shared_ptr<MetItem>>& children() const { return children_; }

    int32_t getGrpCode() const;
    // The variant for that speed in km/h, or the item itself.
    const MetItem* metItemForSpeed(double speed) const;
    double metForSpeed(double speed) const;

    // The MET adjusted to a person's resting energy; gender 0 male, any other value female.
    static double correctMet(double met, int32_t gender, int64_t age, double height, double weight);

  private:
    MetItem* parent_ = nullptr;
    std::vector<std::shared_ptr<MetItem>> children_;
};
