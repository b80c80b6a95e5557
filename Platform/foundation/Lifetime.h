#pragma once

#include <memory>

namespace fnd {

// Held as a member by an object that hands out delayed work (timers, performs, callbacks):
// work bound to token() is skipped once the object, and with it this member, is gone.
class Lifetime {
  public:
    Lifetime() : alive_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<void> token() const { return alive_; }

  private:
    std::shared_ptr<char> alive_;
};

// True when `owner` was made from a live object at some point; a default-constructed
// weak pointer means "no owner" and never expires.
inline bool hasOwner(const std::weak_ptr<void>& owner) {
    const std::weak_ptr<void> none;
    return owner.owner_before(none) || none.owner_before(owner);
}

// True when work bound to `owner` must no longer run.
inline bool ownerGone(const std::weak_ptr<void>& owner) {
    return hasOwner(owner) && owner.expired();
}

}  // namespace fnd
