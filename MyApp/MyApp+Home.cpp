#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVWindowBackground.h"
#include "MyApp/MyApp.h"

namespace {

// The home screen's view of the application object. Functions whose screens or services are
// not built yet are recorded, and their screens stand in as placeholders.
class HomeHost final : public RootMenuController::Host {
  public:
    explicit HomeHost(MyApp& app) : app_(app) {}

    // Dereferenced unchecked, so a theme must be set before the home screen asks for it.
    const KVTheme& theme() const override { return *app_.theme(); }
    KVModel* kv() const override { return app_.kv(); }
    KVPrefsStruct& prefsRef() override { return app_.prefsRef(); }
    bool prefsSave() override { return app_.prefsSave(); }
    // This and setWorkout write straight into the application's shared state, so a choice made on
    // the home screen holds for whatever reads that state next.
    void wkFilterSetAllCustom(bool all) override { app_.state().wkFilter.allCustom = all; }
    void setWorkout(std::shared_ptr<Workout> workout) override {
        app_.state().workout = std::move(workout);
    }
    int lang() const override { return app_.lang(); }
    bool wkIsLogging() override { return false; }
    std::string currentFileTabNameWithMaxChars(int maxChars) override { return {}; }
    bool needHintFiles() const override { return app_.state().needHintFiles; }
    void setNeedHintFiles(bool need) override { app_.state().needHintFiles = need; }
    unsigned supportedInterfaceOrientations() const override {
        return app_.supportedInterfaceOrientations();
    }

    void showFavoriteExercisesInSameView(bool) override { open("FavoriteExercisesController"); }
    void showBodyMapInSameView(bool) override { open("BodyMapController"); }
    void showExNameSearchInSameView(bool) override { open("ExNameSearchController"); }
    void showFavoriteWorkoutsInSameView(bool) override { open("FavoriteWorkoutsController"); }
    void showWorkoutsInSameView(bool) override { open("WorkoutsController"); }
    void showWkHistory() override { open("WkHistoryController"); }
    void showCalculators() override { open("CalculatorsController"); }
    // The one opener that passes a page id; the others leave it at 0.
    void showTools() override { open("ToolsController", 200); }
    void showProtein() override { open("ProteinController"); }
    void showFileMenu() override { record("showFileMenu"); }
    // Recorded with the topic number as text; unlike the openers above, it pushes no screen.
    void showHelpTopic(int topic) override { record("showHelpTopic", {std::to_string(topic)}); }

    void hkRequestPermissions() override { record("hkRequestPermissions"); }
    void hkSyncMeasurements() override { record("hkSyncMeasurements"); }
    void hkCacheWorkouts() override { record("hkCacheWorkouts"); }
    void awSendAppContextWithExtras() override { record("awSendAppContextWithExtras"); }

    void hideFileNum() override {}
    bool refreshCurrentDateIfNeeded() override { return app_.refreshCurrentDateIfNeeded(); }
    bool refreshLocaleIfNeeded() override { return app_.refreshLocaleIfNeeded(); }
    void setRestoringGUI(bool restoring) override { app_.setRestoringGUI(restoring); }
    void saveNavState() override { app_.saveNavState(); }
    // The cast gives null both when there is no top menu and when that controller does not
    // implement the protocol, so the caller has to test the result.
    KVViewControllerProtocol* topMenuCtrl() override {
        return dynamic_cast<KVViewControllerProtocol*>(app_.topMenuCtrl());
    }
    void showHintText(const std::string& text, const gfx::Rect& frame, std::int32_t arrow,
                      std::int32_t seconds, std::int32_t color, bool red,
                      std::int32_t wrap) override {
        app_.showHintText(text, frame, arrow, seconds, color, red, wrap);
    }
    void hideOneliners() override { app_.hideOneliners(); }
    // A missing background counts as portrait here and as a clear colour in clrBgnd, so the home
    // screen can ask before a background exists.
    bool isBgndPortrait() const override {
        return app_.background() == nullptr || app_.background()->isBgndPortrait();
    }
    void initClrBgndForFile(std::int32_t orientation) override {
        app_.initClrBgndForFile(orientation);
    }
    gfx::Color clrBgnd() const override {
        return app_.background() != nullptr ? app_.background()->clrBgnd() : gfx::Color::clear();
    }

  private:
    void record(const std::string& name, std::vector<std::string> args = {}) {
        app_.placeholders().record(name, std::move(args));
    }
    // Records first, then pushes. The entry is named "show" and takes the screen's class name as
    // its argument: open("ToolsController", 200) records "show" with "ToolsController" and pushes
    // a placeholder with id 200.
    void open(const std::string& screen, int viewId = 0) {
        record("show", {screen});
        app_.addViewController(std::make_shared<KVPlaceholderController>(screen, viewId, ""));
    }

    MyApp& app_;
};

}  // namespace

std::unique_ptr<RootMenuController::Host> MyApp::makeHomeHost() {
    return std::make_unique<HomeHost>(*this);
}
