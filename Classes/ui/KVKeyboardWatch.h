#pragma once

#include <functional>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"

// Hears the keyboard coming, with the height it will have, and going, while started. A screen
// starts it when it shows and stops it when it goes; it stops by itself when it is destroyed.
class KVKeyboardWatch {
  public:
    KVKeyboardWatch() = default;
    KVKeyboardWatch(const KVKeyboardWatch&) = delete;
    KVKeyboardWatch& operator=(const KVKeyboardWatch&) = delete;
    ~KVKeyboardWatch() { stop(); }

    // Starts afresh with these handlers (a watch already started forgets its old ones).
    void start(std::function<void(double height)> willShow, std::function<void()> willHide);
    void stop();

  private:
    std::vector<fnd::NotificationCenter::Token> tokens_;
};
