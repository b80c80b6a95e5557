/*
 * Turns a window into one JSON object: screen and keyboard state, the tree of views, and the
 * latest opened addresses and sounds. write() lays the window out and walks it with node(), which
 * writes what views have in common, lets describeKind() add what the type needs and recurses into
 * the subviews. The ids met on the way are kept in written_, and viewWithId() accepts only those,
 * so input can reach only views that the last tree contained. Many keys are left out when they
 * hold their usual value, so a reader must take an absent key as the default.
 */
#include "Platform/ui/display/ViewTreeWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/ui/ActivityIndicatorView.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/KeyboardPanel.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/DisplayFiles.h"
#include "Platform/ui/display/WebPageCovers.h"

namespace ui {
namespace {

using nlohmann::json;

// Halves and quarters of a point are kept; finer noise would only make trees differ.
double rounded(double v) {
    // Two decimals: 12.3456 becomes 12.35, while 0.25 stays exact.
    return std::round(v * 100) / 100;
}

json rect(const gfx::Rect& r) {
    return json::array({rounded(r.x), rounded(r.y), rounded(r.width), rounded(r.height)});
}

// What the page needs to put its caret where the program draws the text.
json font(const gfx::Font& f) {
    json out = {{"size", rounded(f.size)}};
    if (f.bold) out["bold"] = true;
    if (f.italic) out["italic"] = true;
    return out;
}

// Channels are clamped to 0..1 before scaling, so out-of-range colours still give valid CSS. Red
// 1, green 0.5, blue 0 with alpha 0.25 gives "rgba(255,128,0,0.25)".
std::string css(const gfx::Color& c) {
    auto byte = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    char buf[64];
    std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3g)", byte(c.red), byte(c.green), byte(c.blue),
                  std::clamp(c.alpha, 0.0, 1.0));
    return buf;
}

// Any alignment other than centre or right is reported as "left".
const char* alignment(gfx::TextAlignment a) {
    switch (a) {
        case gfx::TextAlignment::Center:
            return "center";
        case gfx::TextAlignment::Right:
            return "right";
        default:
            return "left";
    }
}

// The first match wins, so a more specific type must be tested before a type it derives from; a
// scroll view with a kind of its own has to come before the ScrollView test. describeKind() tests
// the types in much the same order, and a new kind usually needs a place in both.
const char* kindOf(View& v) {
    if (dynamic_cast<Window*>(&v)) return "window";
    if (dynamic_cast<Label*>(&v)) return "label";
    if (dynamic_cast<Button*>(&v)) return "button";
    if (dynamic_cast<ImageView*>(&v)) return "image";
    if (dynamic_cast<TextField*>(&v)) return "field";
    if (dynamic_cast<TextView*>(&v)) return "textview";
    if (dynamic_cast<Switch*>(&v)) return "switch";
    if (dynamic_cast<SegmentedControl*>(&v)) return "segments";
    if (dynamic_cast<PickerView*>(&v)) return "picker";
    if (dynamic_cast<DatePicker*>(&v)) return "date";
    if (dynamic_cast<WebView*>(&v)) return "web";
    if (dynamic_cast<ActivityIndicatorView*>(&v)) return "spinner";
    if (dynamic_cast<ProgressView*>(&v)) return "progress";
    if (dynamic_cast<TableView*>(&v)) return "table";
    if (dynamic_cast<ScrollView*>(&v)) return "scroll";
    return "view";
}

std::string plain(const AttributedString& text) {
    std::string out;
    for (const auto& r : text.runs) out += r.text;
    return out;
}

}  // namespace

json ViewTreeWriter::write(Window& window) {
    // Layout runs first so that the frames written below are current.
    window.layoutIfNeeded();
    // node() refills the set, so ids from the previous tree stop being accepted unless their views
    // are written again.
    written_.clear();
    json root = node(window);

    const auto& app = Application::shared();
    return {
        {"screen",
         {{"width", rounded(window.frame().width)},
          {"height", rounded(window.frame().height)},
          {"scale", Device::screenScale()},
          {"orientation", static_cast<int>(app.interfaceOrientation())},
          {"statusBarHidden", app.isStatusBarHidden()}}},
        {"keyboard",
         {{"visible", window.isKeyboardVisible()},
          {"height", rounded(Device::keyboardHeight())},
          {"frame", rect(KeyboardPanel::frame(window))},
          {"hide", rect(KeyboardPanel::hideButtonFrame(window))}}},
        {"root", std::move(root)},
        {"covers", coversOfPages(window)},
        {"opened", openedAddresses()},
        {"devices", fnd::DeviceFeeds::shared().describe()},
        {"sounds", playedSounds()},
    };
}

json ViewTreeWriter::coversOfPages(Window& window) {
    json out = json::array();
    for (const auto& c : WebPageCovers::of(window)) {
        json cover = {{"frame", rect(c.rect)}};
        // The tint is optional; without one the cover carries only its frame.
        if (c.tint) cover["tint"] = css(*c.tint);
        out.push_back(std::move(cover));
    }
    return out;
}

// The addresses the program opened outside itself, latest last.
json ViewTreeWriter::openedAddresses() {
    constexpr size_t kShown = 5;
    const auto& urls = Application::shared().openedURLs();
    // Keeps the last five: with seven addresses, from is 2 and entries 2 to 6 are written. The
    // test also keeps the unsigned subtraction from wrapping when there are fewer.
    const size_t from = urls.size() > kShown ? urls.size() - kShown : 0;
    return json(std::vector<std::string>(urls.begin() + static_cast<long>(from), urls.end()));
}

json ViewTreeWriter::playedSounds() {
    constexpr size_t kShown = 5;
    const auto& plays = fnd::SystemSounds::shared().played();
    const size_t from = plays.size() > kShown ? plays.size() - kShown : 0;
    json out = json::array();
    // Oldest first, like the opened addresses; only the file's name goes out, not its folder.
    for (size_t i = from; i < plays.size(); ++i)
        out.push_back({{"file", plays[i].file.filename().string()}, {"time", plays[i].time}});
    return out;
}

// A page's own files come through the display: "base" is the served folder of an HTML text's
// base address, "src" the served file of a page loaded from a file.
void ViewTreeWriter::describeWeb(WebView& web, json& n) const {
    n["html"] = web.html();
    // The page's own changes since it loaded, made in the browser's copy without reloading it.
    if (!web.innerHTMLById().empty()) n["inner"] = web.innerHTMLById();
    n["baseURL"] = web.baseURL();
    n["url"] = web.url();
    n["title"] = web.title();
    // Where the page is to be scrolled once it has loaded in the browser.
    n["scrollY"] = web.scrollView().contentOffset().y;
    // Without served folders the page gets just the text and addresses above, with neither "base"
    // nor "src".
    if (!files_) return;
    // HTML text takes precedence over the address: "src" is considered only when there is no text.
    if (!web.html().empty()) {
        if (auto base = files_->servedPath(web.baseURL())) {
            n["base"] = *base;
            // Replaces the raw text stored above, and only when the base address lies in a served
            // folder.
            n["html"] = files_->withServedSources(web.html(), *base);
        }
    } else if (auto src = files_->servedPath(web.url())) {
        n["src"] = *src;
    }
}

View* ViewTreeWriter::viewWithId(Window& window, long long id) const {
    // The sign is checked before the cast, because a negative id would turn into a huge unsigned
    // one. An id missing from the last tree is refused even if a view with it is in the window
    // now.
    if (id <= 0 || !written_.contains(static_cast<std::uint64_t>(id))) return nullptr;
    View* found = nullptr;
    // Searches the live window rather than keeping pointers from the last write, so a view removed
    // since then gives nullptr instead of a dangling pointer. A std::function is used because the
    // lambda has to call itself.
    std::function<void(View&)> visit = [&](View& v) {
        if (v.id() == static_cast<std::uint64_t>(id)) found = &v;
        for (const auto& s : v.subviews()) {
            // Once the view is found, the remaining siblings are skipped at every level.
            if (!found) visit(*s);
        }
    };
    visit(window);
    return found;
}

// Writes one view and, through recursion, those below it. A hidden view is cut short after its
// identity and frame, and its subviews are neither written nor recorded in written_, so
// viewWithId() does not find them by id.
json ViewTreeWriter::node(View& view) {
    const std::string kind = kindOf(view);
    written_.insert(view.id());
    json n = {{"id", view.id()},
              {"type", view.typeName()},
              {"kind", kind},
              {"frame", rect(view.frame())}};
    if (!view.identifier().empty()) n["name"] = view.identifier();
    if (view.tag()) n["tag"] = view.tag();
    if (view.isHidden()) {
        n["hidden"] = true;
        return n;
    }
    const gfx::Rect b = view.bounds();
    // The bounds' origin shifts the subviews, as scrolling does; it is written only when it is not
    // zero.
    if (b.x != 0 || b.y != 0) n["origin"] = json::array({rounded(b.x), rounded(b.y)});
    if (view.alpha() < 1) n["alpha"] = rounded(view.alpha());
    if (view.clipsToBounds()) n["clips"] = true;
    if (!view.isUserInteractionEnabled()) n["touchable"] = false;
    if (auto* c = dynamic_cast<Control*>(&view)) {
        if (!c->isEnabled()) n["enabled"] = false;
        if (c->isSelected()) n["selected"] = true;
        if (c->isHighlighted()) n["highlighted"] = true;
    }
    describeKind(view, n);
    // The cast also gives nullptr when the view has no controller, so ordinary views skip this
    // block.
    if (auto* alert = dynamic_cast<AlertController*>(view.viewController())) {
        json actions = json::array();
        // The index ties each action to its frame, so the array keeps the order of actions().
        for (size_t i = 0; i < alert->actions().size(); ++i) {
            const auto& a = alert->actions()[i];
            actions.push_back({{"title", a.title},
                               {"style", static_cast<int>(a.style)},
                               {"frame", rect(alert->actionFrame(i))}});
        }
        n["alert"] = {{"title", alert->alertTitle()},
                      {"message", alert->message()},
                      {"messageFrame", rect(alert->messageFrame())},
                      {"sheet", alert->preferredStyle() == AlertController::Style::ActionSheet},
                      {"actions", std::move(actions)}};
    }
    // A web view's page stands for its content; its own scroll view holds nothing to show.
    if (kind == "web") return n;
    json children = json::array();
    // Depth first, in the order of subviews(). The subviews of a web view never get here, so their
    // ids are not recorded either.
    for (const auto& sub : view.subviews()) children.push_back(node(*sub));
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

// Adds the keys of the view's type to the node that node() has begun. The first chain picks a
// single branch, while the scroll view and table cell tests after it are separate, so a view can
// get keys from both.
void ViewTreeWriter::describeKind(View& view, json& n) const {
    if (auto* l = dynamic_cast<Label*>(&view)) {
        if (l->attributedText().empty()) {
            n["text"] = l->text();
        } else {
            n["text"] = plain(l->attributedText());
            json runs = json::array();
            // Only the text of each run is passed on, not its styling; joined in order, the runs
            // give "text".
            for (const auto& r : l->attributedText().runs) runs.push_back({{"text", r.text}});
            n["runs"] = std::move(runs);
        }
        // node() writes "enabled" for Control views only, so a label's state is added here.
        if (!l->isEnabled()) n["enabled"] = false;
    } else if (auto* b = dynamic_cast<Button*>(&view)) {
        const unsigned state = b->state();
        auto attributed = b->attributedTitle(state);
        // An attributed title for the current state wins; when it is missing or empty the plain
        // title is used.
        n["title"] = attributed && !attributed->empty() ? plain(*attributed) : b->currentTitle();
        if (b->currentImage()) n["pictured"] = true;
    } else if (auto* iv = dynamic_cast<ImageView*>(&view)) {
        if (iv->image()) n["pictured"] = true;
    } else if (auto* f = dynamic_cast<TextField*>(&view)) {
        n["text"] = f->text();
        n["placeholder"] = f->placeholder();
        // The fitted font, not the nominal one, so that the size matches text the field has
        // adjusted.
        n["font"] = font(f->fittedFont());
        n["textRect"] = rect(f->textRect());
        n["color"] = css(f->textColor());
        n["align"] = alignment(f->textAlignment());
        n["keyboard"] = static_cast<int>(f->keyboardType());
        if (f->isSecureTextEntry()) n["secure"] = true;
        if (f->isEditing()) n["editing"] = true;
    } else if (auto* t = dynamic_cast<TextView*>(&view)) {
        n["text"] = t->text();
        n["font"] = font(t->font());
        n["color"] = css(t->textColor());
        n["align"] = alignment(t->textAlignment());
        n["editable"] = t->isEditable();
        if (t->isEditing()) n["editing"] = true;
    } else if (auto* s = dynamic_cast<Switch*>(&view)) {
        n["on"] = s->isOn();
    } else if (auto* sc = dynamic_cast<SegmentedControl*>(&view)) {
        json segments = json::array();
        for (int i = 0; i < sc->numberOfSegments(); ++i) {
            json seg = {{"frame", rect(sc->segmentFrame(i))}, {"enabled", sc->isEnabled(i)}};
            // A segment may have a title, a picture, both or neither; each key appears only when
            // there is something behind it.
            if (auto title = sc->title(i)) seg["title"] = *title;
            if (sc->image(i)) seg["pictured"] = true;
            segments.push_back(std::move(seg));
        }
        n["segments"] = std::move(segments);
        n["selectedIndex"] = sc->selectedSegmentIndex();
    } else if (auto* p = dynamic_cast<PickerView*>(&view)) {
        json components = json::array();
        for (int c = 0; c < p->numberOfComponents(); ++c) {
            json rows = json::array();
            for (int r = 0; r < p->numberOfRows(c); ++r) {
                std::optional<std::string> title;
                if (p->delegate()) title = p->delegate()->titleForRow(*p, r, c);
                // A row without a title, or a picker without a delegate, still gets an entry, so
                // that positions in "rows" keep matching the index in "selected".
                rows.push_back(title.value_or("?"));
            }
            components.push_back({{"rows", std::move(rows)}, {"selected", p->selectedRow(c)}});
        }
        n["components"] = std::move(components);
    } else if (auto* d = dynamic_cast<DatePicker*>(&view)) {
        n["mode"] = static_cast<int>(d->mode());
        n["date"] = d->date();
        n["countDownDuration"] = d->countDownDuration();
        n["text"] = d->describe();
    } else if (auto* w = dynamic_cast<WebView*>(&view)) {
        describeWeb(*w, n);
    } else if (auto* a = dynamic_cast<ActivityIndicatorView*>(&view)) {
        n["animating"] = a->isAnimating();
    } else if (auto* p = dynamic_cast<ProgressView*>(&view)) {
        n["progress"] = p->progress();
    }
    // Kept out of the chain above, so that a view handled there which is also a ScrollView still
    // reports its content size.
    if (auto* sv = dynamic_cast<ScrollView*>(&view)) {
        n["contentSize"] =
            json::array({rounded(sv->contentSize().width), rounded(sv->contentSize().height)});
        // Absent when scrolling is switched off, though the content size is written either way.
        if (sv->isScrollEnabled()) n["scrolls"] = true;
    }
    // The same keys that node() writes for a Control, here for table cells.
    if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        if (cell->isSelected()) n["selected"] = true;
        if (cell->isHighlighted()) n["highlighted"] = true;
    }
}

}  // namespace ui
