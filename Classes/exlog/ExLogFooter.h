#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/exlog/ExLogLinks.h"
#include "Platform/ui/WebViewDelegate.h"

class CDay;
class WMove;
namespace ui {
class Button;
class ImageView;
class Label;
class SegmentedControl;
class TableView;
class View;
class WebView;
}  // namespace ui

// The pane under the set rows of the log screen: a planned move shows its reminder page or its
// history (a web page), a performed move and the start and end pages its notes (a button).
// The footer view is loaded from "MoveFtrNotPerf" or "MoveFtr" and rebuilt only when its kind
// changes; the two pages are built once per footer build and kept while segments change.
class ExLogFooter : public ui::WebViewDelegate {
  public:
    // What the screen shows now.
    struct Page {
        bool startOrEnd = false;
        bool inWorkout = false;
        bool loggedDay = false;
        bool performed = false;
        bool supset = false;
        std::shared_ptr<WMove> move;
        std::vector<std::shared_ptr<WMove>> supsetMoves;
        const CDay* logged = nullptr;
        const CDay* routine = nullptr;
        // The routine followed plans performance: a planned move stands beside the logs.
        bool routinePlansPerformance = false;
        double windowWidth = 320;
    };

    // `history`: the screen's history of the shown exercises, which the history page draws.
    ExLogFooter(const KVScreenContext& context, ExLogHistory& history,
                std::function<void(const ExLogLinks::Pane&)> onLink);

    void showTableFooter(ui::TableView& table, const Page& page);
    void showNotes(const Page& page);
    // Drops the history page (its list grew) so that the next showNotes draws it again.
    void dropHistoryPage() { htmlHist_.clear(); }
    void dropPages();

    int kind() const { return kind_; }
    ExLogHistory& history() { return history_; }
    // The list the history page of the shown move was drawn from.
    std::shared_ptr<ExLogHistory::Moves> drawnHistory() const { return drawnHistory_; }
    ui::SegmentedControl* noteType() const { return sgmNoteType_.get(); }
    ui::WebView* page() const { return webRem_.get(); }
    ui::Button* noteButton() const { return btnNoteText_.get(); }
    ui::Label* noteHeader() const { return lblNoteHdr_.get(); }
    ui::Label* cannotLabel() const { return lblNoteCannot_.get(); }
    // The earlier notes of the shown move's exercise, read once.
    const std::vector<DatedVals>& oldNotes(const Page& page);
    std::function<void()> onNoteTypeChange;
    // The note button and its help button.
    std::function<void()> onNoteButton, onNoteHelp;

    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;

  private:
    std::string reminderPage(const Page& page);
    std::string historyPage(const Page& page);
    std::string historyTable(const Page& page, const WMove& move, bool withCopy);
    int64_t historyDepth(const WMove& move) const;
    void releaseControls();
    void styleNoteButton(ui::Button& button) const;

    KVScreenContext ctx_;
    std::function<void(const ExLogLinks::Pane&)> onLink_;
    int kind_ = -1;
    std::string label0_, label1_;
    std::string htmlInfo_, htmlHist_;
    ExLogHistory& history_;
    std::shared_ptr<ExLogHistory::Moves> drawnHistory_;
    std::optional<std::vector<DatedVals>> oldNotes_;
    int32_t oldNotesIdn_ = 0;
    std::shared_ptr<ui::View> viewFtr_, vNoteTypeUnder_;
    std::shared_ptr<ui::SegmentedControl> sgmNoteType_;
    std::shared_ptr<ui::Button> btnNoteHlp_, btnNoteText_;
    std::shared_ptr<ui::Label> lblNoteHdr_, lblNoteCannot_;
    std::shared_ptr<ui::ImageView> imvRemBgnd_;
    std::shared_ptr<ui::WebView> webRem_;
};
