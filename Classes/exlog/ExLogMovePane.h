#pragma once

#include <cstdint>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogFooter.h"
#include "Platform/foundation/Lifetime.h"

class ExLogHistory;
class ExLogPage;
class ExLogSession;
class KVMessageDelegate;
class QZAlertManageDelegate;
class WMove;
namespace fnd {
class Timer;
}
namespace ui {
class Label;
class TableView;
class ViewController;
}  // namespace ui

// The pane under the set rows of the log screen and the one-repetition-maximum line beside the
// performed switch: the page the pane shows for the shown move, what its links do, the note
// editor it opens and the reminder it deletes.
class ExLogMovePane {
  public:
    // What the pane asks of its screen.
    struct Screen {
        // The log screen: it presents the note editor, and answers the pane's questions and
        // dialogs.
        ui::ViewController* owner = nullptr;
        QZAlertManageDelegate* answers = nullptr;
        KVMessageDelegate* dialogs = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    // The question about deleting the shown move's reminder, answered by the screen.
    static constexpr std::int64_t kTagDeleteRem = 9;

    // `history`: the screen's history of the shown exercises; `updating`: the screen's flag of
    // filling its own controls.
    ExLogMovePane(const KVScreenContext& context, ExLogSession& session, ExLogHistory& history,
                  bool& updating, Screen screen);
    ~ExLogMovePane();
    ExLogMovePane(const ExLogMovePane&) = delete;
    ExLogMovePane& operator=(const ExLogMovePane&) = delete;

    ExLogFooter* footer() const { return footer_.get(); }
    // The pane under the table's rows for the shown page.
    void show(ui::TableView& table);
    // The notes drawn again after they changed.
    void showNotesAgain();
    void dropPages();
    void showOrm();
    // Redraws the one-repetition-maximum line 0.5 s after a typed or picked value.
    void showOrmLater();
    // The note-type control is shown on its reminder segment.
    bool reminderSelected() const;
    void editNote();
    void noteHelp();
    void askDeleteReminder();

  private:
    ExLogFooter::Page page() const;
    void link(const ExLogLinks::Pane& link);

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogHistory& history_;
    bool& updating_;
    Screen screen_;
    std::unique_ptr<ExLogFooter> footer_;
    double ormMax_ = 0;
    const WMove* ormMove_ = nullptr;
    std::shared_ptr<fnd::Timer> ormTimer_;
    fnd::Lifetime life_;
};
