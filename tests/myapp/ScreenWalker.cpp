#include "tests/myapp/ScreenWalker.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace {

// Names of buttons not to tap: they delete or replace data, or leave the program; a timer
// started from the top bar would run on over every screen walked after it.
constexpr const char* kSkipped[] = {"del",     "trash",  "remove",  "clear",      "reset",
                                    "erase",   "logout", "signout", "disconnect", "restore",
                                    "replace", "quit",   "exit",    "tmstart"};
constexpr size_t kRowSections = 4;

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

bool skipped(const std::string& name) {
    const std::string l = lower(name);
    return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                       [&](const char* word) { return l.find(word) != std::string::npos; });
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

ScreenWalker::Spot ScreenWalker::spot() const {
    Spot s;
    std::string signature;
    if (auto* nav = navigationOf(window_.rootViewController())) {
        for (const auto& c : nav->viewControllers()) s.stack.push_back(c.get());
        if (auto* top = nav->topViewController()) signature = typeName(*top);
    }
    for (auto* c = window_.rootViewController(); c && c->presentedViewController();) {
        c = c->presentedViewController();
        s.presented.push_back(c);
        signature += " + " + typeName(*c);
        if (auto* alert = dynamic_cast<ui::AlertController*>(c))
            signature += " \"" + alert->alertTitle() + "\"";
    }
    // Views over the screens: menus and the catchers of the taps beside them.
    for (const auto& v : window_.subviews()) {
        if (v->isHidden() || v->alpha() <= 0.01 || v->viewController()) continue;
        if (v->frame().width < 1 || v->frame().height < 1 || !v->isUserInteractionEnabled())
            continue;
        if (dynamic_cast<ui::ImageView*>(v.get())) continue;
        s.overlays.push_back(v.get());
        signature += " + " + v->typeName();
    }
    s.signature = signature;
    return s;
}

void ScreenWalker::explore(int depth, std::vector<std::string>& path) {
    const Spot here = spot();
    if (seen_.count(here.signature)) return;
    seen_[here.signature] = true;
    std::string joined;
    for (const auto& step : path) joined += (joined.empty() ? "" : " > ") + step;
    visits_.push_back({joined.empty() ? "home" : joined, check_.run(window_)});
    if (onVisit_) onVisit_(visits_.back().path);
    if (depth == 0) return;
    auto keys = targets();
    if (keys.size() > targetsPerScreen_) keys.resize(targetsPerScreen_);
    trail_.push_back(here.signature);
    for (const auto& target : keys) {
        if (!tapKey(target.key)) continue;
        const Spot after = spot();
        if (after.signature != here.signature) {
            path.push_back(target.key);
            explore(depth - 1, path);
            path.pop_back();
        }
        if (!returnTo(here, path)) break;
    }
    trail_.pop_back();
}

std::vector<ScreenWalker::Target> ScreenWalker::targets() {
    std::vector<Target> out;
    if (auto* alert = driver_.alert()) {
        for (size_t i = 0; i < alert->actions().size(); ++i) {
            const auto& action = alert->actions()[i];
            if (action.style == ui::AlertAction::Style::Destructive || skipped(action.title))
                continue;
            out.push_back({"alert " + std::to_string(i) + " \"" + action.title + "\"",
                           [this, i] { return driver_.answerAlert(i); }});
        }
        return out;
    }
    std::map<std::string, int> counts;
    auto add = [&](std::string key, std::function<bool()> tap) {
        const int n = counts[key]++;
        if (n) key += " #" + std::to_string(n + 1);
        out.push_back({std::move(key), std::move(tap)});
    };
    std::function<void(ui::View&)> visit = [&](ui::View& v) {
        if (v.isHidden() || v.alpha() <= 0.01 || !v.isUserInteractionEnabled()) return;
        if (auto* b = dynamic_cast<ui::Button*>(&v)) {
            const std::string name = b->identifier().empty() ? b->currentTitle() : b->identifier();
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
            }
            return;
        }
        if (auto* t = dynamic_cast<ui::TableView*>(&v); t && shown(v)) {
            const int sections = std::min<int>(t->numberOfSections(), kRowSections);
            for (int section = 0; section < sections; ++section) {
                if (t->numberOfRows(section) == 0) continue;
                add("row " + t->identifier() + " " + std::to_string(section), [this, t, section] {
                    return driver_.selectRow(*t, {section, 0});
                });
            }
        }
        for (const auto& sub : std::vector(v.subviews())) visit(*sub);
    };
    visit(window_);
    return out;
}

void ScreenWalker::letFinish() {
    loop_.advance(0.5);
    loop_.advance(0.5);
    driver_.settle();
}

bool ScreenWalker::tapKey(const std::string& key) {
    for (auto& t : targets()) {
        if (t.key != key) continue;
        const bool tapped = t.tap();
        letFinish();
        return tapped;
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

bool ScreenWalker::returnTo(const Spot& there, const std::vector<std::string>& path) {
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
        if (attempt == 0 && !replay(path)) return false;
    }
    return spot().signature == there.signature;
}

bool ScreenWalker::replay(const std::vector<std::string>& path) {
    closeAlerts();
    // From the deepest screen of the path that shows now (a menu's tap leaves the screen under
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
