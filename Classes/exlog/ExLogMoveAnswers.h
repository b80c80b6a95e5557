#pragma once

#include <cstdint>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogWeightRun.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"

class ExLogPage;
class ExLogTableHeader;
namespace ui {
class Label;
class Switch;
class ViewController;
}  // namespace ui

// The questions of the log screen and their answers, by tag: deleting the shown move, leaving
// during a workout, the weight unit, a typed weight for the following sets of its run, and the
// handing on of the answers to the questions its collaborators ask through the screen.
class ExLogMoveAnswers : public QZAlertManageDelegate {
  public:
    // What the answers ask of their screen.
    struct Screen {
        // The log screen: its editing ends before an alert's answer; sheets show over it.
        ui::ViewController* owner = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    static constexpr std::int64_t kTagDelete = 3;
    static constexpr std::int64_t kTagBack = 11;
    static constexpr std::int64_t kTagWeightRun = 15;

    // `updating`: the screen's flag of filling its own controls.
    ExLogMoveAnswers(const KVScreenContext& context, ExLogSession& session,
                     ExLogTableHeader& header, bool& updating, Screen screen);
    ExLogMoveAnswers(const ExLogMoveAnswers&) = delete;
    ExLogMoveAnswers& operator=(const ExLogMoveAnswers&) = delete;

    // Asks whether to take the shown move out of the log.
    void askDelete();
    // In a workout on a move, asks whether to leave or go to the previous exercise; false when
    // the screen may go at once.
    bool askBeforeLeaving();
    // Asks, 0.1 s later, whether the typed weight goes to the following sets of its run too.
    void offerWeightRun(const ExLogWeightRun& run, const std::string& typed);

    void alertView(QZAlertManage& alert, std::int64_t clickedButtonAtIndex) override;
    void actionSheet(QZAlertManage& sheet, std::int64_t clickedButtonAtIndex) override;

  private:
    void answerDelete(bool yes);
    void answerUnits(bool yes);

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogTableHeader& header_;
    bool& updating_;
    Screen screen_;
    ExLogWeightRun weightRun_;
    fnd::Lifetime life_;
};
