#pragma once

#include <filesystem>
#include <functional>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/exlib/ExSmallPicCache.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"

class ExLibrary;
class ExMovieDownload;
class Exercise;
class ExerciseHdr;
class KVAddsEx;
class KVOpenerHost;
namespace ui {
class MoviePlayer;
class NavigationController;
class SegmentedControl;
}  // namespace ui

// Opens the exercise library's screens for the other screens and runs what they share: the
// exercise list with its filters and the current exercise (ExLibrary's rules on the library's
// state, which this object holds), the details page and the editor, the exercise picker presented
// over the screen that asks for exercises, the lists' navigation bars, and the movies and the
// manual.
class ExlibScreenOpeners final : public ExlibOpeners,
                                 public QZAlertManageDelegate,
                                 public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `bundle`: the folder of the exercises' pictures and the introduction movies.
    ExlibScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                       std::filesystem::path bundle);
    ~ExlibScreenOpeners() override;

    const ExlibState& state() const override { return state_; }

    // ---- The list and the current exercise (ExlibScreenOpeners.cpp)
    void showBodyMapInSameView(bool sameView) override;
    void showExNameSearchInSameView(bool sameView) override;
    void showExercisesAndFilter(bool filtered, bool inSameView) override;
    void showExerciseDetailsForListInd(std::int64_t ind) override;
    void exEdit(int exIdn) override;
    // Another user file opens: each filter lists its type whole, the weights' in use, and no
    // exercise is current.
    void fileChanged() override;
    void exLoadIdn(std::int32_t exIdn, std::int64_t histDepth) override;
    void exLoadListInd(std::int64_t ind, std::int64_t histDepth) override;
    void exHistoryAddDepth(std::int64_t n) override;
    const ExerciseHdrList* exHeaders() const override;
    void putExHeaders(ExerciseHdrList list) override;
    bool reloadExHeadersIfNeeded() override;
    void invalidateExHeaders() override;
    void showExDetailsPopedUpOver(ui::ViewController& screen) override;
    void presentExDetails(ui::ViewController& from, KVDialogClosed closed) override;
    void presentExEditor(ui::ViewController& from, KVDialogClosed closed) override;
    void showExercisesForPicking(int cmbInd, bool cmbBack) override;
    std::shared_ptr<gfx::Image> imgSmallForEx(const KVEx& ex) const override;
    std::shared_ptr<gfx::Image> exImgCircStripForExs(const std::vector<std::shared_ptr<KVEx>>& exs,
                                                     int maxCount) override;
    // Keeps the exercise and the screen, with an "Error" alert, when the delete fails.
    void deleteViwedExercise() override;
    void editViewedExercise() override;
    void copyViewedExercise() override;
    void showBodyTableForMuscles(const std::vector<std::shared_ptr<ExMs>>& links) override;

    // ---- Picking exercises for another screen (ExlibScreenOpeners+Picking.cpp)
    ui::ViewController* addingExToController() const override { return addingExTo_.lock().get(); }
    void addExToController(ui::ViewController* controller, int defSearchType, int exType) override;
    void addExToController(std::int32_t exIdn, bool close) override;
    void addExsToController(const std::vector<std::int32_t>& exIdns, bool close) override;
    void replaceEx(const KVEx& ex, ui::ViewController* controller, bool info) override;
    void bodyMapForController(ui::ViewController* controller,
                              const std::vector<std::shared_ptr<CDay>>& days,
                              std::int64_t dayInd) override;
    // The screen for which exercises are being picked; while it presents a navigation
    // controller, pushes, swaps and back act on that one. Only a screen kept by a stack or by
    // its presenter can ask; once it goes, no screen is.
    void setAddingExToController(ui::ViewController* controller);
    // The stack presented while exercises are picked, or null.
    ui::NavigationController* pickingStack() const;
    // The picker's search screen of that type (0 exercise favourites, 1 muscle table of the
    // exercise type, 2 name search, 3 routine favourites): on the picker's stack above its first
    // screen, or the picker presented over the asking screen with it.
    void showExSearchControllerForType(int type, int exType);
    // The picker's Done: the library's list is put back and the picker closes.
    void addExDoneAction();
    // The answers of the replace sheets and of the choice of introduction movies.
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;

    // ---- The lists' navigation bars (ExlibScreenOpeners+NavBars.cpp)
    std::shared_ptr<NavBarTitleView> exPickNavigationItem(ui::NavigationItem& item, int index,
                                                          bool back) override;
    std::shared_ptr<NavBarTitleView> bmapNavigationItem(ui::NavigationItem& item, bool hasDays,
                                                        bool back) override;
    std::shared_ptr<NavBarTitleView> exSearchNavigationItem(
        ui::NavigationItem& item, int helpTopic, int index, const void* target,
        ui::Control::Action selectorSearch, const std::optional<std::string>& picNameAdd) override;
    // The exercise list bar's add button: outside the friend's file, the editor on a new
    // exercise.
    void addExAction();

    // ---- Movies and the manual (ExlibScreenOpeners+Movies.cpp)
    void playMovie(const std::string& url, bool repeat, const gfx::Rect& rect, unsigned arrows,
                   const gfx::Size& size, const gfx::Color& background,
                   std::weak_ptr<ui::ViewController> presenter) override;
    // 10 asks for movie 11 or 12; any other number plays at once.
    void playIntroMovie(int movie) override;
    // Opens the manual's address outside the application.
    void getManual() override;
    // The downloaded movie when usable, else a fresh download when the network is reachable;
    // the resources otherwise or when the download fails.
    void getIntroMovie(int n);
    // The screen of a movie that plays once, while it is held.
    ui::ViewController* playerViewController() const { return playerViewController_.get(); }

  private:
    ExlibState& writableState() override { return state_; }
    // The tags of the sheets this object answers.
    enum SheetTag { kTagReplace = 1, kTagReplaceWithInfo = 2, kTagIntroMovie = 6 };

    ExLibrary exLibrary();
    // Puts the list back, closes the picker and then hands over to the asking screen.
    void closePickerThen(std::function<void(KVAddsEx&)> handOver);
    // The muscle table on that group's exercises (-1: the default search; -2 to -4 a type).
    void selectBodyTableMs(std::int32_t msIdn);
    void bmapDoneAction();
    // The picker's source segments: opens the picker's search screen for the chosen source.
    void exSearchTypeAction(ui::SegmentedControl& control);
    // The exercise list's source segments: back to the source screen on the stack, if any,
    // then that source in place.
    void exSearchSwitchViewAction(ui::SegmentedControl& control);
    // The end of a movie that plays once: its screen goes.
    void videoDidFinish();
    void doPlayIntroMovie(int n);

    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    std::filesystem::path bundle_;
    // The exercises' small pictures, decoded once for every screen that shows them.
    mutable ExSmallPicCache smallPics_;
    ExlibState state_;
    std::weak_ptr<ui::ViewController> addingExTo_;
    // The body map's presented stack while it shows; it goes with its presenter.
    std::weak_ptr<ui::ViewController> bmap_;
    std::shared_ptr<ui::MoviePlayer> player_;
    std::shared_ptr<ui::ViewController> playerViewController_;
    std::unique_ptr<ExMovieDownload> introDownload_;
    fnd::Lifetime lifetime_;
};
