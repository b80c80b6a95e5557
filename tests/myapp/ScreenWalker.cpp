#include "tests/myapp/ScreenWalker.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <typeinfo>

#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/ui/ActivityIndicatorView.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/Toolbar.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace {

// Names of buttons not to tap: they delete or replace data, or leave the program; a timer
// started from the top bar would run on over every screen walked after it; a new user file
// would leave every state walked after it empty.
constexpr const char* kSkipped[] = {
    "del",        "trash",   "remove",  "clear", "reset", "erase",   "logout",   "signout",
    "disconnect", "restore", "replace", "quit",  "exit",  "tmstart", "new file", "newfile"};
constexpr size_t kRowSections = 4;
// Pages of a list read below the first, the last of them at its end.
constexpr int kScrollPages = 6;
// Seconds after a state is reached that the texts shown for a while (hints) are looked for.
constexpr double kTransientSeconds = 4;
// Reads of the texts that come late, at most, in a state: a clock's words change each minute.
constexpr int kLateReads = 3;
// Rows of a section tapped at most, looking for the kinds of screens they open.
constexpr int kRowsPerSection = 12;
// Seconds a search or a wait shown with a spinner is given to end.
constexpr int kSpinnerSeconds = 12;

std::string typeName(const ui::ViewController& c) {
    int status = 0;
    char* plain = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : typeid(c).name();
    std::free(plain);
    return name;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A name without its figures: a bar's clock or count changes while the state stays.
std::string withoutDigits(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }),
            s.end());
    return s;
}

ui::NavigationController* navigationOf(ui::ViewController* c) {
    if (!c) return nullptr;
    if (auto* nav = dynamic_cast<ui::NavigationController*>(c)) return nav;
    for (const auto& child : c->childViewControllers()) {
        if (auto* nav = navigationOf(child.get())) return nav;
    }
    return nullptr;
}

bool shown(ui::View& v) {
    for (ui::View* p = &v; p; p = p->superview()) {
        if (p->isHidden() || p->alpha() <= 0.01) return false;
    }
    return true;
}

// Whether a finger at the view's centre lands on it.
bool reachable(ui::Window& window, ui::View& v) {
    if (!shown(v) || v.frame().width < 1 || v.frame().height < 1) return false;
    const gfx::Rect r = v.superview()->convertRectTo(v.frame(), nullptr);
    ui::View* hit = window.hitTest(r.center());
    return hit && hit->isDescendantOf(&v);
}

bool inCell(const ui::View& v) {
    for (const ui::View* p = &v; p; p = p->superview())
        if (dynamic_cast<const ui::TableViewCell*>(p)) return true;
    return false;
}

bool inWebView(const ui::View& v) {
    for (const ui::View* p = &v; p; p = p->superview())
        if (dynamic_cast<const ui::WebView*>(p)) return true;
    return false;
}

// What the views over the screens that no screen owns (hint bubbles, menus) show now.
std::string overWindow(ui::Window& window) {
    std::string out;
    for (const auto& v : window.subviews()) {
        if (v->isHidden() || v->alpha() <= 0.01 || v->viewController()) continue;
        out += v->typeName() + v->describe() + "|";
    }
    return out;
}

std::string buttonName(const ui::Button& b) {
    return b.identifier().empty() ? b.currentTitle() : b.identifier();
}

// Calls `f` on each shown view under `v`, `v` included.
void eachShown(ui::View& v, const std::function<void(ui::View&)>& f) {
    if (v.isHidden() || v.alpha() <= 0.01) return;
    f(v);
    for (const auto& sub : std::vector(v.subviews())) eachShown(*sub, f);
}

// The words shown, without their figures: what the window shows over the screens, what is
// presented, and the texts of the shown labels and buttons.
std::string shownTexts(ui::Window& window) {
    std::string out = overWindow(window);
    for (auto* c = window.rootViewController(); c && c->presentedViewController();) {
        c = c->presentedViewController();
        out += typeName(*c) + "|";
    }
    eachShown(window, [&](ui::View& v) {
        if (auto* label = dynamic_cast<ui::Label*>(&v)) out += withoutDigits(label->text()) + "|";
        if (auto* b = dynamic_cast<ui::Button*>(&v)) out += withoutDigits(b->currentTitle()) + "|";
    });
    return out;
}

}  // namespace

ScreenWalker::ScreenWalker(fnd::ManualRunLoop& loop, ui::testing::Driver& driver,
                           ui::Window& window, const ui::testing::LayoutCheck& check,
                           std::function<void()> home)
    : loop_(loop), driver_(driver), window_(window), check_(check), home_(std::move(home)) {}

std::vector<ScreenWalker::Visit> ScreenWalker::walk(int depth) {
    std::vector<std::string> path;
    explore(depth, path);
    return std::move(visits_);
}

std::vector<ScreenWalker::Visit> ScreenWalker::walkFrom(const std::vector<std::string>& path,
                                                        int depth, bool again) {
    if (again) seen_.clear();
    visits_.clear();
    home_();
    driver_.settle();
    trail_.clear();
    std::vector<std::string> walked;
    for (const auto& key : path) {
        trail_.push_back(spot().signature);
        // A hint shown over the screen may lie over the button for a few seconds.
        if (!tapKey(key)) {
            loop_.advance(kTransientSeconds);
            driver_.settle();
            if (!tapKey(key)) return {};
        }
        walked.push_back(key);
    }
    explore(depth, walked);
    trail_.clear();
    return std::move(visits_);
}

bool ScreenWalker::reach(const std::string& path) {
    home_();
    driver_.settle();
    if (path == "home") return true;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find(" > ", at);
        if (end == std::string::npos) end = path.size();
        const std::string key = path.substr(at, end - at);
        // A hint shown over the screen may lie over the button for a few seconds.
        if (!tapKey(key)) {
            loop_.advance(kTransientSeconds);
            driver_.settle();
            if (!tapKey(key)) return false;
        }
        at = end + 3;
    }
    return true;
}

void ScreenWalker::readHidden(std::vector<ui::testing::LayoutFinding>& findings) {
    const auto add = [&](std::vector<ui::testing::LayoutFinding> more) {
        for (auto& f : more) findings.push_back(std::move(f));
    };
    // The texts shown for a while, read at each change of what lies over the screens; then,
    // a second at a time, the texts that come late, read at each change of what shows.
    std::string over = overWindow(window_);
    for (double waited = 0; waited < kTransientSeconds; waited += 0.5) {
        loop_.advance(0.5);
        const std::string now = overWindow(window_);
        if (now == over) continue;
        over = now;
        driver_.settle();
        add(check_.run(window_));
    }
    std::string texts = shownTexts(window_);
    int lateReads = 0;
    for (double waited = kTransientSeconds; waited < lateSeconds_ && lateReads < kLateReads;
         waited += 1) {
        loop_.advance(1);
        const std::string now = shownTexts(window_);
        if (now == texts) continue;
        texts = now;
        ++lateReads;
        driver_.settle();
        add(check_.run(window_));
    }
    // The lists, a page at a time.
    std::vector<ui::ScrollView*> lists;
    eachShown(window_, [&](ui::View& v) {
        auto* scroll = dynamic_cast<ui::ScrollView*>(&v);
        if (!scroll || !scroll->isScrollEnabled() || inWebView(v)) return;
        const double page = scroll->bounds().height;
        if (page >= 40 && scroll->contentSize().height > page + 1 && reachable(window_, v))
            lists.push_back(scroll);
    });
    for (auto* list : lists) {
        const gfx::Point start = list->contentOffset();
        const gfx::EdgeInsets& in = list->contentInset();
        const double page = list->bounds().height - in.top - in.bottom;
        const double end = list->contentSize().height + in.bottom - list->bounds().height;
        for (int n = 1; n <= kScrollPages && page > 20; ++n) {
            const double y = n == kScrollPages ? end : std::min(end, start.y + n * (page - 20));
            list->setContentOffset({start.x, y}, false);
            driver_.settle();
            add(check_.run(window_));
            if (y >= end) break;
        }
        list->setContentOffset(start, false);
        driver_.settle();
    }
}

void ScreenWalker::readTurned(std::string path) {
    auto& app = ui::Application::shared();
    const ui::InterfaceOrientation held = app.interfaceOrientation();
    const ui::InterfaceOrientation other = ui::isLandscape(held)
                                               ? ui::InterfaceOrientation::Portrait
                                               : ui::InterfaceOrientation::LandscapeLeft;
    // A screen that does not turn is read as it stands, the device held as it was.
    if (!driver_.rotate(other)) {
        ui::Device::setOrientation(held);
        return;
    }
    letFinish();
    visits_.push_back({path + " > turned", check_.run(window_)});
    driver_.rotate(held);
    letFinish();
    visits_.push_back({path + " > turned > turned back", check_.run(window_)});
}

bool ScreenWalker::skipped(const std::string& name) const {
    const auto has = [](const std::string& text) {
        const std::string l = lower(text);
        return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                           [&](const char* word) { return l.find(word) != std::string::npos; });
    };
    return has(name) || (english_ && has(english_(name)));
}

ScreenWalker::Spot ScreenWalker::spot() const {
    Spot s;
    std::string signature;
    std::string kind;
    const auto both = [&](const std::string& part) {
        signature += part;
        kind += part;
    };
    if (auto* nav = navigationOf(window_.rootViewController())) {
        for (const auto& c : nav->viewControllers()) s.stack.push_back(c.get());
        if (auto* top = nav->topViewController()) both(typeName(*top));
    }
    for (auto* c = window_.rootViewController(); c && c->presentedViewController();) {
        c = c->presentedViewController();
        s.presented.push_back(c);
        both(" + " + typeName(*c));
        if (auto* alert = dynamic_cast<ui::AlertController*>(c)) {
            signature += " \"" + alert->alertTitle() + "\"";
            kind += " (" + std::to_string(alert->actions().size()) + ")";
        }
    }
    // Views over the screens: menus and the catchers of the taps beside them, with the named
    // views they show (a message a menu shows below itself is a state of its own).
    for (const auto& v : window_.subviews()) {
        if (v->isHidden() || v->alpha() <= 0.01 || v->viewController()) continue;
        if (v->frame().width < 1 || v->frame().height < 1 || !v->isUserInteractionEnabled())
            continue;
        if (dynamic_cast<ui::ImageView*>(v.get())) continue;
        s.overlays.push_back(v.get());
        std::set<std::string> names;
        eachShown(*v, [&](ui::View& in) {
            if (!in.identifier().empty()) names.insert(in.identifier());
        });
        both(" + " + v->typeName() + "[");
        for (const auto& name : names) both(name + " ");
        both("]");
    }
    // What the bars and the screen's own controls show.
    eachShown(window_, [&](ui::View& v) {
        if (auto* bar = dynamic_cast<ui::NavigationBar*>(&v)) {
            signature += " \"" + bar->title() + "\"";
            both(" bar:");
            eachShown(v, [&](ui::View& in) {
                auto* b = dynamic_cast<ui::Button*>(&in);
                if (!b) return;
                // A button of no name shows the screen's title, which names no kind.
                const std::string name = " " + withoutDigits(buttonName(*b));
                signature += name;
                if (!oneOfEachKind_ || !b->identifier().empty()) kind += name;
            });
        } else if (dynamic_cast<ui::Toolbar*>(&v)) {
            both(" tools:");
            eachShown(v, [&](ui::View& in) {
                if (auto* b = dynamic_cast<ui::Button*>(&in))
                    both(" " + withoutDigits(buttonName(*b)));
            });
        } else if (auto* seg = dynamic_cast<ui::SegmentedControl*>(&v)) {
            if (!reachable(const_cast<ui::Window&>(window_), v)) return;
            s.segments.push_back({seg, seg->identifier(), seg->selectedSegmentIndex()});
            both(" " + seg->identifier() + "=" + std::to_string(seg->selectedSegmentIndex()));
        } else if (auto* table = dynamic_cast<ui::TableView*>(&v); table && table->isEditing()) {
            both(" editing " + table->identifier());
        }
    });
    s.signature = signature;
    s.kind = kind;
    return s;
}

void ScreenWalker::explore(int depth, std::vector<std::string>& path, const void* segmentsChosen) {
    Spot here = spot();
    // A state met again nearer home is walked again, deeper: what lies under it is as near
    // home as a person finds it.
    const auto met = seen_.find(here.signature);
    if (met != seen_.end() && met->second >= depth) return;
    if (met == seen_.end()) {
        std::string joined;
        for (const auto& step : path) joined += (joined.empty() ? "" : " > ") + step;
        visits_.push_back({joined.empty() ? "home" : joined, check_.run(window_)});
        readHidden(visits_.back().findings);
        if (onVisit_) onVisit_(visits_.back().path);
        if (turnEach_) readTurned(visits_.back().path);
    }
    seen_[here.signature] = depth;
    auto keys = targets();
    // At the walk's depth only the pages of the screen are turned.
    if (depth == 0)
        keys.erase(
            std::remove_if(keys.begin(), keys.end(), [](const Target& t) { return !t.turnsPage; }),
            keys.end());
    if (segmentsOneAtATime_ && segmentsChosen && segmentsChosen == here.screen())
        keys.erase(
            std::remove_if(keys.begin(), keys.end(), [](const Target& t) { return t.segment; }),
            keys.end());
    if (keys.empty()) return;
    if (keys.size() > targetsPerScreen_) keys.resize(targetsPerScreen_);
    trail_.push_back(here.signature);
    // The kinds of state each section's rows opened; a section whose row opens one of them again
    // holds more of the same.
    std::map<std::string, std::set<std::string>> opened;
    std::set<std::string> doneSections;
    for (const auto& target : keys) {
        if (!target.rows.empty() && doneSections.count(target.rows)) continue;
        if (!tapKey(target.key)) continue;
        const Spot after = spot();
        if (after.signature != here.signature) {
            const bool again =
                !target.rows.empty() && !opened[target.rows].insert(after.kind).second;
            if (again && oneOfEachKind_) {
                path.push_back(target.key);
                explore(0, path);
                path.pop_back();
            } else if (again) {
                doneSections.insert(target.rows);
            } else {
                path.push_back(target.key);
                explore(target.turnsPage ? depth : std::max(depth - 1, 0), path,
                        target.segment ? here.screen() : nullptr);
                path.pop_back();
            }
        }
        if (!returnTo(here, path, target.key)) break;
        // Going back may have made the screens anew.
        here = spot();
    }
    trail_.pop_back();
}

std::vector<ScreenWalker::Target> ScreenWalker::targets() {
    std::vector<Target> out;
    if (auto* alert = driver_.alert()) {
        for (size_t i = 0; i < alert->actions().size(); ++i) {
            const auto& action = alert->actions()[i];
            if (skipped(action.title)) continue;
            out.push_back({"alert " + std::to_string(i) + " \"" + action.title + "\"",
                           [this, i] { return driver_.answerAlert(i); }, "", false});
        }
        return out;
    }
    std::map<std::string, int> counts;
    auto add = [&](std::string key, std::function<bool()> tap, std::string rows = "") {
        const int n = counts[key]++;
        if (n) key += " #" + std::to_string(n + 1);
        const bool turnsPage = pageTurners_.count(key) > 0;
        out.push_back({std::move(key), std::move(tap), std::move(rows), turnsPage});
    };
    std::function<void(ui::View&)> visit = [&](ui::View& v) {
        if (v.isHidden() || v.alpha() <= 0.01 || !v.isUserInteractionEnabled()) return;
        if (leftOut_ && leftOut_(v)) return;
        if (auto* b = dynamic_cast<ui::Button*>(&v)) {
            std::string name = buttonName(*b);
            // A button of no name outside a list's rows is a button of its own: it is told
            // apart by where it stands, not tapped as one of a kind.
            if (name.empty() && !inCell(v)) {
                const gfx::Rect r = v.superview()->convertRectTo(v.frame(), nullptr);
                name = "at " + std::to_string(static_cast<int>(r.center().x)) + "," +
                       std::to_string(static_cast<int>(r.center().y));
            }
            if (b->isEnabled() && !skipped(name) && !skipped(b->currentTitle()) &&
                reachable(window_, v)) {
                add("button " + name, [this, b] { return driver_.tap(*b); });
            }
            return;
        }
        if (auto* s = dynamic_cast<ui::SegmentedControl*>(&v)) {
            if (!reachable(window_, v)) return;
            for (int i = 0; i < s->numberOfSegments(); ++i) {
                if (i == s->selectedSegmentIndex() || !s->isEnabled(i)) continue;
                add("segment " + s->identifier() + " " + std::to_string(i),
                    [this, s, i] { return driver_.tapSegment(*s, i); });
                out.back().segment = true;
            }
            return;
        }
        if (auto* t = dynamic_cast<ui::TableView*>(&v); t && shown(v)) {
            const int sections = std::min<int>(t->numberOfSections(), kRowSections);
            for (int section = 0; section < sections; ++section) {
                const int rows = std::min(t->numberOfRows(section), kRowsPerSection);
                const std::string where = t->identifier() + " " + std::to_string(section);
                for (int row = 0; row < rows; ++row) {
                    add(
                        "row " + where + "." + std::to_string(row),
                        [this, t, section, row] {
                            return driver_.selectRow(*t, {section, row});
                        },
                        where);
                }
            }
        }
        for (const auto& sub : std::vector(v.subviews())) visit(*sub);
    };
    visit(window_);
    // The same button in each row of a list opens one kind of state for each row.
    for (auto& t : out) {
        const std::string base = t.key.substr(0, t.key.rfind(" #"));
        if (t.rows.empty() && t.key.rfind("button ", 0) == 0 && counts[base] > 1) t.rows = base;
    }
    return out;
}

void ScreenWalker::letFinish() {
    loop_.advance(0.5);
    loop_.advance(0.5);
    driver_.settle();
    for (int second = 0; second < kSpinnerSeconds; ++second) {
        bool spinning = false;
        eachShown(window_, [&](ui::View& v) {
            if (auto* spinner = dynamic_cast<ui::ActivityIndicatorView*>(&v))
                spinning = spinning || spinner->isAnimating();
        });
        if (!spinning) break;
        loop_.advance(1);
        driver_.settle();
    }
}

bool ScreenWalker::tapKey(const std::string& key) {
    // "switch name": turns on a switch a path names, never a target of the walk (what it turns
    // on may be read without walking every switch); one already on is left on.
    if (key.rfind("switch ", 0) == 0) {
        ui::Switch* named = nullptr;
        eachShown(window_, [&](ui::View& v) {
            if (auto* sw = dynamic_cast<ui::Switch*>(&v); sw && sw->identifier() == key.substr(7))
                named = sw;
        });
        const bool tapped = named && (named->isOn() || driver_.tap(*named));
        letFinish();
        return tapped;
    }
    // "alert * \"Title\"": the alert's button of that title, wherever it stands.
    const bool anyAlert = key.rfind("alert * ", 0) == 0;
    for (auto& t : targets()) {
        if (anyAlert ? !(t.key.rfind("alert ", 0) == 0 && t.key.ends_with(key.substr(7)))
                     : t.key != key)
            continue;
        const bool tapped = t.tap();
        letFinish();
        return tapped;
    }
    // A segment the screen remembers chosen is where the tap would have left it.
    if (key.rfind("segment ", 0) == 0 && key.find(" #") == std::string::npos) {
        const size_t space = key.rfind(' ');
        const std::string name = key.substr(8, space - 8);
        const int index = std::atoi(key.c_str() + space + 1);
        bool chosen = false;
        eachShown(window_, [&](ui::View& v) {
            auto* seg = dynamic_cast<ui::SegmentedControl*>(&v);
            if (seg && !name.empty() && seg->identifier() == name &&
                seg->selectedSegmentIndex() == index)
                chosen = true;
        });
        return chosen;
    }
    return false;
}

void ScreenWalker::closeAlerts() {
    for (int guard = 0; guard < 4; ++guard) {
        auto* alert = driver_.alert();
        if (!alert) return;
        const auto& actions = alert->actions();
        auto cancel = std::find_if(actions.begin(), actions.end(), [](const auto& a) {
            return a.style == ui::AlertAction::Style::Cancel;
        });
        if (cancel != actions.end()) {
            driver_.answerAlert(static_cast<size_t>(cancel - actions.begin()));
        } else {
            alert->dismissViewController(false);
            driver_.settle();
        }
    }
}

void ScreenWalker::undoInPlace(const Spot& there, const std::string& tapped) {
    for (const auto& was : there.segments) {
        // The segments chosen then, found again by name: a menu made anew has new controls,
        // and a segment chosen back may put its screen back in place.
        std::vector<ui::SegmentedControl*> shownSegments;
        eachShown(window_, [&](ui::View& v) {
            if (auto* seg = dynamic_cast<ui::SegmentedControl*>(&v)) shownSegments.push_back(seg);
        });
        const int index = was.selected;
        auto it = std::find_if(shownSegments.begin(), shownSegments.end(), [&](auto* seg) {
            return was.name.empty() ? seg == was.control : seg->identifier() == was.name;
        });
        if (it == shownSegments.end()) continue;
        ui::SegmentedControl& seg = **it;
        // A control of momentary segments shows none chosen again once its tap is done. Any
        // other has no segment a finger takes back to none (a filter's kind is undone by its
        // clear button): the choice of none is made as that button makes it, so that what the
        // control chose (a list's filter, kept for the next time the list opens) goes too.
        if (index < 0 && seg.selectedSegmentIndex() >= 0) {
            seg.setSelectedSegmentIndex(ui::SegmentedControl::NoSegment);
            if (!seg.isMomentary()) seg.sendActions(ui::ValueChanged);
            driver_.settle();
        }
        if (seg.selectedSegmentIndex() != index && reachable(window_, seg)) {
            driver_.tapSegment(seg, index);
            letFinish();
        }
    }
    // A toggle (Edit and Done, a report and back) undoes itself.
    if (spot().signature != there.signature && tapped.rfind("button ", 0) == 0) tapKey(tapped);
}

bool ScreenWalker::returnTo(const Spot& there, const std::vector<std::string>& path,
                            const std::string& tapped) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        closeAlerts();
        // A menu over the screen closes with a tap beside it.
        for (int guard = 0; guard < 3 && spot().overlays.size() > there.overlays.size(); ++guard)
            driver_.tapAt({2, window_.bounds().height - 2});
        Spot now = spot();
        // What the tap presented goes, the latest first.
        while (now.presented.size() > there.presented.size()) {
            auto* c = const_cast<ui::ViewController*>(
                static_cast<const ui::ViewController*>(now.presented.back()));
            c->dismissViewController(false);
            driver_.settle();
            closeAlerts();
            const size_t before = now.presented.size();
            now = spot();
            if (now.presented.size() >= before) break;
        }
        if (auto* nav = navigationOf(window_.rootViewController()); nav && !there.stack.empty()) {
            auto* top = const_cast<ui::ViewController*>(
                static_cast<const ui::ViewController*>(there.stack.back()));
            const auto& stack = nav->viewControllers();
            if (std::any_of(stack.begin(), stack.end(),
                            [&](const auto& c) { return c.get() == top; }))
                nav->popToViewController(top, false);
            driver_.settle();
            closeAlerts();
        }
        if (spot().signature == there.signature) return true;
        // A segment that put another screen in its screen's place (a chart's table) is chosen
        // back on that screen.
        const Spot back = spot();
        const bool replaced = tapped.rfind("segment ", 0) == 0 &&
                              back.stack.size() == there.stack.size() &&
                              back.presented.size() == there.presented.size();
        if (replaced ||
            (back.stack == there.stack && back.presented.size() == there.presented.size())) {
            undoInPlace(there, tapped);
            closeAlerts();
            if (spot().signature == there.signature) return true;
        }
        if (attempt == 0 && !replay(path)) return false;
    }
    return spot().signature == there.signature;
}

bool ScreenWalker::replay(const std::vector<std::string>& path) {
    closeAlerts();
    // From the deepest state of the path that shows now (a menu's tap leaves the screen under
    // the menu), else from home: most paths then take one tap, not all of them again.
    const std::string now = spot().signature;
    size_t from = path.size();
    while (from > 0 && trail_[from - 1] != now) --from;
    if (from == 0) {
        home_();
        driver_.settle();
    } else {
        --from;
    }
    for (size_t i = from; i < path.size(); ++i) {
        if (!tapKey(path[i])) return false;
    }
    return true;
}
