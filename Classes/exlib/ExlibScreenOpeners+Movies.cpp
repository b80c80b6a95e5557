/*
 * Plays library movies, in a popover on the pad and as a presented screen elsewhere. An
 * introduction movie passes through a chain: a choice sheet or a direct request, a check for a
 * usable downloaded file, a download when the network and the vendor's host allow it, and then the
 * attempt to play, which follows even a failed download. playerViewController_ holds the screen of
 * a non-repeating movie and doubles as a lock that turns further requests away until that movie
 * ends or is closed.
 */
#include <cmath>
#include <filesystem>
#include <system_error>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/exlib/ExMovieDownload.h"
#include "Classes/exlib/ExMovies.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MovieAsset.h"
#include "Platform/ui/MoviePlayer.h"
#include "Platform/ui/MoviePlayerViewController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"

// Movies: the player of exercise animations and introduction movies, the introduction movies'
// download, and the user manual.

namespace {

// The interface language's code, as the movies' names use it.
std::string movieLang() {
    return fnd::Bundle::main().localizedString("lang");
}

// The vendor's web host; empty when the setting is missing.
std::string vendorWebHost() {
    const KVServiceSettings web(KVServiceSettings::Feature::VendorWeb);
    return web.isConfigured() ? KVServiceSettings::value(KVServiceSettings::Key::VendorWebUrl)
                              : std::string();
}

}  // namespace

void ExlibScreenOpeners::playMovie(const std::string& url, bool repeat, const gfx::Rect& rect,
                                   unsigned arrows, const gfx::Size& size,
                                   const gfx::Color& background,
                                   std::weak_ptr<ui::ViewController> presenter) {
    // A held screen means that a non-repeating movie is still open, so the request is dropped.
    // Repeating movies are not stored here and do not block later ones.
    if (playerViewController_) return;
    ui::MovieAsset(url).loadDuration([this, alive = lifetime_.token(), url, repeat, rect, arrows,
                                      size, background, presenter](double seconds) {
        // The duration arrives later. The opener may be gone by then, so the token is tested
        // before any member is touched, and another movie may have opened meanwhile, so the lock
        // is tested again.
        if (alive.expired() || playerViewController_) return;
        auto from = presenter.lock();
        // The presenter is held weakly while the duration loads. If it has gone or has no loaded
        // view, there is nothing to present from and the request is given up.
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
                // The handler compares with a raw pointer, since a shared one kept in the screen's
                // own handler would hold the screen alive. The comparison leaves a newer movie's
                // screen in place.
                if (!alive.expired() && playerViewController_.get() == held)
                    playerViewController_.reset();
            });
        }
        if (ctx_.ui.devPad()) {
            auto& popover = host_.popoverWith(screen);
            popover.presentPopoverFromRect(rect, from->view(), arrows, true);
            popover.setPopoverContentSize(size);
        } else {
            from->presentViewController(screen, true);
        }
        screen->view().setBackgroundColor(background);
        player_->play();
    });
}

void ExlibScreenOpeners::videoDidFinish() {
    // Moving the pointer out lifts the lock before the screen closes, and a second finish signal
    // finds null and returns.
    auto screen = std::move(playerViewController_);
    if (!screen) return;
    auto* popover = host_.popover();
    // The host's popover may show something else by now, so it is dismissed only while it still
    // holds this movie's screen.
    if (ctx_.ui.devPad() && popover && popover->contentViewController() == screen.get()) {
        popover->dismissPopoverAnimated(true);
        return;
    }
    if (screen->presentingViewController()) screen->dismissViewController(true);
}

// ---------------------------------------------------------------- introduction movies

void ExlibScreenOpeners::playIntroMovie(int n) {
    // Number 10 stands for a pair: actionSheetDidDismiss turns button 0 of the sheet into movie 11
    // and button 1 into movie 12.
    if (n != 10) {
        getIntroMovie(n);
        return;
    }
    const auto text = [](const std::string& key) {
        return fnd::Bundle::main().localizedString(key);
    };
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(text("Cancel")), std::nullopt,
        {text("intro11"), text("intro12")});
    sheet->setTag(kTagIntroMovie);
    sheet->setActionSheetStyle(1);
    auto* stack = host_.mainStack();
    sheet->showInView(stack ? &stack->view() : nullptr);
}

void ExlibScreenOpeners::getIntroMovie(int n) {
    const std::filesystem::path root = ctx_.data.pathDbRoot();
    const std::string lang = movieLang();
    if (ExMovies::introDownloadUsable(ExMovies::introDownloaded(root, n, lang))) {
        doPlayIntroMovie(n);
        return;
    }
    const std::string host = vendorWebHost();
    // Without a network or a host the download is skipped, and introToPlay picks the file from the
    // data root and the bundle it is given.
    if (!net::NetworkStatus::isReachable() || host.empty()) {
        doPlayIntroMovie(n);
        return;
    }
    const auto dir = ExMovies::introDir(root);
    // With an error code the two filesystem calls do not throw on a filesystem error, so the flow
    // goes on to the download.
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        KVUtils::deleteContentOfDir(dir);
    else
        std::filesystem::create_directories(dir, ec);
    ctx_.ui.showActIndWithOptions(4);
    introDownload_ = std::make_unique<ExMovieDownload>(
        ExMovies::introRemote(host, n, lang), ExMovies::introDownloaded(root, n, lang), 10,
        [this, n](bool) {
            ctx_.ui.hideActIndMsg();
            // The download goes once this answer is over.
            fnd::mainLoop().post([this, alive = lifetime_.token()] {
                // The answer runs from the download's own callback, and freeing the download there
                // would destroy the function being executed. The token covers an opener that goes
                // before the posted turn.
                if (!alive.expired()) introDownload_.reset();
            });
            // The success flag is ignored: after a failure introToPlay still gets to choose a
            // file.
            doPlayIntroMovie(n);
        });
    if (!introDownload_->start(ctx_.web.http())) {
        ctx_.ui.hideActIndMsg();
        doPlayIntroMovie(n);
    }
}

void ExlibScreenOpeners::doPlayIntroMovie(int n) {
    // From the top screen, or from the screen it presents.
    std::shared_ptr<ui::ViewController> from = host_.topPresenter();
    if (!from) return;
    const auto file = ExMovies::introToPlay(ctx_.data.pathDbRoot(), bundle_, n, movieLang());
    const double width = KVHtmlRes::windowWidth();
    // The rectangle is a single point at the top centre for the popover's arrow: a width of 375
    // gives 187.5, rounded to 188. Off the pad playMovie uses neither the rectangle nor the size.
    playMovie(ExMovies::fileUrl(file), false, {std::round(width / 2), 0, 1, 1},
              ui::PopoverView::ArrowUp | ui::PopoverView::ArrowDown, {320, 568},
              gfx::Color::black(), from);
}

// ---------------------------------------------------------------- the manual

void ExlibScreenOpeners::getManual() {
    if (!net::NetworkStatus::isReachable()) {
        ctx_.ui.showConnectionError();
        return;
    }
    const std::string base = vendorWebHost();
    if (base.empty()) {
        // The person learns which setting is missing and where it goes.
        QZAlertManage::alert(
            "", KVServiceSettings(KVServiceSettings::Feature::VendorWeb).notConfiguredMessage(),
            nullptr, fnd::Bundle::main().localizedString("OK"), {})
            ->show();
        return;
    }
    // The manual takes the context's language, while the movies' names take the bundle's "lang"
    // string.
    ui::Application::shared().openURL(ExMovies::manualUrl(base, ctx_.ui.lang()));
}
