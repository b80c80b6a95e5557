#pragma once

#include <memory>

namespace fnd {

// A link that does not own a `LinkTarget`: it reads null once the target has ended, so a view
// never calls into a delegate that is gone.
template <class T>
class WeakLink {
  public:
    WeakLink() = default;
    WeakLink(T* target) { *this = target; }
    WeakLink& operator=(T* target) {
        target_ = target;
        life_ = target ? target->linkLife() : std::weak_ptr<const void>{};
        return *this;
    }

    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace fnd
