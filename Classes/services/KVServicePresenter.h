#pragma once

#include <functional>
#include <string>

// How a fitness-service client shows itself: its sign-in page and a message to the user.
struct KVServicePresenter {
    std::function<void(const std::string& url)> showSignIn;
    std::function<void(const std::string& text)> showMessage;
};
