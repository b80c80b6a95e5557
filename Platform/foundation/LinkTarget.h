#pragma once

#include <memory>

namespace fnd {

// The base of every delegate and data source: what holds one through a `WeakLink` reads it as
// gone once the object ends, so no owner has to detach it from its views by hand.
class LinkTarget {
  public:
    // Expires when this object ends; a copy has a life of its own.
    std::weak_ptr<const void> linkLife() const { return life_; }

  protected:
    LinkTarget() = default;
    LinkTarget(const LinkTarget&) {}
    LinkTarget& operator=(const LinkTarget&) { return *this; }
    ~LinkTarget() = default;

  private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

}  // namespace fnd
