// Keeping the edited set row above the keyboard or picker and its bar, putting the table back,
// and whether the table may scroll at all.
#include <cmath>
#include <cstdlib>

#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogScrolling.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/ui/KVGeometry.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"

namespace {

// The bar above the keyboard: OK is 37 points high.
constexpr double kScrollingOkHeight = 37;

}  // namespace

void ExLogMoveController::observeKeyboard(bool on) {
    if (!on) {
        keyboard_.stop();
        return;
    }
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Will, nullptr);
}

void ExLogMoveController::keyboardDidShow(double height) {
    // A height below 1 is ignored and the last usable one stays in force; 345.7 is kept as 345.
    if (height >= 1) kbdHeight_ = static_cast<int32_t>(height);
    if (session_->isSets()) scrollTblAboveKbd();
}

// A defH_ of 0 means that the frame has not been taken yet, and the scrolling methods do nothing
// until then. It is taken once only, because at a later layout the table may be raised and its
// frame no longer the resting one.
void ExLogMoveController::keepRestingFrame() {
    // The frame the table is laid out in on the screen, not the design's: taken at the first
    // layout in a window.
    if (!tbl || defH_ != 0 || !view().window()) return;
    gpsHrMakeBanner();
    defY_ = tbl->frame().y;
    defH_ = tbl->frame().height;
}

void ExLogMoveController::scrollTblAboveKbd() {
    scrollRowAboveKbd(pickedCell());
}

// Works out the lowest point that must stay visible, in the table's coordinates, and how far a
// table that cannot scroll should move up. Both go to scrollPointAboveKbd. Without a cell the
// point is 0.
void ExLogMoveController::scrollRowAboveKbd(ExLogWgtSetCell* cell) {
    if (!tbl || defH_ == 0) return;
    const double h = cell ? std::trunc(cell->contentView().bounds().height) : 0;
    const gfx::Point p =
        cell ? cell->contentView().convertPointTo({0, h}, tbl.get()) : gfx::Point{};
    // The next row is kept above the bar too when there is room: its fields can be tapped while
    // typing. A table that cannot scroll brings it up by moving up by that row as well.
    double kept = p.y;
    if (auto path = cell ? tbl->indexPathForCell(cell) : std::nullopt) {
        std::optional<double> nextBottom;
        // Only a row of the same section counts as the next one; after the last row there is no
        // nextBottom.
        if (path->row + 1 < tbl->numberOfRows(path->section))
            nextBottom = tbl->rectForRow({path->section, path->row + 1}).maxY();
        kept = ExLogScrolling::keptPoint(p.y - h, p.y, nextBottom, static_cast<int32_t>(defH_),
                                         kbdHeight_, ExLogScrolling::barHeight(kScrollingOkHeight));
    }
    bool anyTall = false;
    if (session_->isSupset()) {
        const int rows = tbl->numberOfRows(0);
        for (int r = 0; r < rows && r < session_->supsetStats().movesCount; ++r)
            anyTall = anyTall || std::trunc(tbl->rectForRow({0, r}).height) > 70;
    }
    const auto* window = view().window();
    const double windowHeight = window ? window->bounds().height : 0;
    int32_t by = ExLogScrolling::moveViewBy(h, anyTall, windowHeight, false);
    // If the row ends at 300 and the kept point is 360, the move grows by 60. A move of 0 stays 0.
    if (by != 0) by += static_cast<int32_t>(kept - p.y);
    scrollPointAboveKbd(kept, by);
}

void ExLogMoveController::scrollPointAboveKbd(double y, int32_t by) {
    if (!tbl || defH_ == 0) return;
    const double off = tbl->contentOffset().y;
    const auto s = ExLogScrolling::scrollPointAboveKbd(
        y, off, static_cast<int32_t>(defH_), kbdHeight_,
        ExLogScrolling::barHeight(kScrollingOkHeight), by, tbl->frame().y == defY_);
    // The new place is counted from the resting one, not from the present one, so repeated calls
    // do not add up: with defY_ 100 and moveUpBy 40 the table is at 60 each time.
    if (s.moveUpBy != 0) KVGeometry::moveView(tbl.get(), defH_, defY_, defY_ - s.moveUpBy);
    showBannerUnlessRaised();
    if (s.newOffset) tbl->setContentOffset({0, *s.newOffset}, true);
}

// Puts the frame back in any case, but the offset only when the table cannot scroll or its content
// fits. A long table that scrolls keeps the place the user is reading.
void ExLogMoveController::restoreOrigContentPos() {
    if (!tbl || defH_ == 0) return;
    if (tbl->contentOffset().y != 0) {
        // Adds up the header view, the section headers and the rows. A header of 44, one section
        // header of 20 and 5 rows of 60 make 364, which fits a defH_ of 400, so the table returns
        // to the top.
        double content =
            tbl->tableHeaderView() ? std::trunc(tbl->tableHeaderView()->frame().height) : 0;
        for (int s = 0; s < tbl->numberOfSections(); ++s) {
            content = std::trunc(content + tbl->sectionHeaderHeight());
            for (int r = 0; r < tbl->numberOfRows(s); ++r)
                content = std::trunc(content + tbl->rectForRow({s, r}).height);
        }
        if (!tbl->isScrollEnabled() || content <= defH_) tbl->setContentOffset({0, 0}, true);
    }
    KVGeometry::moveView(tbl.get(), defH_, defY_, defY_);
    showBannerUnlessRaised();
}

void ExLogMoveController::enableScrollingIfNeeded() {
    if (!tbl) return;
    // Gathers the measures as they are now and applies the result at once; an empty table gives a
    // first row height of 0.
    auto decide = [this] {
        ExLogScrolling::ScrollingInput in;
        in.hasPerformedBar = barHeader != nullptr;
        in.performedOn = swPerformed && swPerformed->isOn();
        in.supset = session_->isSupset();
        in.tableAtRest = tbl->frame().y == defY_;
        in.row0Height = tbl->numberOfRows(0) > 0 ? tbl->rectForRow({0, 0}).height : 0;
        if (auto* note = pane().footer() ? pane().footer()->noteButton() : nullptr)
            in.noteBottom = note->frame().y + note->frame().height;
        in.headerHeight = tbl->tableHeaderView() ? tbl->tableHeaderView()->frame().height : 0;
        const auto& m = session_->wmove();
        in.sets = m && m->sets ? static_cast<int64_t>(m->sets->size()) : 0;
        in.tableHeight = tbl->frame().height;
        const bool on = ExLogScrolling::scrollingEnabled(in);
        tbl->setScrollEnabled(on);
        // When the table cannot scroll there is no drag to wait for, so touches go to the row's
        // controls without delay.
        tbl->setDelaysContentTouches(on);
        return on;
    };
    // The first decision must come before the restore, which reads isScrollEnabled to choose
    // whether to reset the offset. The restore may move the table back to rest, and tableAtRest is
    // one of the inputs, so the decision is then made again.
    if (!decide()) {
        restoreOrigContentPos();
        decide();
    }
}
