#pragma once

#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/measure/MsrHistoryHeader.h"
#include "Classes/measure/MsrLogCompareLogic.h"
#include "Classes/ui/KVCompareScreen.h"

namespace ui {
class Button;
}  // namespace ui

// One measurement's recent values compared with other users' (layout "LogCmp"): the header
// with the name, the compared gender and age range, the units and sides switches and the
// user's own gender and age (which open the basic data dialog), and the comparison page below.
// The statistics are downloaded first when the cache lacks them. Its rules are
// MsrLogCompareLogic's.
class MsrLogCompareController : public KVCompareScreen {
  public:
    // Tags of the header's controls.
    static constexpr int kTagName = 21, kTagGndrAge = 22, kTagGndrAgeDescr = 23, kTagUnits = 2,
                         kTagSides = 3, kTagMyData = 4, kTagMyDataCaption = 5, kTagMyGender = 6,
                         kTagMyAge = 7;

    // `side` 0 left, 1 average, 2 right.
    MsrLogCompareController(const KVScreenContext& context, int msrIdn, int side);
    ~MsrLogCompareController() override;

    MsrLogCompareLogic& logic() { return logic_; }
    // 0 imperial, 1 metric.
    void setSelectedUnits(int units);
    ui::Button* editButton() const { return nav_.editButton(); }

    bool shouldAutorotate() const override { return true; }

    void switchSideAction(int segment);

  private:
    CmpChoice& choice() override { return logic_.choice(); }
    void buildHeaderControls() override;
    bool needDownload() override;
    void download() override;
    bool openStats() override { return logic_.openFile(); }
    std::string pageHtml() override;
    void toggleMore() override { logic_.toggleMore(); }
    void takeUnits(int units) override { logic_.setSelectedUnits(units); }
    void enableControls(bool enabled) override;

    MsrLogCompareLogic logic_;
    MsrHistoryHeader nav_;
};
