#include "Platform/ui/display/DisplayInput.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Platform/ui/AlertController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Finger.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/ViewTreeWriter.h"

namespace ui {
namespace {

using nlohmann::json;

bool isNumber(const json& e, const char* key) {
    return e.contains(key) && e[key].is_number();
}

bool isId(const json& e) {
    return e.contains("view") && e["view"].is_number_integer();
}

bool isCount(const json& e, const char* key) {
    return e.contains(key) && e[key].is_number_integer() && e[key].get<long long>() >= 0;
}

// Whether the user could put a finger where the view is: it is shown and opaque enough, and
// every view around it takes touches. The view itself need not take them (a row's label): the
// finger then lands on what lies under it.
bool tappable(View& view) {
    if (view.isHidden() || view.alpha() <= 0.01) return false;
    for (View* v = view.superview(); v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0.01 || !v->isUserInteractionEnabled()) return false;
    }
    return true;
}

// Whether the user could reach the view itself: tappable, taking touches, enabled.
bool reachable(View& view) {
    if (!tappable(view) || !view.isUserInteractionEnabled()) return false;
    auto* control = dynamic_cast<Control*>(&view);
    return !control || control->isEnabled();
}

template <class T>
T* target(const json& e, Window& window, const ViewTreeWriter& ids) {
    View* v = ids.viewWithId(window, e["view"].get<long long>());
    auto* t = dynamic_cast<T*>(v);
    return t && reachable(*t) ? t : nullptr;
}

// A tap is a finger lifted where it landed, on whatever lies under it.
bool tap(gfx::Point p, Window& window) {
    Finger finger;
    return finger.down(window, p) && finger.up(p);
}

// The page shows its edits at once and may send the next one before the application's answer
// to the last (a delegate that refused or changed it) has come back. Such an edit names the text
// it was made on, and its range moves past the part where the application's text differs.
TextRange rebase(const std::string& before, const std::string& now, TextRange r) {
    if (before == now) return r;
    const auto a = icu::UnicodeString::fromUTF8(before);
    const auto b = icu::UnicodeString::fromUTF8(now);
    int32_t prefix = 0;
    while (prefix < a.length() && prefix < b.length() && a[prefix] == b[prefix]) ++prefix;
    int32_t suffix = 0;
    while (suffix < a.length() - prefix && suffix < b.length() - prefix &&
           a[a.length() - 1 - suffix] == b[b.length() - 1 - suffix]) {
        ++suffix;
    }
    const auto map = [&](size_t pos) -> size_t {
        if (pos <= static_cast<size_t>(prefix)) return pos;
        if (pos >= static_cast<size_t>(a.length() - suffix)) return pos - a.length() + b.length();
        return static_cast<size_t>(b.length() - suffix);
    };
    const size_t start = map(r.location);
    const size_t end = std::max(start, map(r.location + r.length));
    return {start, end - start};
}

bool typeText(const json& e, Window& window, const ViewTreeWriter& ids) {
    TextRange range{e["start"].get<size_t>(), e["length"].get<size_t>()};
    const auto text = e["text"].get<std::string>();
    View* v = ids.viewWithId(window, e["view"].get<long long>());
    if (!v || !reachable(*v)) return false;
    const bool based = e.contains("before");
    if (auto* field = dynamic_cast<TextField*>(v)) {
        if (!field->isEditing() && !field->becomeFirstResponder()) return false;
        if (based) range = rebase(e["before"].get<std::string>(), field->text(), range);
        return field->userReplace(range, text);
    }
    if (auto* view = dynamic_cast<TextView*>(v)) {
        if (!view->isEditing() && !view->becomeFirstResponder()) return false;
        if (based) range = rebase(e["before"].get<std::string>(), view->text(), range);
        return view->userReplace(range, text);
    }
    return false;
}

// The alert or sheet shown on top of the window, if any (presented, or in a popover).
AlertController* shownAlert(View& view) {
    for (auto it = view.subviews().rbegin(); it != view.subviews().rend(); ++it) {
        if ((*it)->isHidden()) continue;
        if (auto* alert = dynamic_cast<AlertController*>((*it)->viewController())) return alert;
        if (auto* alert = shownAlert(**it)) return alert;
    }
    return nullptr;
}

// A finger on the button of that title where the alert draws it, scrolled into view first as
// the user would.
bool answerAlert(const std::string& title, Window& window) {
    AlertController* alert = shownAlert(window);
    if (!alert) return false;
    const int index = alert->indexOfAction(title);
    if (index < 0) return false;
    window.layoutIfNeeded();
    const gfx::Rect row = alert->actionFrame(static_cast<size_t>(index));
    if (auto* box = dynamic_cast<ScrollView*>(&alert->view())) box->scrollRectToVisible(row);
    return tap(alert->view().convertPointTo(row.center(), nullptr), window);
}

// A wheel turned over a picker turns the picker's wheel under the pointer by a row.
template <class Picker>
bool turn(Picker& picker, const json& e) {
    if (!isNumber(e, "x") || !isNumber(e, "y")) return false;
    const double dy = e["dy"].get<double>();
    if (dy == 0) return false;
    const gfx::Point p = picker.convertPointFrom({e["x"].get<double>(), e["y"].get<double>()}, nullptr);
    const int component = picker.componentAt(p.x);
    return component >= 0 && picker.userStep(component, dy > 0 ? 1 : -1);
}

bool scroll(const json& e, Window& window, const ViewTreeWriter& ids) {
    View* v = ids.viewWithId(window, e["view"].get<long long>());
    if (!v || !reachable(*v)) return false;
    if (auto* picker = dynamic_cast<PickerView*>(v)) return turn(*picker, e);
    if (auto* picker = dynamic_cast<DatePicker*>(v)) return turn(*picker, e);
    for (; v; v = v->superview()) {
        auto* s = dynamic_cast<ScrollView*>(v);
        if (s && s->isScrollEnabled()) {
            s->userScroll(e["dx"].get<double>(), e["dy"].get<double>());
            return true;
        }
    }
    return false;
}

// ---- Fingers: the page's pointer, phase by phase

bool isPhase(const json& e) {
    if (!e.contains("phase") || !e["phase"].is_string()) return false;
    const auto phase = e["phase"].get<std::string>();
    return phase == "began" || phase == "moved" || phase == "ended" || phase == "cancelled";
}

// The page has one pointer; it stays down between events.
Finger& pagePointer() {
    static Finger finger;
    return finger;
}

bool playTouch(const json& e, Window& window) {
    Finger& finger = pagePointer();
    // A finger that landed on a window no longer shown is forgotten.
    if (finger.isDown() && finger.window() != &window) finger = Finger();
    const gfx::Point p{e["x"].get<double>(), e["y"].get<double>()};
    const auto phase = e["phase"].get<std::string>();
    if (phase == "began") return finger.down(window, p);
    if (phase == "moved") return finger.move(p);
    if (phase == "ended") return finger.up(p);
    return finger.cancel();
}

// An incoming address: a scheme of letters, digits, "+", "-" or "." and something after it.
bool isIncomingAddress(const json& e) {
    constexpr size_t kLongest = 4096;
    if (!e.contains("url") || !e["url"].is_string()) return false;
    const auto url = e["url"].get<std::string>();
    const auto colon = url.find(':');
    if (url.size() > kLongest || colon == std::string::npos || colon == 0 ||
        colon + 1 == url.size() || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return false;
    }
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

bool DisplayInput::isWellFormed(const json& e) {
    if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) return false;
    const auto type = e["type"].get<std::string>();
    if (type == "tap") return isId(e) || (isNumber(e, "x") && isNumber(e, "y"));
    if (type == "touch") return isPhase(e) && isNumber(e, "x") && isNumber(e, "y");
    if (type == "text")
        return isId(e) && isCount(e, "start") && isCount(e, "length") && e.contains("text") &&
               e["text"].is_string() && (!e.contains("before") || e["before"].is_string());
    if (type == "return") return isId(e);
    if (type == "answer") return e.contains("title") && e["title"].is_string();
    if (type == "endEditing") return true;
    if (type == "pick") return isId(e) && isCount(e, "component") && isCount(e, "row");
    if (type == "date") return isId(e) && isNumber(e, "date");
    if (type == "scroll") return isId(e) && isNumber(e, "dx") && isNumber(e, "dy");
    if (type == "link")
        return isId(e) && e.contains("url") && e["url"].is_string() &&
               (!e.contains("scrollY") || (isNumber(e, "scrollY") && e["scrollY"] >= 0 &&
                                           std::isfinite(e["scrollY"].get<double>())));
    if (type == "url") return isIncomingAddress(e);
    if (type == "device")
        return e.contains("feed") && e["feed"].is_string() && e.contains("action") &&
               e["action"].is_string();
    if (type == "rotate") {
        if (!e.contains("orientation") || !e["orientation"].is_number_integer()) return false;
        const int o = e["orientation"].get<int>();
        return o >= 1 && o <= 4;
    }
    return false;
}

bool DisplayInput::apply(const json& e, Window& window, const ViewTreeWriter& ids) {
    if (!isWellFormed(e)) return false;
    const auto type = e["type"].get<std::string>();
    if (type == "tap") {
        if (!isId(e)) return tap({e["x"].get<double>(), e["y"].get<double>()}, window);
        View* v = ids.viewWithId(window, e["view"].get<long long>());
        if (!v || !tappable(*v)) return false;
        auto* control = dynamic_cast<Control*>(v);
        if (control && !control->isEnabled()) return false;
        window.layoutIfNeeded();
        return tap(v->convertPointTo(v->bounds().center(), nullptr), window);
    }
    if (type == "touch") return playTouch(e, window);
    if (type == "answer") return answerAlert(e["title"].get<std::string>(), window);
    if (type == "text") return typeText(e, window, ids);
    if (type == "return") {
        auto* field = target<TextField>(e, window, ids);
        return field && field->isEditing() && field->userReturn();
    }
    if (type == "endEditing") return window.endEditing();
    if (type == "pick") {
        auto* picker = target<PickerView>(e, window, ids);
        return picker && picker->userSelect(e["row"].get<int>(), e["component"].get<int>());
    }
    if (type == "date") {
        auto* picker = target<DatePicker>(e, window, ids);
        if (!picker) return false;
        if (picker->mode() == DatePicker::Mode::CountDownTimer) {
            picker->userPickCountDown(e["date"].get<double>());
        } else {
            picker->userPick(e["date"].get<double>());
        }
        return true;
    }
    if (type == "scroll") return scroll(e, window, ids);
    if (type == "link") {
        auto* web = target<WebView>(e, window, ids);
        if (!web) return false;
        // The browser scrolls the page itself; the web view learns where it was at the click.
        if (e.contains("scrollY")) {
            auto& scroll = web->scrollView();
            scroll.setContentOffset({scroll.contentOffset().x, e["scrollY"].get<double>()});
        }
        web->userClickLink(e["url"].get<std::string>());
        return true;
    }
    if (type == "url") return Application::shared().handleURL(e["url"].get<std::string>());
    if (type == "rotate") {
        Application::shared().rotate(
            static_cast<InterfaceOrientation>(e["orientation"].get<int>()));
        return true;
    }
    return false;
}

}  // namespace ui
