#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Time.h"
#include "Platform/ui/IndexPath.h"
#include "Platform/ui/InterfaceOrientation.h"
#include "Platform/ui/View.h"

namespace fnd {
class ManualRunLoop;
}

namespace ui {

class AlertController;
class Control;
class DatePicker;
class PickerView;
class SegmentedControl;
class Switch;
class TableView;
class TableViewCell;
class TextField;
class TextView;
class WebView;
class Window;

namespace testing {

// Plays the user against a window on a manual run loop. Every action first checks that a user
// could do it (the view is shown, enabled and in the window), does it as the user's touch or
// typing would, then lets the run loop settle. A refused action returns false and leaves the
// reason, with the view tree, in lastError().
class Driver {
  public:
    Driver(fnd::ManualRunLoop& loop, Window& window);

    // Runs the posted work and lays the window out.
    void settle();
    const std::string& lastError() const { return error_; }

    // Turns the device; refused when the window is not the key window or its screens do not
    // turn to that orientation.
    bool rotate(InterfaceOrientation orientation);

    bool tap(Control& control);
    // ---- Fingers on any view (points in the view's own coordinates). The finger lands on
    // whatever lies at the point, which must be the view or one of its subviews.
    bool tapAt(View& view, gfx::Point local);
    // Held still for `seconds` of the run loop's clock, then lifted.
    bool longPress(View& view, gfx::Point local, double seconds = 1);
    // Lands at `from`, moves in `steps` even steps to `to` (where they were when it landed)
    // and is lifted there.
    bool drag(View& view, gfx::Point from, gfx::Point to, int steps = 5);

    bool tapSegment(SegmentedControl& control, int index);
    // A finger on that window point, whatever lies there (e.g. outside a popover).
    bool tapAt(gfx::Point windowPoint);
    bool toggle(Switch& control);
    // Focuses the field when needed, then types one character at a time at the end; a key the
    // field's keyboard lacks, or one its delegate refuses, leaves the text as it was.
    bool type(TextField& field, const std::string& text);
    bool type(TextView& view, const std::string& text);
    // Selects all the text and types the replacement at once.
    bool replaceText(TextField& field, const std::string& text);
    bool returnKey(TextField& field);
    bool endEditing();

    // ---- Tables, played with fingers as above.
    // Taps the row where no control of the cell lies.
    bool selectRow(TableView& table, const IndexPath& path);
    // Scrolls the row into view and returns its cell, or nullptr.
    TableViewCell* cellAt(TableView& table, const IndexPath& path);
    // Swipes the row to the left, then taps the delete confirmation.
    bool swipeDelete(TableView& table, const IndexPath& path);
    // While editing: taps the row's round control (a delete then waits to be confirmed).
    bool tapEditingControl(TableView& table, const IndexPath& path);
    // Taps the delete confirmation that is shown.
    bool confirmDelete(TableView& table);
    // While editing: drags the row by its reorder handle onto the row `to` (both in view).
    bool moveRow(TableView& table, const IndexPath& from, const IndexPath& to);
    bool pickRow(PickerView& picker, int row, int component = 0);
    bool pickDate(DatePicker& picker, fnd::AbsTime date);

    // The alert or sheet on top of the window, if any.
    AlertController* alert();
    bool answerAlert(const std::string& buttonTitle);
    bool answerAlert(size_t index);
    // With `pageScrollY`, the page was scrolled that far when the link was clicked, as the
    // display reports it.
    bool clickLink(WebView& webView, const std::string& url,
                   std::optional<double> pageScrollY = std::nullopt);

    // Search the window, presented screens included.
    View* find(const std::string& outletName);
    View* findByTag(int tag);
    template <class T>
    T* find(const std::string& outletName) {
        return dynamic_cast<T*>(find(outletName));
    }
    template <class T>
    std::vector<T*> findAll() {
        std::vector<T*> out;
        collect(window_, [&out](View& v) {
            if (auto* t = dynamic_cast<T*>(&v)) out.push_back(t);
        });
        return out;
    }

    // One line per shown view: type, name, tag, frame and what it shows.
    std::string dumpTree() const;

  private:
    bool refuse(const std::string& why);
    // Why a user could not reach the view, or empty.
    std::string unreachable(View& view);
    // The window point of `local` when a finger there lands on the view, else refuses.
    std::optional<gfx::Point> landingPoint(View& view, gfx::Point local);
    static void collect(View& root, const std::function<void(View&)>& visit);

    fnd::ManualRunLoop& loop_;
    Window& window_;
    std::string error_;
};

}  // namespace testing
}  // namespace ui
