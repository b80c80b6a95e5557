/*
 * Plays a user's touches and typing against one window and reports whether each could be done. A
 * touch goes through landingPoint, which lays the window out, asks unreachable for a reason to
 * stop, turns the local point into a window point and hit-tests it; a Finger then goes down and up
 * there, and settle lets the program answer. Typing and the pickers skip the finger and call the
 * view's user methods. Failures end in refuse, which keeps the reason with a dump of the tree. The
 * loop and the window are held by reference and must outlive the driver.
 */
#include "Platform/ui/testing/Driver.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Finger.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace ui::testing {
namespace {

// How a refusal names a view, such as "Button 'save' tag 3"; an empty identifier or a tag of 0 is
// left out.
std::string name(View& v) {
    std::string n = v.typeName();
    if (!v.identifier().empty()) n += " '" + v.identifier() + "'";
    if (v.tag()) n += " tag " + std::to_string(v.tag());
    return n;
}

// Each UTF-8 character of the text.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        // Continuation bytes have the form 10xxxxxx, so they join the byte before them: "é" (C3
        // A9) comes out as one piece of two bytes. Since len starts at 1, the outer loop moves on
        // even over malformed text.
        while (i + len < text.size() &&
               (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) {
            ++len;
        }
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

Driver::Driver(fnd::ManualRunLoop& loop, Window& window) : loop_(loop), window_(window) {}

void Driver::settle() {
    // Posted work can change the layout and layout can post more work, so the two take turns. The
    // ten rounds are fixed: nothing checks whether work is left after the last.
    for (int i = 0; i < 10; ++i) {
        loop_.runUntilIdle();
        window_.layoutIfNeeded();
    }
}

bool Driver::rotate(InterfaceOrientation orientation) {
    auto& app = Application::shared();
    if (app.keyWindow() != &window_) return refuse("the window is not the key window");
    app.rotate(orientation);
    // The application may keep its orientation, so the answer is read back from it instead of
    // being taken for granted.
    if (app.interfaceOrientation() != orientation)
        return refuse("the screens do not turn to orientation " +
                      std::to_string(static_cast<int>(orientation)));
    settle();
    return true;
}

// Returns false so that callers can write "return refuse(...)" or "ok || refuse(...)". Success
// does not clear error_, so it means something only after an action has failed.
bool Driver::refuse(const std::string& why) {
    error_ = why + "\n" + dumpTree();
    return false;
}

// Hidden, transparent and untouchable are looked for on the view and its ancestors, each alpha
// judged by itself and not multiplied. The text names the view asked about even when an ancestor
// is the cause. Whether another view covers it is not looked at here; landingPoint does that.
std::string Driver::unreachable(View& view) {
    if (view.window() != &window_) return name(view) + " is not in the window";
    for (View* v = &view; v; v = v->superview()) {
        if (v->isHidden()) return name(view) + " is hidden";
        if (v->alpha() <= 0.01) return name(view) + " is transparent";
        if (!v->isUserInteractionEnabled()) return name(view) + " takes no touches";
    }
    // Only the view itself is asked whether it is enabled, not a control that may hold it.
    if (auto* c = dynamic_cast<Control*>(&view); c && !c->isEnabled()) {
        return name(view) + " is disabled";
    }
    return {};
}

std::optional<gfx::Point> Driver::landingPoint(View& view, gfx::Point local) {
    // The conversion and the hit test below read frames, so pending layout has to be done first.
    window_.layoutIfNeeded();
    if (auto why = unreachable(view); !why.empty()) {
        refuse(why);
        return std::nullopt;
    }
    const gfx::Point p = view.convertPointTo(local, nullptr);
    View* hit = window_.hitTest(p);
    // A hit on a subview counts as landing on the view, such as a label inside a cell.
    if (!hit || !hit->isDescendantOf(&view)) {
        refuse(name(view) + " is covered by " + (hit ? name(*hit) : std::string("nothing")));
        return std::nullopt;
    }
    return p;
}

// ---- Fingers

bool Driver::tapAt(View& view, gfx::Point local) {
    auto p = landingPoint(view, local);
    if (!p) return false;
    Finger finger;
    finger.down(window_, *p);
    finger.up(*p);
    settle();
    return true;
}

// The loop's clock is moved on while the finger is down, so timers of the hold can fire before it
// lifts; no real time is waited. It lifts at the same window point, even if the view has moved
// meanwhile.
bool Driver::longPress(View& view, gfx::Point local, double seconds) {
    auto p = landingPoint(view, local);
    if (!p) return false;
    Finger finger;
    finger.down(window_, *p);
    loop_.advance(seconds);
    finger.up(*p);
    settle();
    return true;
}

bool Driver::drag(View& view, gfx::Point from, gfx::Point to, int steps) {
    auto start = landingPoint(view, from);
    if (!start) return false;
    // Converted before the finger lands: once the content scrolls under it, the same local point
    // would give another window point. Only the start has to land on the view; the end may lie
    // outside it.
    const gfx::Point end = view.convertPointTo(to, nullptr);
    Finger finger;
    finger.down(window_, *start);
    // At least one step, which avoids a division by zero and gives a move before the finger lifts.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps from x 300 to x 180 the moves go to 276, 252, 228, 204 and 180.
        const double f = static_cast<double>(i) / steps;
        finger.move({start->x + (end.x - start->x) * f, start->y + (end.y - start->y) * f});
    }
    finger.up(end);
    settle();
    return true;
}

bool Driver::tap(Control& control) {
    return tapAt(control, control.bounds().center());
}

bool Driver::tapSegment(SegmentedControl& control, int index) {
    if (index < 0 || index >= control.numberOfSegments()) {
        return refuse(name(control) + " has no segment " + std::to_string(index));
    }
    if (!control.isEnabled(index)) return refuse(name(control) + " segment is disabled");
    gfx::Rect r = control.segmentFrame(index);
    // The segment's frame is measured from the control's corner, while tapAt takes the control's
    // own coordinates, so the origin of its bounds is added.
    return tapAt(control, {r.midX() + control.bounds().x, r.midY() + control.bounds().y});
}

bool Driver::tapAt(gfx::Point windowPoint) {
    window_.layoutIfNeeded();
    // No view is named here, so it is enough that something takes the touch.
    if (window_.hitTest(windowPoint) == nullptr) return refuse("Nothing takes a touch at that point");
    Finger finger;
    finger.down(window_, windowPoint);
    finger.up(windowPoint);
    settle();
    return true;
}

// Reports that the tap was made, not that the switch changed its value.
bool Driver::toggle(Switch& control) {
    return tap(control);
}

bool Driver::type(TextField& field, const std::string& text) {
    if (!field.isEditing()) {
        if (auto why = unreachable(field); !why.empty()) return refuse(why);
        if (!field.becomeFirstResponder()) return refuse(name(field) + " refused to edit");
    }
    // The end is measured again for each character, since a refused or altered one leaves another
    // length than expected. Positions count UTF-16 units, not bytes: after "é" the next character
    // goes in at 1, not 2. The answers of userReplace are not read, so refused characters still
    // end in true.
    for (const auto& c : characters(text)) field.userReplace({utf16Length(field.text()), 0}, c);
    settle();
    return true;
}

bool Driver::type(TextView& view, const std::string& text) {
    if (!view.isEditing()) {
        if (auto why = unreachable(view); !why.empty()) return refuse(why);
        if (!view.becomeFirstResponder()) return refuse(name(view) + " refused to edit");
    }
    // As for a text field, the end is found again before each character and refused ones do not
    // make the call fail.
    for (const auto& c : characters(text)) view.userReplace({utf16Length(view.text()), 0}, c);
    settle();
    return true;
}

bool Driver::replaceText(TextField& field, const std::string& text) {
    if (!field.isEditing()) {
        if (auto why = unreachable(field); !why.empty()) return refuse(why);
        if (!field.becomeFirstResponder()) return refuse(name(field) + " refused to edit");
    }
    // One replacement over the whole range, whose answer decides the result, unlike in type.
    // Settling comes before refuse so that the dumped tree shows the settled window.
    bool changed = field.userReplace({0, utf16Length(field.text())}, text);
    settle();
    return changed || refuse(name(field) + " refused the text");
}

bool Driver::returnKey(TextField& field) {
    // Does not focus the field by itself: one of the typing calls or a tap has to come first.
    if (!field.isEditing()) return refuse(name(field) + " is not being edited");
    field.userReturn();
    settle();
    return true;
}

bool Driver::endEditing() {
    bool ok = window_.endEditing();
    settle();
    return ok || refuse("a field refused to stop editing");
}

// Leaves no error when it returns nullptr; callers refuse in their own words.
TableViewCell* Driver::cellAt(TableView& table, const IndexPath& path) {
    window_.layoutIfNeeded();
    if (path.row < 0 || path.row >= table.numberOfRows(path.section)) return nullptr;
    // Scrolling without animation puts the row in place at once, and the layout after it brings in
    // the cell that cellForRow then looks up.
    table.scrollToRow(path, TableView::ScrollPosition::None, false);
    table.layoutIfNeeded();
    return table.cellForRow(path);
}

bool Driver::selectRow(TableView& table, const IndexPath& path) {
    if (auto why = unreachable(table); !why.empty()) return refuse(why);
    TableViewCell* cell = cellAt(table, path);
    if (!cell) {
        return refuse(name(table) + " has no row " + std::to_string(path.row) + " in section " +
                      std::to_string(path.section));
    }
    // A point of the row where the finger reaches the cell and no control in it.
    const gfx::Rect b = cell->bounds();
    // Tried from the middle outwards: in a cell 320 wide these are x 160, 80, 240, 32 and 288. A
    // point that is covered or lies on a control gives way to the next.
    for (double share : {0.5, 0.25, 0.75, 0.1, 0.9}) {
        const gfx::Point local{b.x + b.width * share, b.midY()};
        View* hit = window_.hitTest(cell->convertPointTo(local, nullptr));
        if (!hit || !hit->isDescendantOf(cell)) continue;
        bool onControl = false;
        // Ends at the cell because the hit was just found to be inside it; the cell itself is not
        // tested.
        for (View* v = hit; v != cell; v = v->superview())
            onControl |= dynamic_cast<Control*>(v) != nullptr;
        if (onControl) continue;
        // The tap is judged by this count growing, not by what is selected afterwards, which the
        // program may have changed while settling.
        const int before = table.userSelectionCount();
        // The row's answer may release the table (a full-screen screen shown in its place):
        // after the tap it is read only while its owner still holds it.
        const std::weak_ptr<View> held = table.sharedFromSuperview();
        if (!tapAt(*cell, local)) return false;
        // The table has gone as an answer to the tap, so there is no count left to read and the
        // tap passes as done.
        if (held.expired()) return true;
        return table.userSelectionCount() > before ||
               refuse(name(table) + " did not select the row");
    }
    return refuse(name(table) + " row " + std::to_string(path.row) + " is covered by controls");
}

bool Driver::swipeDelete(TableView& table, const IndexPath& path) {
    if (auto why = unreachable(table); !why.empty()) return refuse(why);
    TableViewCell* cell = cellAt(table, path);
    if (!cell) return refuse(name(table) + " has no such row");
    const gfx::Rect b = cell->bounds();
    // A swipe of 120 points to the left: in a cell 320 wide from x 300 to x 180. The confirmation
    // button showing up afterwards is the sign that the row can be deleted.
    if (!drag(*cell, {b.maxX() - 20, b.midY()}, {b.maxX() - 140, b.midY()})) return false;
    if (!table.deleteConfirmationButton()) return refuse(name(table) + " does not delete that row");
    return confirmDelete(table);
}

bool Driver::tapEditingControl(TableView& table, const IndexPath& path) {
    if (auto why = unreachable(table); !why.empty()) return refuse(why);
    if (!table.isEditing()) return refuse(name(table) + " is not being edited");
    TableViewCell* cell = cellAt(table, path);
    if (!cell) return refuse(name(table) + " has no such row");
    if (cell->editingStyle() == TableViewCell::EditingStyle::None)
        return refuse(name(table) + " row shows no delete or insert control");
    // Half the control's width in from the cell's left edge, which is the middle of the round
    // control.
    return tapAt(*cell, {TableViewCell::kEditingControlWidth / 2, cell->bounds().midY()});
}

bool Driver::confirmDelete(TableView& table) {
    Button* confirm = table.deleteConfirmationButton();
    if (!confirm) return refuse(name(table) + " shows no delete confirmation");
    return tap(*confirm);
}

bool Driver::moveRow(TableView& table, const IndexPath& from, const IndexPath& to) {
    if (auto why = unreachable(table); !why.empty()) return refuse(why);
    if (!table.isEditing()) return refuse(name(table) + " is not being edited");
    TableViewCell* cell = cellAt(table, from);
    // Only the row to move was scrolled into view. The target is just looked up, since scrolling
    // to it could push the first row out of reach.
    if (!cell || !table.cellForRow(to)) return refuse(name(table) + " does not show both rows");
    if (!cell->showsReorderControl()) return refuse(name(table) + " row has no reorder handle");
    const gfx::Rect b = cell->bounds();
    const gfx::Rect target = table.rectForRow(to);
    // drag takes points of the cell, so the target's middle goes from the table to the window and
    // on into the cell. With rows 44 high, moving row 0 onto row 2 of the same section drags from
    // y 22 to y 110; x stays on the handle.
    const gfx::Point drop = cell->convertPointFrom(
        table.convertPointTo({target.midX(), target.midY()}, nullptr), nullptr);
    const double handleX = b.maxX() - TableViewCell::kEditingControlWidth / 2;
    return drag(*cell, {handleX, b.midY()}, {handleX, drop.y});
}

bool Driver::pickRow(PickerView& picker, int row, int component) {
    if (auto why = unreachable(picker); !why.empty()) return refuse(why);
    // No finger turns the wheel: the picker is asked directly and its answer decides the result.
    bool ok = picker.userSelect(row, component);
    settle();
    return ok || refuse(name(picker) + " has no row " + std::to_string(row));
}

// What the picker makes of the date is not reported: once the picker is reachable the result is
// true.
bool Driver::pickDate(DatePicker& picker, fnd::AbsTime date) {
    if (auto why = unreachable(picker); !why.empty()) return refuse(why);
    if (picker.mode() == DatePicker::Mode::CountDownTimer) {
        picker.userPickCountDown(date);
    } else {
        picker.userPick(date);
    }
    settle();
    return true;
}

AlertController* Driver::alert() {
    AlertController* found = nullptr;
    // Each match replaces the one before, so the last alert in tree order wins: later subviews lie
    // above earlier ones.
    collect(window_, [&found](View& v) {
        if (auto* a = dynamic_cast<AlertController*>(v.viewController())) found = a;
    });
    return found;
}

bool Driver::answerAlert(const std::string& buttonTitle) {
    AlertController* a = alert();
    if (!a) return refuse("no alert is shown");
    int index = a->indexOfAction(buttonTitle);
    if (index < 0)
        return refuse("the alert \"" + a->alertTitle() + "\" has no button \"" + buttonTitle +
                      "\"");
    // Cast only once negative values are ruled out, as -1 would turn into a huge index.
    return answerAlert(static_cast<size_t>(index));
}

// A finger on the button where the alert draws it, scrolled into view first.
bool Driver::answerAlert(size_t index) {
    AlertController* a = alert();
    if (!a) return refuse("no alert is shown");
    const std::string title = a->alertTitle();
    // An alert without a presenting controller is refused too, even if its view is still found in
    // the window.
    if (index >= a->actions().size() || !a->presentingViewController())
        return refuse("the alert \"" + title + "\" has no button " + std::to_string(index));
    window_.layoutIfNeeded();
    const gfx::Rect row = a->actionFrame(index);
    // Has to come before the point is converted, because scrolling changes where the row lies in
    // the window.
    if (auto* box = dynamic_cast<ScrollView*>(&a->view())) box->scrollRectToVisible(row);
    const gfx::Point p = a->view().convertPointTo(row.center(), nullptr);
    // The alert draws its buttons itself, so the hit must be its own view; anything else there
    // covers the button.
    if (window_.hitTest(p) != &a->view())
        return refuse("the button \"" + a->actions()[index].title + "\" of the alert \"" + title +
                      "\" lies where no finger reaches it");
    Finger finger;
    finger.down(window_, p);
    finger.up(p);
    settle();
    return true;
}

bool Driver::clickLink(WebView& webView, const std::string& url,
                       std::optional<double> pageScrollY) {
    if (auto why = unreachable(webView); !why.empty()) return refuse(why);
    if (pageScrollY) {
        auto& scroll = webView.scrollView();
        // Set before the click, so that whatever answers it finds the page already scrolled; the
        // sideways offset is kept.
        scroll.setContentOffset({scroll.contentOffset().x, *pageScrollY});
    }
    // A link the delegate keeps is still a click the user made.
    webView.userClickLink(url);
    settle();
    return true;
}

void Driver::collect(View& root, const std::function<void(View&)>& visit) {
    visit(root);
    // A copy of the list, so a visitor that adds or removes subviews does not upset the loop.
    // Parents are visited before their children.
    auto subs = root.subviews();
    for (auto& s : subs) collect(*s, visit);
}

// The first match in tree order wins, though the walk still runs to its end.
View* Driver::find(const std::string& outletName) {
    View* found = nullptr;
    collect(window_, [&](View& v) {
        if (!found && v.identifier() == outletName) found = &v;
    });
    return found;
}

View* Driver::findByTag(int tag) {
    return window_.viewWithTag(tag);
}

std::string Driver::dumpTree() const {
    std::ostringstream out;
    // A std::function, since the lambda has to call itself by name.
    std::function<void(const View&, int)> dump = [&](const View& v, int depth) {
        gfx::Rect f = v.frame();
        out << std::string(depth * 2, ' ') << v.typeName();
        if (!v.identifier().empty()) out << " '" << v.identifier() << "'";
        if (v.tag()) out << " tag=" << v.tag();
        out << " (" << f.x << "," << f.y << " " << f.width << "x" << f.height << ")";
        if (v.isHidden()) out << " hidden";
        if (auto d = v.describe(); !d.empty()) out << " " << d;
        out << "\n";
        // A hidden view keeps its own line, but what it holds is left out.
        if (v.isHidden()) return;
        for (auto& s : v.subviews()) dump(*s, depth + 1);
    };
    dump(window_, 0);
    return out.str();
}

}  // namespace ui::testing
