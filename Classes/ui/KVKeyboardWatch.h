#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"

// Hears the keyboard coming, with the height it will have, and going, while started. A screen
// starts it when it shows and stops it when it goes; it stops by itself when it is destroyed.
class KVKeyboardWatch {
  public:
    // Whether a handler runs as the keyboard is about to move or once it has moved.
    enum class Moment { Will, Did };

    KVKeyboardWatch() = default;
    KVKeyboardWatch(const KVKeyboardWatch&) = delete;
    KVKeyboardWatch& operator=(const KVKeyboardWatch&) = delete;
    ~KVKeyboardWatch() { stop(); }

    // Starts afresh with these handlers (a watch already started forgets its old ones).
    void start(std::function<void(double height)> willShow, std::function<void()> willHide) {
        start(Moment::Will, std::move(willShow), Moment::Will, std::move(willHide));
    }
    // The same at the moments given; an empty handler is not called.
    void start(Moment showAt, std::function<void(double height)> onShow, Moment hideAt,
               std::function<void()> onHide);
    void stop();

  private:
    std::vector<fnd::NotificationCenter::Token> tokens_;
};
