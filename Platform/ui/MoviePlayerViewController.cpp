/*
 * Shows a movie's poster, address and file name under a bar with a "Done" button. The player and
 * the views may arrive in either order: setPlayer and loadView both end in showPlayer, which waits
 * until the view is loaded and then fills all three from the player.
 */
#include "Platform/ui/MoviePlayerViewController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MoviePlayer.h"
#include "Platform/ui/StandInBar.h"

namespace ui {
namespace {

// 11 points of the bar's 17.
constexpr double kTitleLeastScale = 0.65;

}  // namespace

MoviePlayerViewController::MoviePlayerViewController() = default;
MoviePlayerViewController::~MoviePlayerViewController() = default;

// Neither pauses the former player nor starts the new one. Null is allowed and empties the screen.
void MoviePlayerViewController::setPlayer(std::shared_ptr<MoviePlayer> player) {
    player_ = std::move(player);
    showPlayer();
}

void MoviePlayerViewController::loadView() {
    auto root = std::make_shared<View>();
    root->setBackgroundColor(gfx::Color::black());
    bar_ = std::make_shared<StandInBar>(fnd::localized("Done"), "movieDone", "", "");
    // The title is the file's name, read whole: it shrinks to fit, and a name longer still
    // goes on, broken anywhere, on a second line.
    Label& title = bar_->titleLabel();
    title.setText("Video");
    title.setAdjustsFontSizeToFitWidth(true);
    title.setMinimumScaleFactor(kTitleLeastScale);
    title.setNumberOfLines(2);
    title.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    bar_->leftButton().addTarget(this, TouchUpInside, [this](Control&) {
        if (player_) player_->pause();
        // The handler is copied so that the completion needs nothing from the controller, which
        // may be gone once dismissed.
        auto done = done_;
        dismissViewController(true, [done] {
            if (done) done();
        });
    });
    poster_ = std::make_shared<ImageView>();
    poster_->setIdentifier("moviePoster");
    poster_->setContentMode(ContentMode::ScaleAspectFit);
    address_ = std::make_shared<Label>();
    address_->setIdentifier("movieAddress");
    address_->setTextColor(gfx::Color::white());
    address_->setFont(gfx::Font::system(13));
    address_->setTextAlignment(gfx::TextAlignment::Center);
    address_->setNumberOfLines(3);
    address_->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    root->addSubview(poster_);
    root->addSubview(address_);
    root->addSubview(bar_);
    setView(root);
    // Must follow setView and the making of the views, which showPlayer fills in; a player set
    // earlier appears here.
    showPlayer();
}

void MoviePlayerViewController::showPlayer() {
    if (!isViewLoaded()) return;
    poster_->setImage(player_ ? player_->posterFrame() : nullptr);
    address_->setText(player_ ? player_->url() : std::string());
    bar_->titleLabel().setText(player_ ? movieName(player_->url()) : std::string("Video"));
}

std::string MoviePlayerViewController::movieName(const std::string& url) {
    // The query and fragment go first, since a slash inside them would be taken for the path's
    // last: "clips/run.mov?from=a/b" gives "run.mov". An address ending in a slash gives an empty
    // name.
    const auto end = url.find_first_of("?#");
    const std::string path = url.substr(0, end);
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void MoviePlayerViewController::viewDidLayoutSubviews() {
    const gfx::Rect b = view().bounds();
    const double top = StandInBar::height();
    bar_->setFrame({0, 0, b.width, top});
    const double addressHeight = 60;
    // The poster takes what the bar and the 60 points of address leave, and no less than zero
    // height in a very low view.
    poster_->setFrame({0, top, b.width, std::max(0.0, b.height - top - addressHeight)});
    address_->setFrame({10, b.height - addressHeight, b.width - 20, addressHeight});
}

}  // namespace ui
