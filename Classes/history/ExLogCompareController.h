#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/history/ExLogCompareModel.h"
#include "Classes/ui/KVCompareScreen.h"

class Exercise;

namespace ui {
class SegmentedControl;
}  // namespace ui

// The current exercise's statistic compared with other users' (layout "LogCmp"): the header
// with the statistic, the compared gender and age range, the unit switch and the user's own
// gender and age (which open the basic data dialog), and the comparison page below. The
// statistics are downloaded first when the cache lacks them. Its rules are ExLogCompareModel's.
class ExLogCompareController : public KVCompareScreen {
  public:
    // Tags of the header's controls.
    static constexpr int kTagGndrAge = 21, kTagGndrAgeDescr = 22, kTagUnits = 2, kTagStats = 7,
                         kTagStatsDescr = 9, kTagMyData = 10, kTagMyDataCaption = 11,
                         kTagMyGender = 12, kTagMyAge = 13;

    ExLogCompareController(const KVScreenContext& context, std::shared_ptr<Exercise> exercise);
    ~ExLogCompareController() override;

    ExLogCompareModel& model() { return model_; }
    void setSelectedUnits(int units);
    ui::SegmentedControl* modeSwitch() const { return sgmView_.get(); }

    void sgmViewAction(int segment);

  private:
    CmpChoice& choice() override { return model_.choice(); }
    void buildHeaderControls() override;
    bool needDownload() override;
    void download() override;
    bool openStats() override { return model_.openFile(); }
    std::string pageHtml() override;
    void toggleMore() override { model_.toggleMore(); }
    void takeUnits(int units) override { model_.setSelectedUnits(units); }
    void enableControls(bool enabled) override;
    std::vector<std::string> fieldRows(int tag) override;
    int fieldRow(int tag) override;
    void pickFieldRow(int tag, int row) override;
    void didBeginPicking() override { showStatsType(); }
    void didPick() override;

    void buildNavigationBar();
    void showStatsType();
    void showUnits();

    std::shared_ptr<Exercise> exercise_;
    ExLogCompareModel model_;
    std::shared_ptr<ui::SegmentedControl> sgmView_;
};
