/*
 * Plays exercise animations and introduction movies, downloads an introduction movie when the disk
 * holds no usable one, and opens the manual's web page. An introduction request runs from
 * playIntroMovie through getIntroMovie and doPlayIntroMovie to playMovie, and a download that
 * fails or cannot start still ends in doPlayIntroMovie. playerViewController_ holds the screen of
 * a movie that plays once and doubles as the busy mark: while it is set, further requests are
 * dropped.
 */
#include <cmath>
#include <filesystem>
#include <system_error>

#include "Classes/entities/KVUtils.h"
#include "Classes/exlib/ExMovieDownload.h"
#include "Classes/exlib/ExMovies.h"
#include "Classes/shell/KVServiceSettings.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MovieAsset.h"
#include "Platform/ui/MoviePlayer.h"
#include "Platform/ui/MoviePlayerViewController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/Window.h"

// Movies: the player of exercise animations and introduction movies, the introduction movies'
// download, and the user manual.

ui::ViewController* MyApp::playerViewController() const {
    // Null while a repeating movie plays too, since playMovie stores the screen of a play-once
    // movie only.
    return playerViewController_.get();
}

// Nothing is shown until the movie's length is known; the rest happens in that answer. The
// presenter is held weakly, so a screen closed in the meantime is not kept alive and the movie is
// simply not shown.
void MyApp::playMovie(const std::string& url, bool repeat, const gfx::Rect& rect, unsigned arrows,
                      const gfx::Size& size, const gfx::Color& background,
                      std::weak_ptr<ui::ViewController> presenter) {
    if (playerViewController_) return;
    ui::MovieAsset(url).loadDuration([this, alive = lifetime_.token(), url, repeat, rect, arrows,
                                      size, background, presenter](double seconds) {
        // Asked a second time because another movie may have taken the slot while the length was
        // loading.
        if (alive.expired() || playerViewController_) return;
        auto from = presenter.lock();
        if (!from || !from->isViewLoaded()) return;
        player_ = std::make_shared<ui::MoviePlayer>(url, repeat);
        player_->setDuration(seconds);
        auto screen = std::make_shared<ui::MoviePlayerViewController>();
        screen->setPlayer(player_);
        if (!repeat) {
            player_->setFinishedHandler([this] { videoDidFinish(); });
            playerViewController_ = screen;
            // Closed before its end: released at once, so later requests are not ignored.
            screen->setDoneHandler([this, alive, held = screen.get()] {
                // The comparison keeps a late answer from an old screen from releasing a newer
                // movie's screen. The handler holds a plain pointer, as a shared one would make
                // the screen own itself.
                if (!alive.expired() && playerViewController_.get() == held)
                    playerViewController_.reset();
            });
        }
        if (devPad_) {
            createPopoverIfNeededWithContent(screen);
            popover_->presentPopoverFromRect(rect, from->view(), arrows, true);
            popover_->setPopoverContentSize(size);
        } else {
            from->presentViewController(screen, true);
        }
        screen->view().setBackgroundColor(background);
        player_->play();
    });
}

// The slot is emptied before anything is dismissed, so a second call finds null and returns. The
// popover is closed only if it still shows this movie, since other content may have replaced it.
void MyApp::videoDidFinish() {
    auto screen = std::move(playerViewController_);
    if (!screen) return;
    if (devPad_ && popover_ && popover_->contentViewController() == screen.get()) {
        popover_->dismissPopoverAnimated(true);
        return;
    }
    if (screen->presentingViewController()) screen->dismissViewController(true);
}

// ---------------------------------------------------------------- introduction movies

std::string MyApp::movieLang() const {
    return fnd::Bundle::main().localizedString("lang");
}

// An empty answer means the web service is not configured: getIntroMovie then plays without
// downloading, and getManual shows an alert.
std::string MyApp::vendorWebHost() const {
    const KVServiceSettings web(KVServiceSettings::Feature::VendorWeb);
    return web.isConfigured() ? web.value("vendorWebUrl") : std::string();
}

// Number 10 is no movie of its own but a choice between two, offered in a sheet that is later
// known by its tag. Other numbers go straight on.
void MyApp::playIntroMovie(int n) {
    if (n != 10) {
        getIntroMovie(n);
        return;
    }
    const auto text = [](const std::string& key) {
        return fnd::Bundle::main().localizedString(key);
    };
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this, devPad_ ? std::nullopt : std::optional<std::string>(text("Cancel")),
        std::nullopt, {text("intro11"), text("intro12")});
    sheet->setTag(kIntroSheetTag);
    sheet->setActionSheetStyle(1);
    sheet->showInView(navController_ ? &navController_->view() : nullptr);
}

void MyApp::getIntroMovie(int n) {
    const std::filesystem::path root = pathDbRoot_;
    const std::string lang = movieLang();
    if (ExMovies::introDownloadUsable(ExMovies::introDownloaded(root, n, lang))) {
        doPlayIntroMovie(n);
        return;
    }
    const std::string host = vendorWebHost();
    if (!net::NetworkStatus::isReachable() || host.empty()) {
        doPlayIntroMovie(n);
        return;
    }
    const auto dir = ExMovies::introDir(root);
    // With the error code passed in, a folder that cannot be made throws nothing here, and the
    // flow goes on to the download.
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        KVUtils::deleteContentOfDir(dir);
    else
        std::filesystem::create_directories(dir, ec);
    showActIndWithOptions(4);
    // The handler ignores the result, since doPlayIntroMovie chooses the file either way. It must
    // not reset introDownload_ directly: that would destroy the handler while it is still running.
    introDownload_ = std::make_unique<ExMovieDownload>(
        ExMovies::introRemote(host, n, lang), ExMovies::introDownloaded(root, n, lang), 10,
        [this, n](bool) {
            hideActIndMsg();
            // The download goes once this answer is over.
            fnd::mainLoop().post([this, alive = lifetime_.token()] {
                if (!alive.expired()) introDownload_.reset();
            });
            doPlayIntroMovie(n);
        });
    if (!introDownload_->start(http())) {
        hideActIndMsg();
        doPlayIntroMovie(n);
    }
}

void MyApp::doPlayIntroMovie(int n) {
    if (!navController_ || !window_) return;
    const auto file = ExMovies::introToPlay(pathDbRoot_, pathRes_, n, movieLang());
    // From the top screen, or from the screen it presents.
    std::shared_ptr<ui::ViewController> from = navController_->presentedViewControllerPtr();
    if (!from) from = navController_;
    const double width = window_->bounds().width;
    // The popover's anchor is one point in size at the middle of the top edge: a window 1024 wide
    // gives x = 512.
    playMovie(ExMovies::fileUrl(file), false, {std::round(width / 2), 0, 1, 1},
              ui::PopoverView::ArrowUp | ui::PopoverView::ArrowDown, {320, 568},
              gfx::Color::black(), from);
}

// ---------------------------------------------------------------- the manual

void MyApp::getManual() {
    if (!net::NetworkStatus::isReachable()) {
        showConnectionError();
        return;
    }
    const std::string base = vendorWebHost();
    if (base.empty()) {
        // The person learns which setting is missing and where it goes.
        QZAlertManage::alert("", KVServiceSettings(KVServiceSettings::Feature::VendorWeb)
                                     .notConfiguredMessage(),
                             nullptr, fnd::Bundle::main().localizedString("OK"), {})
            ->show();
        return;
    }
    ui::Application::shared().openURL(ExMovies::manualUrl(base, lang_));
}
