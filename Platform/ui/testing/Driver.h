#pragma once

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
    bool tapSegment(SegmentedControl& control, int index);
    bool toggle(Switch& control);
    // Focuses the field when needed, then types one character at a time at the end.
    bool type(TextField& field, const std::string& text);
    bool type(TextView& view, const std::string& text);
    // Selects all the text and types the replacement at once.
    bool replaceText(TextField& field, const std::string& text);
    bool returnKey(TextField& field);
    bool endEditing();

    bool selectRow(TableView& table, const IndexPath& path);
    // Scrolls the row into view and returns its cell, or nullptr.
    TableViewCell* cellAt(TableView& table, const IndexPath& path);
    bool swipeDelete(TableView& table, const IndexPath& path);
    bool moveRow(TableView& table, const IndexPath& from, const IndexPath& to);
    bool pickRow(PickerView& picker, int row, int component = 0);
    bool pickDate(DatePicker& picker, fnd::AbsTime date);

    // The alert or sheet on top of the window, if any.
    AlertController* alert();
    bool answerAlert(const std::string& buttonTitle);
    bool answerAlert(size_t index);
    bool clickLink(WebView& webView, const std::string& url);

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
    bool touch(View& view, gfx::Point local);
    static void collect(View& root, const std::function<void(View&)>& visit);

    fnd::ManualRunLoop& loop_;
    Window& window_;
    std::string error_;
};

}  // namespace testing
}  // namespace ui
