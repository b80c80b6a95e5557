#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/ui/ViewController.h"

namespace ui {

class ImageView;
class Label;
class MoviePlayer;
class StandInBar;

// The system's player screen: on black, the movie's poster frame where one exists and its
// address; "Done" pauses the player and dismisses the screen.
class MoviePlayerViewController : public ViewController {
  public:
    MoviePlayerViewController();
    ~MoviePlayerViewController() override;

    const std::shared_ptr<MoviePlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<MoviePlayer> player);
    // Runs once "Done" has dismissed the screen.
    void setDoneHandler(std::function<void()> handler) { done_ = std::move(handler); }
    // The movie's file name, shown as the bar's title.
    static std::string movieName(const std::string& url);

    void loadView() override;
    void viewDidLayoutSubviews() override;

  private:
    void showPlayer();

    std::shared_ptr<MoviePlayer> player_;
    std::shared_ptr<StandInBar> bar_;
    std::shared_ptr<ImageView> poster_;
    std::shared_ptr<Label> address_;
    std::function<void()> done_;
};

}  // namespace ui
